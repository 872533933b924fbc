// ReadContent: read the assets, then refuse what the game could not play (a crash or an endless
// wait), each fault with the file and field it comes from.
#include "game/content/GameContent.h"

#include <set>

#include "game/content/ContentReader.h"

namespace pellimo {
namespace {

// Loads the whole content folder and decides whether the game can be played with it. ReadContent
// first lets ContentReader read the named configs, what they refer to, and then the JSON files in
// the levels, waves and coin_bonus folders; after that Checker goes over the typed assets for
// values that are well formed but unplayable. Both add to the same error list, so one run can show
// many faults, and the checks must come second because they look through the reader's caches and
// its earlier faults. LoadContent wraps this for callers that want either content or an exception.
constexpr const char* kLevelManagerFile = "LevelManagerConfig.json";
constexpr const char* kGiftConfigFile = "GiftConfig.json";
constexpr const char* kDefaultCoinBonusFile = "coin_bonus/DefaultCoinBonus.json";

// Holds the rules between fields and between files that a field-by-field read cannot see. It
// changes no asset and only appends to the two lists. LevelManager and FieldPlaces return early
// where later steps would rest on a value just refused.
class Checker {
  public:
    Checker(const ContentReader& reader, ContentErrors& errors, ContentErrors& warnings)
        : reader_(reader), errors_(errors), warnings_(warnings) {}

    // Takes the path relative to the content folder and shows it as the reader does, so both
    // sources of faults name a file the same way.
    void Fail(const std::string& rel, const std::string& field, const std::string& value,
              const std::string& message) {
        errors_.push_back({reader_.Shown(rel), field, value, message});
    }

    void LevelManager(const LevelManagerConfig& c) {
        const auto count = static_cast<int64_t>(c.levels.size());
        const std::string skip = std::to_string(c.skipFirstLevels);
        if (count == 0)
            Fail(kLevelManagerFile, "levels", "[]", "the game needs at least one level");
        // Stops here because ReplayPools and BakedOrder cast the value to size_t, where -1 would
        // become a huge index.
        if (c.skipFirstLevels < 0) {
            Fail(kLevelManagerFile, "skipFirstLevels", skip, "must not be negative");
            return;
        }
        // With 5 levels, skipping 5 is refused and skipping 4 leaves one level to replay.
        if (count > 0 && count <= c.skipFirstLevels) {
            Fail(kLevelManagerFile, "skipFirstLevels", skip,
                 "must be below the number of levels (" + std::to_string(count) +
                     "): no level would be left to replay after the list");
            return;
        }
        // Only a warning: levels[3] with levelId 7 is accepted, but the replay pools judge it by 7
        // and not by 3.
        for (size_t i = 0; i < c.levels.size(); ++i) {
            if (c.levels[i]->levelId == static_cast<int32_t>(i)) continue;
            warnings_.push_back({reader_.Shown(c.levels[i]->file), "levelId",
                                 std::to_string(c.levels[i]->levelId),
                                 "differs from the level's position " + std::to_string(i) + " in " +
                                     kLevelManagerFile + " levels (the replay pools read levelId)"});
        }
        if (c.bakedRandomLevels.empty()) {
            ReplayPools(c);
        } else {
            BakedOrder(c);
        }
    }

    // A baked replay order stands for GenerateRandomOrder's: one entry per position from
    // skipFirstLevels on, bonus levels exactly at the bonus positions (when their rhythm is
    // kept), and no level that skipFirstLevels keeps out of the replay.
    void BakedOrder(const LevelManagerConfig& c) {
        const size_t skip = static_cast<size_t>(c.skipFirstLevels);
        const size_t want = c.levels.size() - skip;
        // With 10 levels and a skip of 3 the list must hold 7 entries. A wrong length does not end
        // the check; the entries present are still examined.
        if (c.bakedRandomLevels.size() != want) {
            Fail(kLevelManagerFile, "bakedRandomLevels",
                 "[" + std::to_string(c.bakedRandomLevels.size()) + " entries]",
                 "must hold " + std::to_string(want) + " entries, one per level from position skipFirstLevels " +
                     std::to_string(skip) + " to the end of levels");
        }
        for (size_t j = 0; j < c.bakedRandomLevels.size(); ++j) {
            const auto& level = c.bakedRandomLevels[j];
            const std::string field = "bakedRandomLevels[" + std::to_string(j) + "]";
            const std::string value = "\"" + level->file + "\"";
            if (level->levelId < c.skipFirstLevels) {
                Fail(kLevelManagerFile, field, value,
                     "its levelId " + std::to_string(level->levelId) + " is below skipFirstLevels " +
                         std::to_string(skip) + ": the level never comes back in the replay order");
            }
            // Entry j stands at levels[skip + j], so with a skip of 3 entry 0 is compared with
            // levels[3]. Surplus entries have no such position and are passed over.
            if (!c.preserveBonusLevelsFrequency || skip + j >= c.levels.size()) continue;
            const auto& position = c.levels[skip + j];
            if (level->isBonus != position->isBonus) {
                Fail(kLevelManagerFile, field, value,
                     std::string(level->isBonus ? "a bonus level at a regular position"
                                                : "a regular level at a bonus position") +
                         " (levels[" + std::to_string(skip + j) + "] is " + position->file +
                         "): with preserveBonusLevelsFrequency the bonus levels keep their positions");
            }
        }
    }

