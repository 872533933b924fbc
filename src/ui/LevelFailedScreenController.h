// LevelFailedScreenController: the screen of a failed wave: continue (a rewarded advertisement,
// then the wave again) at once, restart (the level from its first wave) after a real-time delay.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/IScreenController.h"
#include "ui/ScreenConfigs.h"

namespace engine::gui {
class Button;
}

namespace pellimo {

class LevelFailedScreenController : public engine::Component, public IScreenController {
  public:
    engine::gui::Button* continueButton = nullptr;
    engine::gui::Button* restartButton = nullptr;
    std::shared_ptr<const LevelCompleteScreenConfig> config =
        std::make_shared<LevelCompleteScreenConfig>();

    engine::Event<> OnContinueButtonClick;
    engine::Event<> OnRestartButtonClick;

    void Init() override;
    // Shown at once; the restart button continueButtonShowDelay seconds of real time later.
    void Show();
    // Hidden; a pending delay ends with the object, so the restart button stays hidden.
    void Hide();

  private:
    engine::Routine ShowRestartAfterDelay();
};

}  // namespace pellimo
