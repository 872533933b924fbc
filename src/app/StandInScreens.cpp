// The stand-in interface: what each screen offers, the finger on its buttons, its animations.
#include "app/StandInScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/WallClock.h"

namespace pellimo::app {
namespace {

// A drag this long [px] on the start panel is the drag to start (the toolkit's begin-drag).
constexpr float kDragStartPixels = 10.0f;

// Snapshot() hands this name out as text, and Title() and DrawUi() compare it with literals, so a
// name changed here must change there too. The last branch takes whatever has no branch of its
// own: a newly added kind would read as "GetReward" until it gets one.
const char* KindName(const UiState& s) {
    return std::visit(
        [](const auto& v) -> const char* {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, UiState::GameStart>)
                return "GameStart";
            else if constexpr (std::is_same_v<T, UiState::HideGameUI>)
                return "HideGameUI";
            else if constexpr (std::is_same_v<T, UiState::CommonLevel>)
                return "CommonLevel";
            else if constexpr (std::is_same_v<T, UiState::BonusLevel>)
                return "BonusLevel";
            else if constexpr (std::is_same_v<T, UiState::BonusLevelStart>)
                return "BonusLevelStart";
            else if constexpr (std::is_same_v<T, UiState::BonusLevelEnd>)
                return "BonusLevelEnd";
            else if constexpr (std::is_same_v<T, UiState::LevelComplete>)
                return "LevelComplete";
            else if constexpr (std::is_same_v<T, UiState::LevelFailed>)
                return "LevelFailed";
            else if constexpr (std::is_same_v<T, UiState::GiftPreview>)
                return "GiftPreview";
            else
                return "GetReward";
        },
        s.value);
}

// Works like KindName for the step inside LevelComplete; here the fallback name is "NoButtons".
const char* StepName(const LevelCompleteState& s) {
    return std::visit(
        [](const auto& v) -> const char* {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, LevelCompleteState::Initial>)
                return "Initial";
            else if constexpr (std::is_same_v<T, LevelCompleteState::ProgressAnimationEnd>)
                return "ProgressAnimationEnd";
            else if constexpr (std::is_same_v<T, LevelCompleteState::GiftClaim>)
                return "GiftClaim";
            else if constexpr (std::is_same_v<T, LevelCompleteState::LevelBonusClaim>)
                return "LevelBonusClaim";
            else
                return "NoButtons";
        },
        s.value);
}

// The two buttons of a result screen, one above the other in the lower half.
StandInButton Upper(const char* name) {
    // Centre 0.70 and height 0.08 span 0.66 to 0.74 of the screen's height, while Lower spans 0.79
    // to 0.85. The gap between them means one finger position never hits both.
    return {name, 0.5f, 0.70f, 0.5f, 0.08f};
}
StandInButton Lower(const char* name) {
    return {name, 0.5f, 0.82f, 0.4f, 0.06f};
}

}  // namespace

// Negative input counts as 0. Minutes wrap at 100 to stay two digits: 75 gives "01:15", 6000 gives
// "00:00".
std::string HourlyLabel(int wholeSeconds) {
    const int s = std::max(0, wholeSeconds);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", (s / 60) % 100, s % 60);
    return text;
}

// Returns 0 when the bonus can be taken: no click stored yet, no storage, or the cooldown over.
// The rest is rounded up, so a fraction of a second still counts as 1 and 0 is left for a cooldown
// that has really ended. With a timeout of 3600, a click 100 s ago gives 3500; one stored 50 s
// ahead would give 3650 and is held to 3600.
int StandInScreens::HourlySecondsLeft() const {
    const int64_t last = storage_ ? storage_->LastHourlyBonusClickTime() : 0;
    const float timeout = gifts_ ? gifts_->hourlyGiftTimeout : 0.0f;
    if (last == 0) return 0;
    const double elapsed = static_cast<double>(engine::WallClock::UnixSeconds() - last);
    if (elapsed >= timeout) return 0;
    // A bonus stored ahead of the clock locks the button for one cooldown at most.
    return static_cast<int>(std::ceil(std::min<double>(timeout - elapsed, timeout)));
}