    // Every position the replay order fills needs a level in its pool (the pools admit levels
    // by levelId, while the positions are counted in the list).
    void ReplayPools(const LevelManagerConfig& c) {
        bool regular = false;
        bool bonus = false;
        for (const auto& level : c.levels) {
            if (level->levelId < c.skipFirstLevels) continue;
            // Without preserveBonusLevelsFrequency a bonus level counts as regular too, so the
            // regular pool then admits every level whose levelId is high enough.
            regular = regular || !(level->isBonus && c.preserveBonusLevelsFrequency);
            bonus = bonus || level->isBonus;
        }
        // Positions count from list index skipFirstLevels while the pools go by levelId: with a
        // skip of 2, levels with ids 0, 1, 0, 1 leave positions 2 and 3 to fill but no level to
        // fill them.
        for (size_t i = static_cast<size_t>(c.skipFirstLevels); i < c.levels.size(); ++i) {
            const bool bonusPosition = c.levels[i]->isBonus && c.preserveBonusLevelsFrequency;
            if (bonusPosition ? bonus : regular) continue;
            Fail(kLevelManagerFile, "levels[" + std::to_string(i) + "]",
                 "\"" + c.levels[i]->file + "\"",
                 std::string("its replay needs a ") + (bonusPosition ? "bonus" : "regular") +
                     " level with levelId >= skipFirstLevels " + std::to_string(c.skipFirstLevels) +
                     ", and there is none: the replay pool is empty");
            // An empty pool fails every position that draws from it, so the first one is reported
            // and the rest left.
            return;
        }
    }

    void Gift(const GiftConfig& g) {
        if (g.levelsAmountToGetGift < 1) {
            Fail(kGiftConfigFile, "levelsAmountToGetGift", std::to_string(g.levelsAmountToGetGift),
                 "must be at least 1 (the gift progress wraps at this count)");
        }
        if (g.levelCoinsCollectedMultiplier < 0.0f) {
            Fail(kGiftConfigFile, "levelCoinsCollectedMultiplier",
                 Number(g.levelCoinsCollectedMultiplier), "must not be negative");
        }
        if (g.hourlyGiftTimeout < 0.0f) {
            Fail(kGiftConfigFile, "hourlyGiftTimeout", Number(g.hourlyGiftTimeout),
                 "must not be negative");
        }
    }

    void CoinBonus(const std::string& rel, const CoinBonusConfig& c) {
        if (c.minCoinBonus < 0) {
            Fail(rel, "minCoinBonus", std::to_string(c.minCoinBonus), "must not be negative");
        }
        // Equal limits pass. A minimum of 0 with a maximum of -1 is caught here, so a negative
        // maximum needs no test of its own.
        if (c.minCoinBonus > c.maxCoinBonus) {
            Fail(rel, "minCoinBonus", std::to_string(c.minCoinBonus),
                 "must not exceed maxCoinBonus " + std::to_string(c.maxCoinBonus));
        }
    }

    void Level(const pellimo::Level& level) {
        // Adds nothing when the waves field already has a fault of its own, which explains the
        // empty list.
        if (level.waves.empty() && !MissingWaves(level))
            Fail(level.file, "waves", "[]", "a level needs at least one wave");
        if (level.mainTime < 0.0f)
            Fail(level.file, "mainTime", Number(level.mainTime), "must not be negative");
        if (level.additionalTime < 0.0f) {
            Fail(level.file, "additionalTime", Number(level.additionalTime),
                 "must not be negative");
        }
        if (level.shouldHumansRunRandomly) {
            // Random runners never look for an exit: without one, or a target to deliver them
            // to, nobody ever leaves and the wave never ends.
            for (const auto& wave : level.waves) {
                // The pair is inserted only when the wave has neither, and insert reports true
                // just the first time, so a wave listed twice by a level gives one fault, while
                // two levels sharing it give one each.
                if (wave->exits.empty() && wave->targets.empty() &&
                    exitFaults_.insert(wave->file + "|" + level.file).second) {
                    Fail(wave->file, "targets", "[]",
                         "a wave needs an exit or a target: its level " +
                             reader_.Shown(level.file) +
                             " runs humans randomly, and with neither nobody ever leaves");
                }
            }
            // The stricter rule below is for levels without random running, where a target cannot
            // stand in for an exit.
            return;
        }
        for (const auto& wave : level.waves) {
            if (wave->exits.empty() && exitFaults_.insert(wave->file + "|" + level.file).second) {
                Fail(wave->file, "exits", "[]",
                     "a wave needs an exit: its level " + reader_.Shown(level.file) +
                         " sends humans to exits");
            }
        }
    }

