// The game screen's rendering and its three routines (delayed show, size pulse, crash flash).
#include "ui/GameScreenController.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/Button.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Image.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "game/UiSoundPorts.h"
#include "ui/CoinCollectAnimationController.h"
#include "ui/SlidingNumber.h"
#include "ui/TimerTexts.h"

namespace pellimo {
namespace {

// Hashes the parameter name once, on first use, and reuses the number afterwards; the two helpers
// below work the same way.
int ShowId() {
    static const int id = engine::Animator::StringToHash("Show");
    return id;
}
int TimeOutId() {
    static const int id = engine::Animator::StringToHash("isTimeOut");
    return id;
}
int StateId() {
    static const int id = engine::Animator::StringToHash("State");
    return id;
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// A slider takes its range first: a clamping bar given the value first would show
// SetPoints(3, 10, SECOND) as 1 of 10.
void SetBar(engine::gui::Slider* bar, float value, float max) {
    if (!bar) return;
    bar->SetMaxValue(max);
    bar->SetValue(value);
}

}  // namespace

// Translates a game state into a plain description of the screen without touching any widget.
// ShowInternal then applies that description, so what each state displays is decided here alone.
GameScreenUiState GetGameScreenUiState(const std::optional<GameScreenState>& state) {
    GameScreenUiState s;
    // No state is a valid input and yields the untouched defaults.
    if (!state) return s;
    // A variant can lose its value when an assignment throws. Checking here reports the bad
    // argument by name, where std::visit would throw a bare std::bad_variant_access.
    if (state->value.valueless_by_exception())
        throw engine::ArgumentOutOfRangeError("state", "a GameScreenState of no known variant");
    // The variant type is matched at compile time. The last branch takes whatever the earlier ones
    // did not and reads its wave, so a new alternative without a wave member fails to compile
    // until it gets a branch of its own.
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, GameScreenState::BonusLevel>) {
                s.isCoinsElementVisible = true;
                s.isHumanCounterVisible = true;
                s.bonusLevelTimeLeftInSeconds = v.timeLeftInSeconds;
            } else if constexpr (std::is_same_v<T, GameScreenState::CommonLevel>) {
                s.isLevelProgressVisible = true;
                s.isCoinsElementVisible = true;
                s.isLevelSkipButtonVisible = true;
                s.isHumanCounterVisible = true;
                s.waveLabelState = v.waveLabelState;
                s.currentLevel = v.currentLevel;
            } else if constexpr (std::is_same_v<T, GameScreenState::StartGameStandard>) {
                s.isLevelProgressVisible = true;
                s.isCoinsElementVisible = true;
                s.currentLevel = v.currentLevel;
            } else if constexpr (std::is_same_v<T, GameScreenState::StartGameSimple>) {
                s.isHumanCounterVisible = true;
            } else if constexpr (std::is_same_v<T, GameScreenState::LevelComplete>) {
                s.isCoinsElementVisible = true;
                s.isHumanCounterVisible = true;
                s.resetWaveState = ResetWaveState::ALL;
            } else {
                s.isHumanCounterVisible = true;
                // Only the failed wave's bar is to be emptied, so losing the second wave keeps the
                // first bar as it was.
                if (v.wave == Wave::FIRST) {
                    s.resetWaveState = ResetWaveState::FIRST;
                } else if (v.wave == Wave::SECOND) {
                    s.resetWaveState = ResetWaveState::SECOND;
                } else {
                    throw engine::ArgumentOutOfRangeError(
                        "state", "LevelFailed of wave " + std::to_string(static_cast<int>(v.wave)));
                }
            }
        },
        state->value);
    return s;
}

void GameScreenController::Init() {
    if (levelSkipButton) levelSkipButton->onClick.Add(*this, [this] { OnLevelSkipButtonClick.Raise(); });
    if (coinsLabel) coinsLabel->OnAnimationEnd.Add(*this, [this] { OnCoinsSlidingAnimationEnd.Raise(); });
}

void GameScreenController::Show(const std::optional<GameScreenState>& state,
                                std::optional<float> delay) {
    // An engaged delay of 0 still goes through the routine; only an absent delay updates the
    // screen directly.
    if (delay) {
        StartRoutine(DelayedShow(state, *delay));
    } else {
        ShowInternal(state);
    }
}

// The state is taken by value because the coroutine outlives the call to Show: a reference
// parameter could dangle by the time the delay ends.
engine::Routine GameScreenController::DelayedShow(std::optional<GameScreenState> state, float delay) {
    co_await engine::WaitForSeconds{delay};
    ShowInternal(state);
}

