// The level list: first play, the replay order and its pools, and the faults.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "game/LevelManagerConfig.h"

namespace pellimo {
namespace {

// `count` levels whose levelId is their position; positions in `bonus` are bonus levels.
LevelManagerConfig MakeList(int count, std::vector<int> bonus = {}, int skip = 0) {
    LevelManagerConfig config;
    for (int i = 0; i < count; ++i) {
        auto level = std::make_shared<Level>();
        level->levelId = i;
        level->isBonus = std::find(bonus.begin(), bonus.end(), i) != bonus.end();
        config.levels.push_back(level);
    }
    config.skipFirstLevels = skip;
    return config;
}

TEST(LevelList, IndicesInsideTheListPlayTheListAndPastItTheReplayByPlainRemainder) {
    engine::Random::InitState(3);
    LevelManagerConfig config = MakeList(50, {}, 10);
    EXPECT_EQ(&config.getLevel(0), config.levels[0].get());
    EXPECT_EQ(&config.getLevel(49), config.levels[49].get());
    EXPECT_TRUE(config.bakedRandomLevels.empty()) << "no shuffle before it is needed";
    const Level& at50 = config.getLevel(50);
    ASSERT_EQ(config.bakedRandomLevels.size(), 40u);
    EXPECT_EQ(&at50, config.bakedRandomLevels[10].get());
    EXPECT_EQ(&config.getLevel(89), config.bakedRandomLevels[9].get());
    EXPECT_EQ(&config.getLevel(90), config.bakedRandomLevels[10].get());
    EXPECT_EQ(&config.getLevel(2147483646), config.bakedRandomLevels[2147483646 % 40].get());
    // Every replayed level is one of the 40 past the skipped ones, each once.
    std::map<int, int> seen;
    for (const auto& level : config.bakedRandomLevels) ++seen[level->levelId];
    EXPECT_EQ(seen.size(), 40u);
    EXPECT_GE(seen.begin()->first, 10);
    // The order stays fixed once made.
    auto order = config.bakedRandomLevels;
    config.getLevel(123);
    EXPECT_EQ(config.bakedRandomLevels, order);
}

TEST(LevelList, ABakedReplayOrderIsUsedAsItIs) {
    LevelManagerConfig config = MakeList(3);
    config.bakedRandomLevels = {config.levels[2], config.levels[1]};
    EXPECT_EQ(&config.getLevel(3), config.levels[1].get());  // 3 mod 2
    EXPECT_EQ(&config.getLevel(4), config.levels[2].get());
    EXPECT_EQ(config.bakedRandomLevels.size(), 2u);
}

TEST(LevelList, ReplayKeepsBonusPositionsWhenAskedAndWrapsSmallPools) {
    engine::Random::InitState(11);
    // Positions 2..9 replayed; bonus at 3, 6 and 9; only level 6 and 9 may come back as bonus
    // levels since bonus level 1 lies below skipFirstLevels.
    LevelManagerConfig config = MakeList(10, {1, 3, 6, 9}, 2);
    config.GenerateRandomOrder();
    ASSERT_EQ(config.bakedRandomLevels.size(), 8u);
    std::map<int, int> bonusUses;
    for (size_t j = 0; j < 8; ++j) {
        const Level& level = *config.bakedRandomLevels[j];
        EXPECT_EQ(level.isBonus, config.levels[2 + j]->isBonus) << "entry " << j;
        EXPECT_GE(level.levelId, 2);
        if (level.isBonus) ++bonusUses[level.levelId];
    }
    // Three bonus positions from a pool of levels 3, 6, 9: each once.
    EXPECT_EQ(bonusUses, (std::map<int, int>{{3, 1}, {6, 1}, {9, 1}}));

    // Positions 3..6 replayed from a pool of two: only the last two levels have an id >= 3.
    LevelManagerConfig small = MakeList(7, {}, 3);
    for (size_t i = 0; i < 7; ++i)
        std::const_pointer_cast<Level>(small.levels[i])->levelId = i < 5 ? 0 : 5;
    small.GenerateRandomOrder();
    ASSERT_EQ(small.bakedRandomLevels.size(), 4u);
    EXPECT_EQ(small.bakedRandomLevels[0], small.bakedRandomLevels[2])
        << "the pool wraps in its shuffled order";
    EXPECT_EQ(small.bakedRandomLevels[1], small.bakedRandomLevels[3]);
    EXPECT_NE(small.bakedRandomLevels[0], small.bakedRandomLevels[1]);
}

TEST(LevelList, WithoutPreservedPositionsBonusLevelsMixWithTheRest) {
    engine::Random::InitState(5);
    LevelManagerConfig config = MakeList(6, {2, 4}, 0);
    config.preserveBonusLevelsFrequency = false;
    config.GenerateRandomOrder();
    std::map<int, int> seen;
    for (const auto& level : config.bakedRandomLevels) ++seen[level->levelId];
    EXPECT_EQ(seen.size(), 6u)
        << "skipFirstLevels 0 replays the whole list, bonus levels as ordinary entries";
}

TEST(LevelList, Faults) {
    LevelManagerConfig config = MakeList(3, {2}, 0);
    EXPECT_THROW(
        {
            try {
                config.getLevel(-1);
            } catch (const engine::ArgumentOutOfRangeError& e) {
                EXPECT_EQ(e.ParamName(), "index");
                throw;
            }
        },
        engine::ArgumentOutOfRangeError);
    // A bonus position to replay with no bonus level admitted to the pool.
    LevelManagerConfig noBonus = MakeList(4, {3}, 0);
    std::const_pointer_cast<Level>(noBonus.levels[3])->levelId = -1;
    EXPECT_THROW(noBonus.GenerateRandomOrder(), engine::ArgumentOutOfRangeError);
    // No regular level admitted.
    LevelManagerConfig noRegular = MakeList(2, {}, 1);
    std::const_pointer_cast<Level>(noRegular.levels[1])->levelId = 0;
    EXPECT_THROW(noRegular.getLevel(5), engine::ArgumentOutOfRangeError);
    // Nothing past skipFirstLevels to replay.
    LevelManagerConfig allSkipped = MakeList(2, {}, 2);
    EXPECT_NO_THROW(allSkipped.getLevel(1));
    EXPECT_THROW(allSkipped.getLevel(2), engine::InvalidOperationError);
}

}  // namespace
}  // namespace pellimo