    void Wave(const WaveTemplate& w) {
        // Counts only the list that isOptimised selects. An optimised wave with three entries in
        // `humans` and no groups therefore counts 0 and gets two faults: one for the unused list,
        // one for having no humans.
        const int32_t humans = w.HumanCount();
        if (w.isOptimised && !w.humans.empty()) {
            Fail(w.file, "humans", "[...]",
                 "an optimised wave takes its humans from humanParents only");
        }
        if (!w.isOptimised && !w.humanParents.empty()) {
            Fail(w.file, "humanParents", "[...]",
                 "only an optimised wave (isOptimised true) reads humanParents");
        }
        if (humans == 0)
            Fail(w.file, w.isOptimised ? "humanParents" : "humans", "[]",
                 "a wave needs at least one human");
        FieldPlaces(w);
        Boxes(w);
        // The upper limit is tested only when there are humans, since an empty wave already has
        // its fault. For 4 humans a count of 4 passes and 5 is refused.
        if (w.successCount <= 0) {
            Fail(w.file, "successCount", std::to_string(w.successCount),
                 "must be at least 1 (a wave that needs no catch is won before it starts)");
        } else if (humans > 0 && w.successCount > humans) {
            Fail(w.file, "successCount", std::to_string(w.successCount),
                 "is more than the wave's " + std::to_string(humans) +
                     " humans: the wave could never be won");
        }
    }

    // Obstacles and destroyer zones are boxes: an axis of zero or less cannot be built (the
    // level's wave never spawned, and the level waited for good).
    void Boxes(const WaveTemplate& w) {
        auto check = [&](const std::string& field, const engine::Vector3& size) {
            if (size.x > 0.0f && size.y > 0.0f && size.z > 0.0f) return;
            Fail(w.file, field, nlohmann::json({size.x, size.y, size.z}).dump(),
                 "every axis must be above 0");
        };
        for (size_t i = 0; i < w.obstacles.size(); ++i)
            check("obstacles[" + std::to_string(i) + "].size", w.obstacles[i].size);
        for (size_t i = 0; i < w.destroyerZones.size(); ++i)
            check("destroyerZones[" + std::to_string(i) + "].size", w.destroyerZones[i].size);
    }

    // Waypoints, exits and targets lie on the field: inside the wave's borders (edges count).
    // A wave without borders is played on the default ones, and checked against them.
    void FieldPlaces(const WaveTemplate& w) {
        // The corners hold z in their y, so the default field runs from -4 to 4 in x and from 0 to
        // 14 in z.
        const WaveBorders b = w.borders.value_or(WaveBorders{});
        const std::string where =
            w.borders ? "lies outside the field borders"
                      : "lies outside the field borders (the wave has none: the default " +
                            nlohmann::json({b.leftBottom.x, 0.0f, b.leftBottom.y}).dump() + " to " +
                            nlohmann::json({b.rightTop.x, 0.0f, b.rightTop.y}).dump() + ")";
        // A flat or reversed rectangle would make almost every point count as outside, so the
        // borders get one fault and the points are not tested.
        if (b.leftBottom.x >= b.rightTop.x || b.leftBottom.y >= b.rightTop.y) {
            Fail(w.file, "borders", "[...]", "leftBottom must be below rightTop in x and z");
            return;
        }
        // Height is ignored. The comparisons are strict, so on the default field z = 14 is inside
        // and z = 14.5 is outside.
        auto outside = [&](const engine::Vector3& p) {
            return p.x < b.leftBottom.x || p.x > b.rightTop.x || p.z < b.leftBottom.y ||
                   p.z > b.rightTop.y;
        };
        auto check = [&](const std::string& field, const engine::Vector3& p) {
            if (!outside(p)) return;
            Fail(w.file, field, nlohmann::json({p.x, p.y, p.z}).dump(), where);
        };
        for (size_t i = 0; i < w.exits.size(); ++i)
            check("exits[" + std::to_string(i) + "].position", w.exits[i].position);
        for (size_t i = 0; i < w.targets.size(); ++i)
            check("targets[" + std::to_string(i) + "].position", w.targets[i].position);
        for (size_t i = 0; i < w.humans.size(); ++i)
            check("humans[" + std::to_string(i) + "].position", w.humans[i].position);
        for (size_t g = 0; g < w.humanParents.size(); ++g) {
            const auto& positions = w.humanParents[g].positions;
            for (size_t j = 0; j < positions.size(); ++j) {
                check("humanParents[" + std::to_string(g) + "].positions[" + std::to_string(j) + "]",
                      positions[j]);
            }
        }
        for (size_t i = 0; i < w.humans.size(); ++i) {
            const auto& path = w.humans[i].patrolPath;
            for (size_t j = 0; j < path.size(); ++j) {
                check("humans[" + std::to_string(i) + "].patrolPath[" + std::to_string(j) + "]",
                      path[j]);
            }
        }
        // Only the route is tested: an obstacle's own position, like a destroyer zone, may lie
        // beyond the borders.
        for (size_t i = 0; i < w.obstacles.size(); ++i) {
            const auto& path = w.obstacles[i].path;
            for (size_t j = 0; j < path.size(); ++j) {
                check("obstacles[" + std::to_string(i) + "].path[" + std::to_string(j) + "]",
                      path[j]);
            }
        }
    }

