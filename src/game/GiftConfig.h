// GiftConfig: the numbers of the coin rewards and gift timings. The level controller reads the
// first three (gift bar length, the claim multiplier and which coins it multiplies).
#pragma once

#include <cstdint>

namespace pellimo {

struct GiftConfig {
    int32_t levelsAmountToGetGift = 3;  // completed levels per gift, >= 1
    float levelCoinsCollectedMultiplier =
        3.0f;                         // claim-with-advertisement multiplier, finite, >= 0
    bool shouldUseLevelBonus = true;  // multiply the drawn level bonus (else the level's coins)
    float hourlyGiftTimeout = 0.0f;   // seconds of the hourly bonus cooldown
    int32_t sevenDaysCoinsGiftAmount = 500;  // coins of the seven-days gift
};

}  // namespace pellimo
