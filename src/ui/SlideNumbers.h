// SlideNumbers: the three numbers of a sliding number label and its per-frame step, apart from
// the label so the counting can be checked frame by frame.
#pragma once

#include <cstdint>

namespace pellimo {

struct SlideNumbers {
    int32_t desiredNumber = 0;  // target value
    float initialNumber = 0.0f;  // value at the start of the current slide
    float currentNumber = 0.0f;  // value shown, before rounding

    // Starts a slide from where the number is now towards `target`.
    void SlideTo(int32_t target) {
        initialNumber = currentNumber;
        desiredNumber = target;
    }
    // Puts all three at `value`.
    void Jump(int32_t value);
    // True while the shown value is more than 0.001 off its target.
    bool IsSliding() const;
    // One frame of `dt` seconds of real time: moves linearly so that a whole slide takes
    // `animationTime` seconds [>= 0; 0 jumps], stopping exactly on the target. Does nothing when
    // not sliding.
    void Advance(float dt, float animationTime);
};

// The whole number a label shows for `value`: rounded, halves away from zero (2.5 -> 3,
// -2.5 -> -3), held inside the int32 range.
int32_t ShownNumber(float value);

}  // namespace pellimo
