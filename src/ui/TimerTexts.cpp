#include "ui/TimerTexts.h"

#include <cmath>
#include <cstdio>

namespace pellimo {

std::string BonusTimerText(float seconds) {
    // The countdown clock never goes below 0; a broken value must not reach the conversion.
    const double clamped = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
    const long long milliseconds = std::llround(clamped * 1000.0);
    const int secondsPart = static_cast<int>((milliseconds / 1000) % 60);
    const int tenths = static_cast<int>((milliseconds % 1000) / 100);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%d", secondsPart, tenths);
    return text;
}

}  // namespace pellimo
