// PCG32 (O'Neill, pcg-random.org, XSH RR variant) behind a static facade.
#include "engine/core/Random.h"

namespace engine {
namespace {

// Every number comes from one generator, created on first use with seed 0 and restarted by
// InitState, so a seed fixes the whole sequence. Each result takes one raw 32-bit draw, except an
// integer range that is empty, which takes none and leaves the sequence where it was.
struct Pcg32 {
    uint64_t state = 0x853c49e6748fea9bULL;
    uint64_t inc = 0xda3e39cb94b95bdbULL;
    uint64_t seed = 0;

    uint32_t Next() {
        uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<uint32_t>(old >> 59u);
        // For rot 0 the mask makes the left shift 0 instead of 32, which would be undefined.
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

    void Init(uint64_t s) {
        seed = s;
        state = 0;
        // An odd increment is needed for the full period.
        inc = (s << 1u) | 1u;
        Next();
        state += s ^ 0x9e3779b97f4a7c15ULL;
        Next();
    }
};

Pcg32& Rng() {
    static Pcg32 rng = [] {
        Pcg32 r;
        r.Init(0);
        return r;
    }();
    return rng;
}

}  // namespace

void Random::InitState(uint64_t seed) { Rng().Init(seed); }
uint64_t Random::Seed() { return Rng().seed; }
uint32_t Random::NextUInt() { return Rng().Next(); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the draw unbiased enough for game use and branch-free.
    uint64_t r = (static_cast<uint64_t>(Rng().Next()) * span) >> 32u;
    // Range(10, 20) with a draw of 0x80000000: span 10, r 5, result 15.
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::Value() { return static_cast<float>(Rng().Next() >> 8u) / 16777215.0f; }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
