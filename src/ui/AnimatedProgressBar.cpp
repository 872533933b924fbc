/*
 * Each frame moves the slider towards completion and rewrites the percentage label from the same
 * value. Start draws the fill time once, and Update scales its speed by the reported loading
 * progress.
 */
#include "ui/AnimatedProgressBar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"

namespace pellimo {
namespace {

// Equal within the float tolerance the engine compares with: a relative 1e-6, and never below
// eight float epsilons.
bool Approximately(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::epsilon() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

}  // namespace

std::string PercentageText(float value) {
    // Rounds down, so 100% never appears before the value reaches 1: 0.999 gives "99%".
    const double percent = std::floor(static_cast<double>(value) * 100.0);
    return std::to_string(static_cast<long long>(percent)) + "%";
}

void AnimatedProgressBar::Start() {
    slider->SetMaxValue(1.0f);
    animationTime_ = engine::Random::Range(minSliderTime, maxSliderTime);
}

void AnimatedProgressBar::Update() {
    float v = slider->Value();
    if (!Approximately(v, maxAvailableSliderValue_)) {
        // With progress 0.5 and a fill time of 1.25 s, the bar gains 0.4 per second; zero progress
        // adds nothing.
        v += engine::Time::UnscaledDeltaTime() * maxAvailableSliderValue_ / animationTime_;
        if (v >= slider->MaxValue()) {
            // Listeners run before the slider and label receive the final value below.
            OnProgressAnimationEnd.Raise();
            v = 1.0f;
        }
    }
    slider->SetValue(v);
    percentage->SetText(PercentageText(v));
}

}  // namespace pellimo
