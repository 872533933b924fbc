// The one seedable random source everything in play draws from (PCG32: same numbers on every
// compiler and build, unlike the standard distributions).
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t Seed();

    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float Value();
    static uint32_t NextUInt();
};

}  // namespace engine