  private:
    // A level whose wave list named only broken files already has its errors.
    bool MissingWaves(const pellimo::Level& level) const {
        const std::string shown = reader_.Shown(level.file);
        // Searches the shared list, which the reader has already filled. rfind with position 0
        // matches only at the start, so both "waves" and "waves[2]" count.
        for (const ContentError& e : errors_) {
            if (e.file == shown && e.field.rfind("waves", 0) == 0) return true;
        }
        return false;
    }
    static std::string Number(float v) { return nlohmann::json(v).dump(); }

    const ContentReader& reader_;
    ContentErrors& errors_;
    ContentErrors& warnings_;
    // Wave and level pairs already faulted for lacking a way out, as "wave|level".
    std::set<std::string> exitFaults_;
};

}  // namespace

ContentReport ReadContent(const std::filesystem::path& dir, engine::FileSystem& fs) {
    ContentReport report;
    if (fs.Kind(dir) != engine::FileKind::FOLDER) {
        report.errors.push_back({dir.generic_string(), "", "", "content folder not found"});
        return report;
    }
    if (fs.List(dir).empty()) {
        report.errors.push_back({dir.generic_string(), "", "", "content folder is empty"});
        return report;
    }
    ContentReader reader(dir, report.errors, fs);
    report.content.levelManager = reader.ReadLevelManager(kLevelManagerFile);
    report.content.giftConfig = reader.ReadGiftConfig(kGiftConfigFile);
    report.content.defaultCoinBonus = reader.ReadCoinBonus(kDefaultCoinBonusFile);
    // Also reads files that no config refers to; those already read come from the caches, and
    // unreadable ones are not reported twice.
    reader.ReadFolder("levels", [&](const std::string& rel) { reader.ReadLevel(rel); });
    reader.ReadFolder("waves", [&](const std::string& rel) { reader.ReadWave(rel); });
    reader.ReadFolder("coin_bonus", [&](const std::string& rel) { reader.ReadCoinBonus(rel); });
    report.filesRead = reader.FilesRead();

    Checker check(reader, report.errors, report.warnings);
    // Null means the file could not be read, which the reader has already recorded.
    if (report.content.levelManager) check.LevelManager(*report.content.levelManager);
    if (report.content.giftConfig) check.Gift(*report.content.giftConfig);
    // Going through the caches rather than the level lists checks a shared file once, in path
    // order, and includes files no level uses.
    for (const auto& [rel, bonus] : reader.CoinBonuses()) check.CoinBonus(rel, *bonus);
    for (const auto& [rel, level] : reader.Levels()) check.Level(*level);
    for (const auto& [rel, wave] : reader.Waves()) check.Wave(*wave);
    return report;
}

GameContent LoadContent(const std::filesystem::path& dir, engine::FileSystem& fs) {
    ContentReport report = ReadContent(dir, fs);
    // The exception carries the errors only; warnings are dropped here, and on success too.
    if (!report.ok()) throw ContentLoadError(std::move(report.errors));
    // A member is not moved on return by itself; without std::move the content would be copied.
    return std::move(report.content);
}

}  // namespace pellimo