// The one list of what can be pressed: Snapshot() passes it on for drawing, and HearFinger() asks
// for it at the press and again at the release. It is empty before the first state, while
// inactive, and during or under a fade, so no click gets through then.
std::vector<StandInButton> StandInScreens::Buttons() const {
    std::vector<StandInButton> out;
    if (!current_ || !active_ || covered_ || fadeLeft_ >= 0.0f) return out;
    const UiState& s = *current_;
    if (s.Is<UiState::GameStart>()) {
        // During the cooldown the button is left out altogether, so a press on its place counts as
        // a press beside the buttons and may become the drag to start.
        if (HourlySecondsLeft() == 0) out.push_back({"HourlyBonus", 0.78f, 0.30f, 0.3f, 0.08f});
        out.push_back({"Shop", 0.22f, 0.30f, 0.3f, 0.08f});
        out.push_back({"Settings", 0.88f, 0.07f, 0.12f, 0.06f});
    } else if (s.Is<UiState::CommonLevel>() || s.Is<UiState::BonusLevel>()) {
        out.push_back({"SkipLevel", 0.85f, 0.13f, 0.22f, 0.06f});
    } else if (const auto* lc = s.As<UiState::LevelComplete>()) {
        const auto& step = lc->state.value;
        // The other steps offer nothing: Initial is still filling the gift bar, and
        // LevelBonusClaim and NoButtons leave the player no choice.
        if (std::holds_alternative<LevelCompleteState::ProgressAnimationEnd>(step) ||
            std::holds_alternative<LevelCompleteState::GiftClaim>(step)) {
            out.push_back(Upper("ClaimX3"));
            out.push_back(Lower("Continue"));
        }
    } else if (s.Is<UiState::GiftPreview>()) {
        out.push_back(Upper("OpenGift"));
        out.push_back(Lower("Continue"));
    } else if (s.Is<UiState::GetReward>()) {
        // Centre 0.5 with size 1 covers 0 to 1 both ways, so a tap anywhere takes the reward.
        out.push_back({"Reward", 0.5f, 0.5f, 1.0f, 1.0f});
    } else if (s.Is<UiState::LevelFailed>()) {
        out.push_back(Upper("Continue"));
        out.push_back(Lower("Restart"));
    } else if (const auto* end = s.As<UiState::BonusLevelEnd>()) {
        if (end->shouldShowContinueButton) out.push_back(Upper("Continue"));
        out.push_back(Lower("NextLevel"));
    }
    return out;
}

// BonusLevelStart has no buttons, so a drag there may begin at any point; on GameStart it must
// begin beside the buttons, which HearFinger() checks.
bool StandInScreens::DragToStart() const {
    return current_ && active_ && !Fading() &&
           (current_->Is<UiState::GameStart>() || current_->Is<UiState::BonusLevelStart>());
}

// Builds a fresh copy at each call. Before the first state, screen and step stay empty, but the
// counters and the hourly values are filled in all the same.
ScreenSnapshot StandInScreens::Snapshot() const {
    ScreenSnapshot snap;
    if (current_) {
        snap.screen = KindName(*current_);
        if (const auto* lc = current_->As<UiState::LevelComplete>())
            snap.step = StepName(lc->state);
        if (const auto* reward = current_->As<UiState::GetReward>()) snap.gift = reward->gift;
        // The same condition as DragToStart(); the two must change together.
        snap.dragToStart =
            active_ && !covered_ && fadeLeft_ < 0.0f &&
            (current_->Is<UiState::GameStart>() || current_->Is<UiState::BonusLevelStart>());
    }
    snap.buttons = Buttons();
    snap.fading = covered_ || fadeLeft_ >= 0.0f;
    snap.coins = coins_;
    snap.points = points_;
    snap.pointsMax = pointsMax_;
    snap.bonusTimeLeft = bonusTimeLeft_;
    const int left = HourlySecondsLeft();
    snap.hourlyActive = left == 0;
    snap.hourlyLabel = left == 0 ? "" : HourlyLabel(left);
    return snap;
}

// An empty state keeps the current one, and the delay is ignored: a new state applies at once.
// Entering LevelComplete at its Initial step starts the gift bar, whose target Update() hands to
// the listeners when the time is up.
void StandInScreens::SetState(const std::optional<UiState>& state, std::optional<float>) {
    if (!state) return;
    current_ = state;
    if (const auto* lc = state->As<UiState::LevelComplete>()) {
        if (const auto* initial = std::get_if<LevelCompleteState::Initial>(&lc->state.value)) {
            giftBarTarget_ = initial->currentGiftProgress.value;
            giftBarLeft_ = kGiftBarSeconds;
        }
    }
}

void StandInScreens::SetPoints(int32_t points, int32_t successCount, Wave) {
    points_ = points;
    pointsMax_ = successCount;
}

void StandInScreens::SetCoins(int32_t coins, bool, std::optional<engine::Vector3>) {
    coins_ = coins;
}

// The total changes at once; only the end event waits. A second call during the slide restarts the
// time, so the two calls raise one event.
void StandInScreens::SetCoinsWithAnimation(int32_t coins) {
    coins_ = coins;
    coinSlideLeft_ = kCoinSlideSeconds;
}

// Only starts the timer. covered_ keeps its old value until Update() sees the end, so a fade in
// stays covered for its whole length, and Fading() is true throughout in both directions.
void StandInScreens::Fade(bool isOut) {
    fadeIsOut_ = isOut;
    fadeLeft_ = kFadeSeconds;
}

// The time stored here is what HourlySecondsLeft() counts from, so the button goes into its
// cooldown with this call.
void StandInScreens::OnHourlyBonusReceived() {
    if (storage_) storage_->SetLastHourlyBonusClickTime(engine::WallClock::UnixSeconds());
}

