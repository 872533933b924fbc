// GiftPreviewScreenController: the closed gift offered when the gift bar is full, with an open
// button (asks for a rewarded advertisement, at once) and a continue button (declines: its three
// animators leave first, and the event follows a debounce of real time).
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/IScreenController.h"
#include "shop/ShopScreenConfigs.h"

namespace engine {
class Animator;
}
namespace engine::gui {
class Button;
}

namespace pellimo {

class GiftPreviewScreenController : public engine::Component, public IScreenController {
  public:
    static int StateId();  // the animators' integer "State": 0 hidden, 1 shown, 2 leaving

    std::shared_ptr<const GiftPreviewScreenConfig> config =
        std::make_shared<GiftPreviewScreenConfig>();
    engine::Animator* giftImageAnimator = nullptr;
    engine::Animator* openGiftButtonAnimator = nullptr;
    engine::Animator* continueButtonAnimator = nullptr;
    engine::gui::Button* openGiftButton = nullptr;
    engine::gui::Button* continueButton = nullptr;
    engine::Event<> OnOpenGiftButtonClick;
    engine::Event<> OnContinueButtonClick;

    void Init() override;
    // Activates the panel (its own object) and shows the gift and both buttons.
    void Show();
    // Sets the animators back and deactivates the panel (a pending continue is dropped).
    void Hide();

  private:
    engine::Routine Continue();
    void SetStates(int state);
};

}  // namespace pellimo
