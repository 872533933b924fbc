// The exclamation mark's causes, its persistence per ladle shape and its hide routine.
#include "shop/ExclamationPoint.h"

#include <algorithm>

#include "storage/Storage.h"

namespace pellimo {

void ExclamationPoint::Init() {
    scale_ = 0.0f;
    if (!ladleShape_ || storage_ == nullptr) return;
    if (auto saved = storage_->GetExclamationPointSaveState(*ladleShape_)) {
        currentTriggerCause_ = saved->triggerCause;
        triggered_ = saved->triggered;
        deactivated_ = true;
    }
}

void ExclamationPoint::SetTrigger(TriggerCause cause) {
    shouldTrigger_ = true;  // armed even when the cause is refused below
    if (currentTriggerCause_ == TriggerCause::Both) return;
    if (cause != TriggerCause::Any && cause == currentTriggerCause_) return;
    currentTriggerCause_ = cause;
    OnExclamationPointTriggerRequested.Raise();
    triggered_ = false;
    Save(false);
}

void ExclamationPoint::TryToTrigger() {
    if (!shouldTrigger_ || triggered_) return;
    deactivated_ = false;
    shouldTrigger_ = false;
    triggered_ = true;
    hiding_ = false;  // shown again: a shrink of an earlier cause no longer applies
    scale_ = 1.0f;
    Save(true);
}

void ExclamationPoint::TryToDeactivate(float showTime, float hideTime) {
    if (!triggered_ || deactivated_ || !holderActive_) return;
    deactivated_ = true;
    hiding_ = true;
    hideClock_ = 0.0f;
    showTime_ = std::max(showTime, 0.0f);
    hideTime_ = std::max(hideTime, 0.0f);
    if (showTime_ <= 0.0f) StepHide();  // no wait: the first frame of the shrink is now
}

void ExclamationPoint::TryToTriggerAndDeactivate(float showTime, float hideTime) {
    TryToTrigger();
    TryToDeactivate(showTime, hideTime);
}

void ExclamationPoint::OnHolderDisabled() {
    hiding_ = false;
    if (deactivated_) scale_ = 0.0f;
}

void ExclamationPoint::Tick(float unscaledDeltaTime) {
    if (!hiding_) return;
    hideClock_ += unscaledDeltaTime;
    if (hideClock_ >= showTime_) StepHide();
}

void ExclamationPoint::StepHide() {
    const float endTime = showTime_ + hideTime_;
    const float t = std::clamp(1.0f - (endTime - hideClock_), 0.0f, 1.0f);
    scale_ = 1.0f - t;
    if (t >= 1.0f) hiding_ = false;
}

void ExclamationPoint::Save(bool triggered) const {
    if (!ladleShape_ || storage_ == nullptr) return;
    storage_->SaveExclamationPointState({currentTriggerCause_, triggered, *ladleShape_});
}

}  // namespace pellimo
