// CoinBonusConfig: the inclusive range of the random coin bonus a completed level pays.
#pragma once

#include <cstdint>

namespace pellimo {

struct CoinBonusConfig {
    int32_t minCoinBonus = 0;  // coins, inclusive
    int32_t maxCoinBonus = 0;  // coins, inclusive; content keeps it >= minCoinBonus

    // A fresh draw on every call: a uniform whole number of the range rounded to the nearest
    // multiple of 5, then clamped back into the range (so 12..18 gives 12, 15 or 18).
    int32_t GetCoinBonus() const;
};

}  // namespace pellimo
