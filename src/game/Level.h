// Level: one level's waves and its tuning (bonus timer, coin bonus, tutorial hand, background).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/CoinBonusConfig.h"
#include "game/WaveTemplate.h"

namespace pellimo {

struct Level {
    std::string file;     // content-relative path, for messages
    int32_t levelId = 0;  // designer id, sent to analytics beside the level number
    std::vector<std::shared_ptr<const WaveTemplate>> waves;  // wave index 0 first
    bool shouldHumansRunRandomly = false;  // run to random field points, not the nearest exit
    std::shared_ptr<const CoinBonusConfig> coinsBonus;  // none: the controller's default
    bool shouldShowTutorialHand = false;
    bool isBonus = false;                  // a bonus level runs its waves against a countdown
    float mainTime = 30.0f;                // s, >= 0: bonus time at start
    float additionalTime = 30.0f;          // s, >= 0: bonus time per continue
    int32_t maxAdsWatchTimes = 2;          // continues a bonus level offers
    std::string extraLadlePositionConfig;  // content path of a ladle placement asset; empty: none
    std::string backgroundTexture;         // content path of the background picture; empty: none
};

}  // namespace pellimo
