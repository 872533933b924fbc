/*
 * Turns each LevelCompleteState into a set of optional changes and applies those to the widgets.
 * An absent level, gift progress or bonus leaves its widget as it was, but absent buttons are
 * hidden. The continue button appears through a delayed routine that each Show and Hide cancels
 * first. Clicks, the end of the gift bar's animation and bonus number steps are passed on as
 * events.
 */
#include "ui/LevelCompleteScreenController.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Button.h"
#include "engine/gui/Text.h"
#include "game/UiSoundPorts.h"
#include "shop/GiftProgressBar.h"
#include "ui/CoinCollectAnimationController.h"
#include "ui/SlidingNumber.h"

namespace pellimo {

// A variant added to LevelCompleteState needs its own branch here, or it ends in the throw.
LevelCompleteUiState GetLevelCompleteUiState(const LevelCompleteState& state) {
    using S = LevelCompleteState;
    LevelCompleteUiState s;
    if (std::holds_alternative<S::GiftClaim>(state.value)) {
        // A claimed gift sets the bar back to 0 at once, without animation.
        s.currentGiftProgress = GiftProgressState{0, false};
        s.shouldShowButtons = true;
    } else if (const auto* claim = std::get_if<S::LevelBonusClaim>(&state.value)) {
        s.bonus = claim->amount;
        s.shouldShowButtons = false;
    } else if (std::holds_alternative<S::NoButtons>(state.value)) {
        // every field absent
    } else if (std::holds_alternative<S::ProgressAnimationEnd>(state.value)) {
        s.shouldShowButtons = true;
    } else if (const auto* initial = std::get_if<S::Initial>(&state.value)) {
        s.level = initial->level;
        s.currentGiftProgress = initial->currentGiftProgress;
        s.bonus = initial->bonus;
        s.shouldShowButtons = false;
        s.shouldPlayShortVictorySound = true;
    } else {
        throw engine::ArgumentOutOfRangeError("state", "a LevelCompleteState of no known variant");
    }
    return s;
}

std::string LevelCompleteScreenController::GetTitle(int32_t level) {
    return "LEVEL " + std::to_string(level) + "\n COMPLETE";
}

void LevelCompleteScreenController::Init() {
    if (claimBonusButton) {
        claimBonusButton->onClick.Add(*this, [this] {
            // Stopped before the event goes out: a listener that calls Show starts the fireworks
            // again, and a later stop would silence them.
            if (soundManager) soundManager->StopPlayLevelCompleteScreenFireworks();
            OnClaimBonusClick.Raise();
        });
    }
    if (continueButton) continueButton->onClick.Add(*this, [this] { OnContinueButtonClick.Raise(); });
    if (levelBonusLabel) levelBonusLabel->OnNumberChange.Add(*this, [this] { OnLevelBonusNumberChange(); });
    if (giftProgressBar)
        giftProgressBar->OnProgressAnimationEnd.Add(*this, [this](int32_t v) { OnGiftProgressAnimationEnd.Raise(v); });
}

void LevelCompleteScreenController::Show(const LevelCompleteState& state) {
    // Converted first, so a state that throws leaves the screen untouched.
    const LevelCompleteUiState s = GetLevelCompleteUiState(state);
    gameObject().SetActive(true);
    if (s.level && title) title->SetText(GetTitle(*s.level));
    if (s.currentGiftProgress && giftProgressBar)
        giftProgressBar->SetValue(s.currentGiftProgress->value, s.currentGiftProgress->withAnimation);
    if (s.bonus && levelBonusLabel) levelBonusLabel->SetValueWithoutAnimation(*s.bonus);
    // A continue button still waiting for its delay must not come back once the buttons have
    // gone (a claim taken before it showed would otherwise offer continue during the coin
    // count, and a tap there leaves the next level as well).
    StopRoutine(pendingContinue_);
    // Tests whether a value is present, not whether it is true; NoButtons leaves it absent and
    // takes the else branch.
    if (s.shouldShowButtons) {
        if (claimBonusButton) claimBonusButton->gameObject().SetActive(*s.shouldShowButtons);
        if (*s.shouldShowButtons) {
            // The wait starts anew with each such step: with a 2 s delay, a second one 1.5 s after
            // the first shows the button at 3.5 s. This branch does not hide a continue button
            // that is already visible.
            pendingContinue_ = StartRoutine(ShowContinueAfterDelay());
        } else if (continueButton) {
            continueButton->gameObject().SetActive(false);
        }
    } else {
        if (claimBonusButton) claimBonusButton->gameObject().SetActive(false);
        if (continueButton) continueButton->gameObject().SetActive(false);
    }
    if (soundManager) {
        if (s.shouldPlayShortVictorySound) soundManager->PlayOpenLevelCompleteScreen();
        soundManager->StartPlayLevelCompleteScreenFireworks();
    }
}

engine::Routine LevelCompleteScreenController::ShowContinueAfterDelay() {
    // Real time, so a paused or slowed game clock does not hold the button back.
    co_await engine::WaitForSecondsRealtime{config->continueButtonShowDelay};
    if (continueButton) continueButton->gameObject().SetActive(true);
}

void LevelCompleteScreenController::Hide() {
    // Without this, the delayed show could switch the continue button back on after it is hidden
    // below.
    StopRoutine(pendingContinue_);
    if (soundManager) soundManager->StopPlayLevelCompleteScreenFireworks();
    if (continueButton) continueButton->gameObject().SetActive(false);
    gameObject().SetActive(false);
}

void LevelCompleteScreenController::ResetLevelBonusAmount() {
    if (levelBonusLabel) levelBonusLabel->SetNumber(0);
}

// Runs for each number change the bonus label reports; the coin animation is optional, the event
// is raised either way.
void LevelCompleteScreenController::OnLevelBonusNumberChange() {
    if (levelCompleteCoinCollectAnimationController)
        levelCompleteCoinCollectAnimationController->PlayCoinCollectedAnimation(std::nullopt);
    OnCoinsOnWinScreenCharged.Raise();
}

}  // namespace pellimo