void GameScreenController::ShowInternal(const std::optional<GameScreenState>& state) {
    // Worked out before any widget changes, so an invalid state throws and leaves the screen as it
    // was.
    const GameScreenUiState s = GetGameScreenUiState(state);
    SetActive(levelProgressView, s.isLevelProgressVisible);
    if (skipLevelButtonAnimator) skipLevelButtonAnimator->SetInteger(StateId(), s.isLevelSkipButtonVisible ? 1 : 0);
    // Hidden by its animation, the button must not take taps either.
    if (levelSkipButton) {
        if (auto* group = levelSkipButton->gameObject().GetComponent<engine::gui::CanvasGroup>()) {
            group->blocksRaycasts = s.isLevelSkipButtonVisible;
            group->interactable = s.isLevelSkipButtonVisible;
        }
        // Its own flag too: that is what refreshes its look (a hidden button drawn dimmed).
        levelSkipButton->SetInteractable(s.isLevelSkipButtonVisible);
    }
    if (collectedHumans) collectedHumans->gameObject().SetActive(s.isHumanCounterVisible);
    if (maxCollectedHumans) maxCollectedHumans->gameObject().SetActive(s.isHumanCounterVisible);
    SetActive(coinsView, s.isCoinsElementVisible);
    if (s.bonusLevelTimeLeftInSeconds) {
        SetBonusLevelTimeLeft(*s.bonusLevelTimeLeftInSeconds);
        SetActive(bonusLevelTimer, true);
    } else {
        // Clears the time-out flag along with hiding the timer, so the next bonus level does not
        // begin with the flag left over from this one.
        SwitchTimeOutAnimationIfNeed(false);
        SetActive(bonusLevelTimer, false);
    }
    // A state that names neither wave leaves the label's picture alone and does not trigger its
    // animation.
    if (s.waveLabelState == WaveLabelState::SECOND) {
        ShowWaveLabel(config->secondWave);
    } else if (s.waveLabelState == WaveLabelState::FIRST) {
        ShowWaveLabel(config->firstWave);
    }
    // ALL passes both checks below and empties both bars; without a reset request the bars keep
    // their values.
    if (s.resetWaveState) {
        const ResetWaveState r = *s.resetWaveState;
        if (r == ResetWaveState::FIRST || r == ResetWaveState::ALL) {
            if (firstWaveProgress) firstWaveProgress->SetValue(0.0f);
        }
        if (r == ResetWaveState::SECOND || r == ResetWaveState::ALL) {
            if (secondWaveProgress) secondWaveProgress->SetValue(0.0f);
        }
    }
    if (s.currentLevel) {
        if (currentLevelLabel) currentLevelLabel->SetText(std::to_string(*s.currentLevel));
        // Widened before adding, so the largest level number does not overflow: 2147483647 is
        // followed by "2147483648".
        if (nextLevelLabel) nextLevelLabel->SetText(std::to_string(static_cast<int64_t>(*s.currentLevel) + 1));
    }
    // Stored last, so it describes a state that has been applied in full.
    shown_ = s;
}

void GameScreenController::ShowWaveLabel(const std::string& picture) {
    // An empty picture name keeps the current texture, but the label animation below is still
    // triggered.
    if (waveLabel && !picture.empty()) {
        waveLabel->texture = engine::gui::Image::LoadTexture(picture);
    }
    if (nextLevelLabelAnimator) nextLevelLabelAnimator->SetTrigger(ShowId());
}

void GameScreenController::SwitchTimeOutAnimationIfNeed(bool isEnabled) {
    if (!bonusLevelTimerAnimator) return;
    // Writes the flag only on a change, which makes repeated calls with the same value harmless
    // while the countdown updates.
    if (bonusLevelTimerAnimator->GetBool(TimeOutId()) != isEnabled)
        bonusLevelTimerAnimator->SetBool(TimeOutId(), isEnabled);
}

void GameScreenController::SetBonusLevelTimeLeft(float timeLeft) {
    if (bonusLevelTimeLeftLabel) bonusLevelTimeLeftLabel->SetText(BonusTimerText(timeLeft));
    // The limit itself counts as time running out. This only switches the animation on;
    // ShowInternal switches it off when a state carries no bonus time.
    if (timeLeft <= config->bonusLevelTimeOut) SwitchTimeOutAnimationIfNeed(true);
}

void GameScreenController::SetCoins(int32_t coins, bool shouldPlayCoinCollectAnimation,
                                    std::optional<engine::Vector3> emissionPos) {
    if (shouldPlayCoinCollectAnimation) {
        if (targetCoinCollectAnimationController)
            targetCoinCollectAnimationController->PlayCoinCollectedAnimation(emissionPos);
        // Independent of the coin particle: the sound plays even when no animation controller is
        // set.
        if (soundManager) soundManager->PlayGoldHumanReachTarget();
    }
    if (coinsLabel) coinsLabel->SetValueWithoutAnimation(coins);
}

