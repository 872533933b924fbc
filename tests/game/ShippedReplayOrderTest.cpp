// The shipped replay order (the levels past the authored list) is baked into the content, the
// game's own shuffle from kReplayOrderSeed, so every player gets the same one; past the list a
// bonus level still comes every fifth level, also across the seam where the order wraps.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/content/GameContent.h"

namespace pellimo {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(PELLIMO_SOURCE_DIR) / "content";

std::vector<std::string> Files(const std::vector<std::shared_ptr<const Level>>& levels) {
    std::vector<std::string> out;
    for (const auto& l : levels) out.push_back(l->file);
    return out;
}

TEST(ShippedReplayOrder, IsTheBakedShuffleOfTheFixedSeed) {
    GameContent content = LoadContent(kShipped);
    LevelManagerConfig& levels = *content.levelManager;
    const std::vector<std::string> baked = Files(levels.bakedRandomLevels);
    ASSERT_EQ(baked.size(), levels.levels.size() - static_cast<size_t>(levels.skipFirstLevels));
    engine::Random::InitState(kReplayOrderSeed);
    levels.GenerateRandomOrder();
    EXPECT_EQ(Files(levels.bakedRandomLevels), baked) << "run tools' pellimo_bake_replay_order on content/";
}

TEST(ShippedReplayOrder, BonusLevelsKeepTheirRhythmPastTheList) {
    GameContent content = LoadContent(kShipped);
    LevelManagerConfig& levels = *content.levelManager;
    int period = 0;  // the authored rhythm: the first bonus level's number
    for (size_t i = 0; i < levels.levels.size() && !period; ++i)
        if (levels.levels[i]->isBonus) { period = static_cast<int>(i) + 1; }
    ASSERT_GT(period, 1);
    const int count = static_cast<int>(levels.levels.size());
    for (int index = 0; index < count + 3 * static_cast<int>(levels.bakedRandomLevels.size()); ++index) {
        const Level& level = levels.getLevel(index);
        EXPECT_EQ(level.isBonus, (index + 1) % period == 0) << "level " << index + 1 << " (" << level.file << ")";
        if (index >= count) {
            EXPECT_GE(level.levelId, levels.skipFirstLevels) << "level " << index + 1;
        }
    }
}

}  // namespace
}  // namespace pellimo
