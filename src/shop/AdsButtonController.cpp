/*
 * Switches a button between ready and resting, driven by a countdown clock and a stored time. Init
 * has to run first, since it connects the clock's events to the label and the button. A granted
 * bonus and a recomputation from storage both enter the rest through StartCooldown; Update then
 * feeds the clock until its expiry makes the button ready again.
 */
#include "shop/AdsButtonController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/platform/WallClock.h"
#include "shop/HourlyCooldown.h"
#include "storage/IPlayerProgressRepository.h"

namespace pellimo {

void AdsButtonController::Init() {
    clock_.OnWholeSecondsChanged.Add(*this, [this](int s) { UpdateAdsButtonTimerLabel(s); });
    clock_.OnExpired.Add(*this, [this] { OnAdsButtonTimerEnd(); });
    button_ = gameObject().GetComponent<engine::gui::Button>();
    if (button_) button_->onClick.Add(*this, [this] { OnAdsButtonClick(); });
    buttonImage_ = gameObject().GetComponent<engine::gui::Image>();
}

int64_t AdsButtonController::Now() const {
    return unixNow ? unixNow() : engine::WallClock::UnixSeconds();
}

void AdsButtonController::UpdateTime() {
    const int64_t last = storage->LastHourlyBonusClickTime();
    // A stored time of 0 means no bonus has been taken yet, so the button is ready.
    if (last != 0 && last != servedStamp_) {
        float left = CooldownLeft(last, Now(), giftConfig->hourlyGiftTimeout);
        if (left > 0.0f) {
            // The same stamp may not lengthen its own countdown: if CooldownLeft gives 3600 s
            // while the clock has 3000 s to go, the clock is restarted at 3000.
            if (last == countingStamp_ && !clock_.IsFinished() && clock_.TimeLeft() < left)
                left = clock_.TimeLeft();
            StartCooldown(left, last);
            return;
        }
    }
    SetAdsButtonUiState(true);
}

void AdsButtonController::OnHourlyBonusReceived() {
    const int64_t now = Now();
    storage->SetLastHourlyBonusClickTime(now);
    // If the device clock was set back, the new time could equal the served one, and UpdateTime
    // would then unlock the button during its rest.
    servedStamp_ = 0;
    StartCooldown(giftConfig->hourlyGiftTimeout > 0.0f ? giftConfig->hourlyGiftTimeout : 0.0f, now);
}

void AdsButtonController::StartCooldown(float seconds, int64_t stamp) {
    countingStamp_ = stamp;
    SetAdsButtonUiState(false);
    clock_.Reset(seconds);
    clock_.Unpause();
}

void AdsButtonController::Update() {
    clock_.Update(engine::Time::UnscaledDeltaTime());
}

void AdsButtonController::SetAdsButtonUiState(bool isActive) {
    active_ = isActive;
    if (button_) button_->SetInteractable(isActive);
    if (timerLabel) timerLabel->gameObject().SetActive(!isActive);
    if (buttonImage_)
        buttonImage_->texture = isActive ? config.activeBonusButton : config.inactiveBonusButton;
}

void AdsButtonController::UpdateAdsButtonTimerLabel(int wholeSeconds) {
    if (timerLabel) timerLabel->SetText(CooldownText(wholeSeconds));
}

void AdsButtonController::OnAdsButtonTimerEnd() {
    // Without this record a stamp lying in the future would yield time left again at the next
    // UpdateTime and lock the button once more.
    servedStamp_ = countingStamp_;
    SetAdsButtonUiState(true);
}

}  // namespace pellimo
