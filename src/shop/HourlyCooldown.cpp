/*
 * Turns a stored bonus time into seconds left, and seconds into text.
 */
#include "shop/HourlyCooldown.h"

#include <algorithm>
#include <cstdio>

namespace pellimo {

std::string CooldownText(int wholeSeconds) {
    const int s = std::max(wholeSeconds, 0);
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
    return text;
}

float CooldownLeft(int64_t lastClick, int64_t now, float timeout) {
    if (lastClick == 0) return 0.0f;
    const float elapsed = static_cast<float>(now - lastClick);
    if (!(elapsed < timeout)) return 0.0f;
    // A lastClick 50 s ahead with timeout 3600 gives 3650, cut to 3600.
    return std::min(timeout - elapsed, timeout);
}

}  // namespace pellimo
