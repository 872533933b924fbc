// UiCurve: a curve of keys (time, value) evaluated by straight lines between them and held flat
// beyond the ends; the crash flash's opacity over its progress.
#pragma once

#include <vector>

namespace pellimo {

struct UiCurveKey {
    float time = 0.0f;
    float value = 0.0f;
};

struct UiCurve {
    std::vector<UiCurveKey> keys;  // in time order

    // The time of the last key (0 without keys).
    float Length() const { return keys.empty() ? 0.0f : keys.back().time; }
    float Evaluate(float t) const {
        if (keys.empty()) return 0.0f;
        if (t <= keys.front().time) return keys.front().value;
        for (size_t i = 1; i < keys.size(); ++i) {
            if (t <= keys[i].time) {
                const UiCurveKey& a = keys[i - 1];
                const UiCurveKey& b = keys[i];
                const float span = b.time - a.time;
                return span <= 0.0f ? b.value : a.value + (b.value - a.value) * (t - a.time) / span;
            }
        }
        return keys.back().value;
    }
};

}  // namespace pellimo
