// PellimoCounterSpawnerConfig: the catch counters' timing and pool
// (content/ui/PellimoCounterSpawnerConfig.json).
#pragma once

#include <cstdint>
#include <string>

namespace pellimo {

struct PellimoCounterSpawnerConfig {
    float resetTime = 2.0f;             // s of game time without a catch that restart the streak
    float delayBetweenCounters = 0.1f;  // s; kept for the designers, nothing reads it
    float humanCollectedEffectLength = 0.5f;  // s of game time one label rises [> 0]
    int32_t countEffectMaxAmount = 40;        // labels made up front; at most this many shown [>= 1]
    std::string pellimoCounterTemplate = "ui/layouts/PellimoCounter.json";  // the label's layout
};

}  // namespace pellimo
