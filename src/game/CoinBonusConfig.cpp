// The coin bonus draw. Worked in 64 bits: the range may reach the ends of int32, where both the
// exclusive upper bound of the draw and the rounding to 5 would overflow.
#include "game/CoinBonusConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Random.h"

namespace pellimo {
namespace {

int64_t DrawInclusive(int32_t lo, int32_t hi) {
    if (hi <= lo) return lo;
    if (hi < std::numeric_limits<int32_t>::max()) return engine::Random::Range(lo, hi + 1);
    // The whole span up to INT32_MAX: draw the offset from 32 random bits, rejecting the tail.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r = 0;
    do {
        r = engine::Random::NextUInt();
    } while (r >= limit);
    return lo + static_cast<int64_t>(r % span);
}

}  // namespace

int32_t CoinBonusConfig::GetCoinBonus() const {
    const int64_t r = DrawInclusive(minCoinBonus, maxCoinBonus);
    const auto rounded = static_cast<int64_t>(std::llround(static_cast<double>(r) / 5.0)) * 5;
    return static_cast<int32_t>(
        std::clamp<int64_t>(rounded, minCoinBonus, std::max(minCoinBonus, maxCoinBonus)));
}

}  // namespace pellimo
