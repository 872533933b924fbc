// LevelManagerConfig: every level in first-play order, and the replay order that maps any level
// index past the end of the list to a level, so the game never runs out of levels.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/Level.h"

namespace pellimo {

// The seed the shipped replay order is baked from (tools/pellimo_bake_replay_order), so every
// player gets the same order.
inline constexpr uint64_t kReplayOrderSeed = 2027;

class LevelManagerConfig {
  public:
    float delayBeforeLaunchNewWave =
        0.4f;  // s of real time before a regular wave's outcome is asked for
    std::vector<std::shared_ptr<const Level>> levels;  // list position = level index
    std::vector<std::shared_ptr<const Level>>
        bakedRandomLevels;                     // replay order; generated when empty
    int32_t skipFirstLevels = 0;               // leading levels that never come back
    bool preserveBonusLevelsFrequency = true;  // replayed bonus levels keep their list positions

    // The level for a level index >= 0: levels[index] inside the list, else
    // bakedRandomLevels[index mod count] (generated on first need). Throws
    // ArgumentOutOfRangeError naming "index" for a negative index, InvalidOperationError when
    // the replay order comes out empty (levels no longer than skipFirstLevels).
    const Level& getLevel(int32_t index);

    // Rebuilds bakedRandomLevels: one entry per position skipFirstLevels .. levels.size()-1,
    // drawn in turn from a shuffled pool of regular levels and, at bonus positions when
    // preserveBonusLevelsFrequency, from a shuffled pool of bonus levels; the pools admit levels
    // whose levelId >= skipFirstLevels and wrap when used up. Throws ArgumentOutOfRangeError
    // naming "index" when a position needs a pool that is empty.
    void GenerateRandomOrder();
};

}  // namespace pellimo
