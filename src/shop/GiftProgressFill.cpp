#include "shop/GiftProgressFill.h"

namespace pellimo {

void GiftProgressFill::Reset() {
    fill_ = 0.0f;
    initialValue_ = 0;
    desiredNumber_ = 0;
    animating_ = false;
}

void GiftProgressFill::Set(int32_t current, bool withAnimation) {
    desiredNumber_ = current;
    initialValue_ = static_cast<int32_t>(fill_);
    animating_ = withAnimation;
    if (!withAnimation) fill_ = static_cast<float>(current);
}

std::optional<int32_t> GiftProgressFill::Advance(float dt, float animationTime) {
    if (!animating_) return std::nullopt;
    // The end is reported once the fill reaches the target. A target equal to the truncated
    // fill is reached already: it ends now instead of leaving its screen waiting for ever.
    if (static_cast<int32_t>(fill_) != desiredNumber_) {
        fill_ += animationTime * dt * static_cast<float>(desiredNumber_ - initialValue_);
        if (fill_ < static_cast<float>(desiredNumber_)) return std::nullopt;
    }
    initialValue_ = desiredNumber_;
    fill_ = static_cast<float>(desiredNumber_);
    animating_ = false;
    return desiredNumber_;
}

}  // namespace pellimo