// Needs a current state, which holds because the names come from Buttons(), empty without one. A
// name with no branch here does nothing, so a button added there needs its event here.
void StandInScreens::Click(const std::string& name) {
    const UiState& s = *current_;
    if (name == "HourlyBonus")
        events_.OnAdsButtonClick.Raise();
    else if (name == "Shop") {
        events_.OnShopButtonClick.Raise();
        events_.OnShopOpenButtonClick.Raise();
    } else if (name == "Settings")
        events_.OnSettingsButtonClick.Raise();
    else if (name == "SkipLevel")
        events_.OnGameScreenSkipLevelButtonClick.Raise();
    else if (name == "Reward")
        events_.OnGetRewardScreenTouch.Raise();
    else if (name == "OpenGift")
        events_.OnGiftPreviewScreenOpenGiftButtonClick.Raise();
    else if (name == "ClaimX3")
        events_.OnCompleteScreenClaimBonusClick.Raise();
    else if (name == "Restart")
        events_.OnLevelFailedScreenRestartButtonClick.Raise();
    else if (name == "NextLevel")
        events_.OnBonusLevelEndScreenNextLevelButtonClick.Raise();
    else if (name == "Continue") {
        // Four screens share the name "Continue", so the current state decides which event is
        // raised.
        if (s.Is<UiState::LevelComplete>())
            events_.OnCompleteScreenContinueButtonClick.Raise();
        else if (s.Is<UiState::GiftPreview>())
            events_.OnGiftPreviewScreenContinueButtonClick.Raise();
        else if (s.Is<UiState::LevelFailed>())
            events_.OnLevelFailedScreenContinueButtonClick.Raise();
        else if (s.Is<UiState::BonusLevelEnd>())
            events_.OnBonusLevelEndScreenContinueButtonClick.Raise();
    }
}

// Runs once per Update(). The size check also keeps the division into screen fractions from
// dividing by zero.
void StandInScreens::HearFinger() {
    const engine::Input* input = engine::Input::Current();
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    if (!input || w <= 0.0f || h <= 0.0f) return;
    const engine::Vector2 at = input->PointerPosition();
    const engine::Vector2 fraction(at.x / w, at.y / h);
    // Each press starts afresh, so a button or drag left from an earlier touch cannot affect this
    // one.
    if (input->PointerPressedThisFrame()) {
        pressedButton_.reset();
        dragStarted_ = false;
        pressedAt_ = at;
        for (const StandInButton& b : Buttons()) {
            if (b.Contains(fraction)) pressedButton_ = b.name;
        }
    }
    // Raised once per press, and not for a press that began on a button. The length is measured
    // from the press in a straight line: moving 6 px across and 8 px down gives exactly 10 and is
    // enough.
    if (input->PointerHeld() && !pressedButton_ && !dragStarted_ &&
        glm::length(at - pressedAt_) >= kDragStartPixels && DragToStart()) {
        dragStarted_ = true;
        events_.OnDrag.Raise();
    }
    if (input->PointerReleasedThisFrame()) {
        // A moved-from optional still counts as holding a value, so the reset that follows is
        // needed to forget the button.
        const std::optional<std::string> pressed = std::move(pressedButton_);
        pressedButton_.reset();
        if (!pressed) return;
        // A click is a release over the button it pressed, still offered.
        for (const StandInButton& b : Buttons()) {
            if (b.name == *pressed && b.Contains(fraction)) {
                // The loop runs over its own copy of the list, so a listener that changes the
                // state does not disturb b; the return ends the search after one click.
                Click(b.name);
                return;
            }
        }
    }
}

// The finger is heard before the timers move, so in the frame in which a fade ends its buttons are
// not offered yet; they take a press from the next frame on.
void StandInScreens::Update() {
    HearFinger();
    const float dt = engine::Time::UnscaledDeltaTime();
    // A timer raises its event in the one frame that takes it below zero, and the negative value
    // then means idle. From 1.0 with frames of 0.3 s it goes 0.7, 0.4, 0.1, -0.2: the event comes
    // in the fourth frame.
    if (giftBarLeft_ >= 0.0f && (giftBarLeft_ -= dt) < 0.0f)
        events_.OnCompleteScreenGiftProgressAnimationEnd.Raise(giftBarTarget_);
    if (coinSlideLeft_ >= 0.0f && (coinSlideLeft_ -= dt) < 0.0f)
        events_.OnCoinsSlidingAnimationEnd.Raise();
    if (fadeLeft_ >= 0.0f && (fadeLeft_ -= dt) < 0.0f) {
        // Set before the event, so a listener that asks Fading() already gets the final answer:
        // true after a fade out, false after a fade in.
        covered_ = fadeIsOut_;
        if (fadeIsOut_)
            events_.OnFadeOut.Raise();
        else
            events_.OnFadeIn.Raise();
    }
}

}  // namespace pellimo::app
