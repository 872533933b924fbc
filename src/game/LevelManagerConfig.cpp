// Level lookup and the replay order.
#include "game/LevelManagerConfig.h"

#include <algorithm>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"

namespace pellimo {
namespace {

using LevelList = std::vector<std::shared_ptr<const Level>>;

// A random shuffle by sorting on one uniform key per level, as the designers' tools do it, so
// a seed gives the same order everywhere.
void ShuffleByKeys(LevelList& pool) {
    // Keys are drawn once per level in pool order before sorting, so the number of random draws
    // depends only on the pool's size.
    std::vector<std::pair<float, std::shared_ptr<const Level>>> keyed;
    keyed.reserve(pool.size());
    for (auto& level : pool) keyed.emplace_back(engine::Random::Value(), level);
    // Only the keys are compared; levels with equal keys keep their pool order, so ties can't make
    // the result vary.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < pool.size(); ++i) pool[i] = keyed[i].second;
}

const std::shared_ptr<const Level>& NextFromPool(const LevelList& pool, size_t& cursor,
                                                 int32_t position) {
    if (pool.empty()) {
        throw engine::ArgumentOutOfRangeError("index", "No level can be replayed at position " +
                                                           std::to_string(position) +
                                                           ": its pool is empty");
    }
    // Wrapping lets a short pool serve more positions: two levels over five positions give 0, 1,
    // 0, 1, 0.
    if (cursor >= pool.size()) cursor = 0;
    return pool[cursor++];
}

}  // namespace

const Level& LevelManagerConfig::getLevel(int32_t index) {
    if (index < 0) {
        throw engine::ArgumentOutOfRangeError(
            "index", "A level index cannot be negative: " + std::to_string(index));
    }
    if (static_cast<size_t>(index) < levels.size()) return *levels[static_cast<size_t>(index)];
    if (bakedRandomLevels.empty()) GenerateRandomOrder();
    // Still empty when skipFirstLevels reaches the level count; the modulo below would then divide
    // by zero.
    if (bakedRandomLevels.empty()) {
        throw engine::InvalidOperationError("No level to replay: " + std::to_string(levels.size()) +
                                            " levels and skipFirstLevels " +
                                            std::to_string(skipFirstLevels));
    }
    // The whole index is reduced, not its distance past the list: with 10 levels and 3 skipped,
    // index 10 gives entry 10 % 7 = 3, not entry 0.
    return *bakedRandomLevels[static_cast<size_t>(index) % bakedRandomLevels.size()];
}

void LevelManagerConfig::GenerateRandomOrder() {
    // Cleared first, so if a pool turns out empty and throws, no stale order remains and the next
    // replay lookup generates again.
    bakedRandomLevels = {};
    LevelList regular;
    LevelList bonus;
    for (const auto& level : levels) {
        // Filters by levelId, whereas the loop below skips by list position.
        if (level->levelId < skipFirstLevels) continue;
        // Without preserveBonusLevelsFrequency, bonus levels join the regular pool, and the bonus
        // pool is shuffled but not drawn from.
        if (!(level->isBonus && preserveBonusLevelsFrequency)) regular.push_back(level);
        if (level->isBonus) bonus.push_back(level);
    }
    // Both shuffles share one random sequence, so swapping them would change the order a seed
    // yields.
    ShuffleByKeys(regular);
    ShuffleByKeys(bonus);
    size_t regularCursor = 0;
    size_t bonusCursor = 0;
    const auto count = static_cast<int32_t>(levels.size());
    LevelList order;
    for (int32_t i = std::max(skipFirstLevels, 0); i < count; ++i) {
        const bool bonusPosition =
            levels[static_cast<size_t>(i)]->isBonus && preserveBonusLevelsFrequency;
        order.push_back(bonusPosition ? NextFromPool(bonus, bonusCursor, i)
                                      : NextFromPool(regular, regularCursor, i));
    }
    bakedRandomLevels = std::move(order);
}

}  // namespace pellimo
