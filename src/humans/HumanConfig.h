// HumanConfig: the tuning of one kind of human (common or gold), read from content/humans.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "game/Currency.h"

namespace pellimo {

struct HumanConfig {
    std::string file;                         // content path, for messages
    float speed = 3.0f;                       // navigation speed [units/s] > 0, patrol and run
    Currency currency = Currency::POINT;      // COIN: worth one level coin when caught
    float drag = 10.0f;                       // linear drag [1/s] >= 0 when escaping is allowed
    float velocityThresholdToStartRun = 0.05f;  // [units/s]: a ragdoll at or below is stopped
    float timeThresholdToStartRun = 0.3f;       // [s] after a knock-off before getting up
    float blendTime = 0.5f;                     // [s] of the ragdoll-to-pose blend
    // The skin the renderer draws: a material id and its base colour (RGBA 0..1). Common humans
    // are re-dressed with the selected skin; gold ones keep their own.
    std::string skinMaterial = "HumanSkin_DEFAULT";
    engine::Vector4 skinColor{0.9f, 0.6f, 0.45f, 1.0f};
};

}  // namespace pellimo
