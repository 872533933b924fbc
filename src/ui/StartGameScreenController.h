// StartGameScreenController: the screen before every level: the shop button (with its mark), the
// settings button, the hourly bonus button and the tutorial hand. Its animator's "State" takes
// the BaseUiElementState values; the hide animation's end deactivates the screen.
#pragma once

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/IScreenController.h"
#include "game/UiState.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
namespace engine::gui {
class Button;
}

namespace pellimo {

class AdsButtonController;
class HandController;
class IShopButtonMark;

struct StartGamePanelUiState {
    BaseUiElementState animationState = BaseUiElementState::DISAPPEAR_WITHOUT_ANIMATION;
    bool shouldShowTutorialHand = false;
    bool operator==(const StartGamePanelUiState&) const = default;
};

// The animation and the hand for a start screen record; one of no known variant is an
// argument-out-of-range error naming "state".
StartGamePanelUiState GetStartGamePanelUiState(const StartGamePanelState& state);

class StartGameScreenController : public engine::Component,
                                  public IScreenController,
                                  public engine::AnimationEventReceiver {
  public:
    engine::gui::Button* shopButton = nullptr;
    IShopButtonMark* shopExclamationPoint = nullptr;  // null: no mark yet
    engine::GameObject* sideAds = nullptr;
    engine::gui::Button* settingsButton = nullptr;
    AdsButtonController* hourlyBonusButton = nullptr;
    engine::Animator* animator = nullptr;
    HandController* hand = nullptr;

    engine::Event<> OnAdsButtonClick;
    engine::Event<> OnSettingsButtonClick;
    engine::Event<> OnShopButtonClick;
    engine::Event<> OnShopOpenButtonClick;

    void Init() override;
    void Show(const StartGamePanelState& state);
    void Hide(bool withAnimation);
    void OnHideAnimationEnd();
    void OnShouldExclamateShopButton();
    void OnDeactivateExclamateShopButton();

    void RegisterAnimationEvents(engine::AnimationEventTable& table) override;

  private:
    void SetTakesPointer(bool on);
};

}  // namespace pellimo
