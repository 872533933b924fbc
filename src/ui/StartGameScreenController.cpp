/*
 * Turns a requested panel state into an animation state and a tutorial hand flag, and drives the
 * screen from them. Show activates the object, sets whether it takes taps and writes the state to
 * the animator's "State" integer. Hide writes a leaving state, and the object is switched off
 * later, in OnHideAnimationEnd. Button clicks leave as events wired in Init.
 */
#include "ui/StartGameScreenController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Button.h"
#include "engine/gui/CanvasGroup.h"
#include "game/ShopButtonMark.h"
#include "shop/AdsButtonController.h"
#include "ui/HandController.h"

namespace pellimo {
namespace {
// The two states in which the screen stays up; Show lets it take taps in these alone.
bool IsShowingState(BaseUiElementState s) {
    return s == BaseUiElementState::SHOW || s == BaseUiElementState::APPEAR_WITHOUT_ANIMATION;
}
// The name is hashed on the first call and the id kept for the later ones.
int StateId() {
    static const int id = engine::Animator::StringToHash("State");
    return id;
}
}  // namespace

// Each variant gives one animation state, and only Simple can ask for the tutorial hand. For
// example, Gone with withAnimation false gives DISAPPEAR_WITHOUT_ANIMATION and no hand.
StartGamePanelUiState GetStartGamePanelUiState(const StartGamePanelState& state) {
    using B = BaseUiElementState;
    if (const auto* gone = std::get_if<StartGamePanelState::Gone>(&state.value))
        return {gone->withAnimation ? B::HIDE : B::DISAPPEAR_WITHOUT_ANIMATION, false};
    if (const auto* simple = std::get_if<StartGamePanelState::Simple>(&state.value))
        return {B::SHOW, simple->shouldShowTutorialHand};
    if (const auto* standard = std::get_if<StartGamePanelState::Standard>(&state.value))
        return {standard->withAnimation ? B::SHOW : B::APPEAR_WITHOUT_ANIMATION, false};
    throw engine::ArgumentOutOfRangeError("state", "a StartGamePanelState of no known variant");
}

void StartGameScreenController::Init() {
    if (shopButton) shopButton->onClick.Add(*this, [this] { OnShopButtonClick.Raise(); });
    if (hourlyBonusButton) hourlyBonusButton->OnButtonClick.Add(*this, [this] { OnAdsButtonClick.Raise(); });
    if (settingsButton) settingsButton->onClick.Add(*this, [this] { OnSettingsButtonClick.Raise(); });
    // A second handler on the shop button: one click raises both OnShopButtonClick and
    // OnShopOpenButtonClick.
    if (shopButton) shopButton->onClick.Add(*this, [this] { OnShopOpenButtonClick.Raise(); });
    if (shopExclamationPoint) shopExclamationPoint->Init();
}

void StartGameScreenController::Show(const StartGamePanelState& state) {
    const StartGamePanelUiState s = GetStartGamePanelUiState(state);
    if (hourlyBonusButton) hourlyBonusButton->UpdateTime();
    // This runs for a Gone state too, so the object is active while the animator takes it out.
    gameObject().SetActive(true);
    SetTakesPointer(IsShowingState(s.animationState));
    if (animator) animator->SetInteger(StateId(), static_cast<int>(s.animationState));
    // A false flag leaves the hand as it is; taking it away is left to Hide.
    if (s.shouldShowTutorialHand && hand) hand->Show(true);
}

void StartGameScreenController::Hide(bool withAnimation) {
    SetTakesPointer(false);  // a screen on its way out takes no tap
    if (animator)
        animator->SetInteger(StateId(), static_cast<int>(withAnimation ? BaseUiElementState::HIDE
                                                                       : BaseUiElementState::DISAPPEAR_WITHOUT_ANIMATION));
    if (hand) hand->Hide(true);
}

void StartGameScreenController::SetTakesPointer(bool on) {
    // Without a CanvasGroup on the object, its handling of taps is left unchanged.
    if (auto* group = gameObject().GetComponent<engine::gui::CanvasGroup>()) {
        group->blocksRaycasts = on;
        group->interactable = on;
    }
}

// Reached through the animation event table, so the object stays active until the event arrives.
void StartGameScreenController::OnHideAnimationEnd() {
    gameObject().SetActive(false);
}

void StartGameScreenController::OnShouldExclamateShopButton() {
    if (shopExclamationPoint) shopExclamationPoint->SetTriggerAnyAndTryToTrigger();
}

void StartGameScreenController::OnDeactivateExclamateShopButton() {
    if (shopExclamationPoint) shopExclamationPoint->TryToDeactivate(0.0f, 0.0f);
}

void StartGameScreenController::RegisterAnimationEvents(engine::AnimationEventTable& table) {
    // The string is the name the animation event is looked up by, so renaming it here means
    // renaming it in the clip.
    table.Add("OnHideAnimationEnd", [this] { OnHideAnimationEnd(); });
    table.Add("OnShowAnimationEnd", [] {});  // the screen waits for nothing once shown
}

}  // namespace pellimo
