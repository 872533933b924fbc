// ExitConfig: the sizes and pull of an exit or a target, shared by the exits that name it, and
// the settings of its destruction burst emitter.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace pellimo {

struct ExitConfig {
    std::string file;                  // content path, for messages
    float interactionRadius = 0.75f;   // [units] > 0: the exit's own sphere trigger
    engine::Vector4 interactionColor{0.2f, 0.8f, 0.2f, 0.5f};  // editor drawing only
    float gravitationRadius = 2.5f;    // [units] > 0: the gravity sphere
    engine::Vector4 gravitationColor{0.2f, 0.2f, 0.8f, 0.3f};  // editor drawing only
    float gravitationStrength = 6.0f;  // [units/s] > 0: speed given to a pulled human's bodies
    int32_t maxExplosions = 5;         // bursts alive at once on one exit, >= 0
    // The burst emitter: particles per burst (> 0) and their lifetime [s] (> 0).
    float burstCount = 24.0f;
    float burstLifetime = 0.6f;
};

}  // namespace pellimo