void GameScreenController::SetCoinsWithAnimation(int32_t coin) {
    if (coinsLabel) coinsLabel->SetNumber(coin);
}

void GameScreenController::SetPoints(int32_t points, int32_t pointsMax, Wave wave) {
    if (maxCollectedHumans) maxCollectedHumans->SetText("/" + std::to_string(pointsMax));
    if (collectedHumans) collectedHumans->SetText(std::to_string(points));
    // Reaching the maximum is not exceeding it: 10 of 10 stays steady, 11 of 10 pulses. The size
    // is reset here because a stopped pulse may have left the text at any size in between.
    if (points <= pointsMax) {
        // Only the pulse stops: a pending delayed Show and a running flash go on.
        StopRoutine(pulse_);
        pulse_ = {};
        if (collectedHumans) collectedHumans->fontSize = kCounterFontSize;
        isCollectedHumansTextSizeChanging = false;
    } else if (!isCollectedHumansTextSizeChanging) {
        isCollectedHumansTextSizeChanging = true;  // until the routine's first step confirms it
        pulse_ = StartRoutine(ChangeTextSize(kPulseTime, kCounterFontSize, kCounterPulseSize, true));
    }
    if (wave == Wave::SECOND) {
        SetBar(secondWaveProgress, static_cast<float>(points), static_cast<float>(pointsMax));
        // The second wave implies the first is done, so its bar is drawn full as 1 of 1; during
        // the first wave the second bar is drawn empty as 0 of 1.
        SetBar(firstWaveProgress, 1.0f, 1.0f);
    } else if (wave == Wave::FIRST) {
        SetBar(firstWaveProgress, static_cast<float>(points), static_cast<float>(pointsMax));
        SetBar(secondWaveProgress, 0.0f, 1.0f);
    } else {
        throw engine::ArgumentOutOfRangeError("wave", std::to_string(static_cast<int>(wave)));
    }
}

engine::Routine GameScreenController::ChangeTextSize(float time, float startSize, float finishSize,
                                                     bool changeBack) {
    isCollectedHumansTextSizeChanging = true;
    const double start = engine::Time::GameTime();
    float progress = 0.0f;
    while (progress < 1.0f) {
        // Progress runs from -1 to 1, and the clamp below turns the negative half into a hold.
        // With a time of 0.2 s, the text keeps its start size until 0.2 s, is halfway at 0.3 s and
        // reaches the finish size at 0.4 s.
        progress = static_cast<float>((engine::Time::GameTime() - start - time) / time);
        const float t = std::clamp(progress, 0.0f, 1.0f);
        // Halves round to the even size, as the label's whole font sizes always have.
        if (collectedHumans) collectedHumans->fontSize = std::nearbyint(startSize + (finishSize - startSize) * t);
        co_await engine::NextFrame{};
    }
    isCollectedHumansTextSizeChanging = false;
    // The same routine runs once more with the sizes swapped; passing false ends the recursion
    // there. Its first step raises the flag again, so the return half also counts as a running
    // pulse.
    if (changeBack) co_await ChangeTextSize(time, finishSize, startSize, false);
}

void GameScreenController::ShowCrashLightning() {
    StartRoutine(ShowingCrashLightning());
}

engine::Routine GameScreenController::ShowingCrashLightning() {
    if (!CrashLightning) co_return;
    const float duration = config->lightningValue.Length();
    // Measured on real time, so the flash keeps its length when game time is slowed or stopped.
    const double end = engine::Time::RealtimeSinceStartup() + duration;
    // Made transparent before activation, so the colour left by an earlier flash cannot show.
    CrashLightning->color = engine::Vector4(1.0f, 1.0f, 1.0f, 0.0f);
    CrashLightning->gameObject().SetActive(true);
    while (true) {
        const double now = engine::Time::RealtimeSinceStartup();
        // Written as a negation so that a NaN end time also leaves the loop instead of keeping it
        // running forever.
        if (!(end >= now)) break;
        // Turns the time left into the elapsed share: with 0.2 s left of 0.5 s, progress is 1 -
        // 0.4 = 0.6. A zero length gives 1 and avoids dividing by zero.
        const float progress = duration > 0.0f ? 1.0f - static_cast<float>(end - now) / duration : 1.0f;
        CrashLightning->color = engine::Vector4(1.0f, 1.0f, 1.0f, config->lightningValue.Evaluate(progress));
        co_await engine::NextFrame{};
    }
    CrashLightning->gameObject().SetActive(false);
}

}  // namespace pellimo
