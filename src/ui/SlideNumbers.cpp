/*
 * Advance moves the current number at a constant speed set by the whole distance of the slide, and
 * ShownNumber turns the result into the integer to display.
 */
#include "ui/SlideNumbers.h"

#include <cmath>
#include <limits>

namespace pellimo {

void SlideNumbers::Jump(int32_t value) {
    desiredNumber = value;
    initialNumber = static_cast<float>(value);
    currentNumber = static_cast<float>(value);
}

bool SlideNumbers::IsSliding() const {
    // The target is compared as a float, so one too large for exact float storage can still be
    // reached.
    return std::fabs(currentNumber - static_cast<float>(desiredNumber)) > 0.001f;
}

void SlideNumbers::Advance(float dt, float animationTime) {
    if (!IsSliding()) return;
    const float desired = static_cast<float>(desiredNumber);
    // A zero-length slide divides to infinity, which the clamp below turns into a jump.
    const float rate = animationTime > 0.0f ? dt / animationTime : std::numeric_limits<float>::infinity();
    if (desired > initialNumber) {
        // From 10 to 20 in 1.5 s, a frame of 0.15 s has rate 0.1 and adds 1.
        currentNumber += rate * (desired - initialNumber);
        if (currentNumber >= desired) currentNumber = desired;
    } else if (desired < initialNumber) {
        currentNumber -= rate * (initialNumber - desired);
        if (currentNumber <= desired) currentNumber = desired;
    }
}

int32_t ShownNumber(float value) {
    // NaN and both infinities show 0; only finite values are clamped to the int32 limits.
    if (!std::isfinite(value)) return 0;
    const double rounded = std::round(static_cast<double>(value));
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

}  // namespace pellimo
