// GetRewardScreenController: the panel that shows what was received (coins, a human skin, or a
// ladle skin or shape) and waits for a tap anywhere; each tap sends its layouts on their way out
// and raises OnTouch after a debounce of real time. The game's screens and the shop each hold an
// instance of their own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Texture.h"
#include "game/Gift.h"
#include "game/IScreenController.h"
#include "shop/GetRewardScreenUiState.h"
#include "shop/ShopScreenConfigs.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
namespace engine::gui {
class Image;
class Text;
}  // namespace engine::gui

namespace pellimo {

class IUiSound;
class TouchEventTrigger;

class GetRewardScreenController : public engine::Component, public IScreenController {
  public:
    static int StateId();  // the animators' integer "State": 0 hidden, 1 shown, 2 leaving

    std::shared_ptr<const GetRewardScreenConfig> config = std::make_shared<GetRewardScreenConfig>();
    engine::GameObject* humanSkinLayout = nullptr;
    engine::gui::Image* humanSkinImage = nullptr;
    engine::Animator* humanSkinLayoutAnimator = nullptr;
    engine::GameObject* ladleAssetLayout = nullptr;
    engine::gui::Text* ladleAssetTitle = nullptr;
    engine::gui::Image* ladleAssetImage = nullptr;
    engine::Animator* ladleAssetLayoutAnimator = nullptr;
    engine::GameObject* coinsLayout = nullptr;
    engine::gui::Text* coinsTitle = nullptr;
    engine::Animator* coinsLayoutAnimator = nullptr;
    engine::Animator* tapToContinueLabelAnimator = nullptr;
    engine::Event<> OnTouch;  // the player tapped (after the debounce)
    IUiSound* soundManager = nullptr;  // null: no sound
    // The picture of a gift's icon name (the asset manager's icon packs); null or a null result
    // leaves the picture as it was.
    std::function<engine::TexturePtr(const std::string&)> iconLookup;

    // Takes the panel's TouchEventTrigger and starts a tap routine on each press; activates the
    // three layouts (their animators decide what shows).
    void Init() override;
    // Activates the panel and shows `gift`; no gift is an ArgumentOutOfRangeError naming "state".
    void Show(const Gift* gift);
    void Show(const Gift& gift) { Show(&gift); }
    void Hide();

  private:
    engine::Routine Tap();
    void ShowIcon(engine::gui::Image* image, const std::string& icon);

    TouchEventTrigger* touchEventTrigger_ = nullptr;
};

}  // namespace pellimo
