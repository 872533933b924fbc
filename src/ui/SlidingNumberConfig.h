// SlidingNumberConfig: the timing of a sliding number label (content/ui/SlidingNumberConfig.json).
#pragma once

namespace pellimo {

struct SlidingNumberConfig {
    float animationTime = 1.5f;           // seconds of real time one slide takes [>= 0]
    float delayAfterAnimationEnd = 0.5f;  // added to animationTime for the end notice [s, >= 0]
    float delayBeforeAnimation = 0.5f;    // wait before a slide starts [s, >= 0]
};

}  // namespace pellimo
