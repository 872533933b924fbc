// Reading content files: parse, check each field by type, follow references once per file.
#include "game/content/ContentReader.h"


#include "engine/platform/JsonText.h"

namespace pellimo {
namespace {

using Need = JsonFields::Need;
// Turns JSON files into typed assets and records problems in the shared error list instead of
// stopping at the first. Each reader parses a file, reads its fields through JsonFields and passes
// file references through Reference, which checks them before they are followed. Levels lead to
// waves and coin bonuses, and these three are cached by relative path, so a file shared by several
// levels is parsed once and is the same object everywhere. A file that cannot be parsed gives
// null; one with faulty fields still gives an object, so reading goes on and further faults come
// out in the same pass.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;  // no content file comes near this

std::string Message(const nlohmann::json::exception& e) {
    std::string text = e.what();
    // "[json.exception.parse_error.101] parse error at line 2, ..." -> "parse error at line 2, ..."
    if (size_t close = text.find("] ");
        text.rfind("[json.", 0) == 0 && close != std::string::npos) {
        text = text.substr(close + 2);
    }
    return text;
}

}  // namespace

std::string ContentReader::Shown(const std::string& rel) const {
    return (dir_ / rel).generic_string();
}

std::unique_ptr<nlohmann::json> ContentReader::Parse(const std::string& rel) {
    // The fault was recorded at the first attempt; later requests get null without repeating it.
    if (unreadable_.count(rel)) return nullptr;
    const std::filesystem::path path = dir_ / rel;
    auto fail = [&](const std::string& message) {
        unreadable_[rel] = true;
        errors_.push_back({Shown(rel), "", "", message});
        return nullptr;
    };
    std::uintmax_t size = 0;
    if (fs_.Kind(path) != engine::FileKind::REGULAR || fs_.Size(path, size) != 0)
        return fail("file not found");
    if (size > kMaxFileBytes) return fail("file is too large for a content file");
    std::string text;
    if (int error = fs_.ReadFile(path, text)) return fail("file cannot be read: " + engine::ErrorReason(error));
    // Counts files whose bytes were read, even if the JSON then turns out broken.
    ++filesRead_;
    // Comes before the parse so that too deep a document never reaches the parser.
    if (engine::IsJsonNestedDeeperThan(text)) return fail("not valid JSON: " + engine::TooDeepReason());
    try {
        return std::make_unique<nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception& e) {
        return fail("not valid JSON: " + Message(e));
    }
}

// Yields a normalised path or, after recording a fault, an empty string, which ReadLevel and
// ReadLevelList take as "do not follow". Only the file's existence is checked here, not its
// contents.
std::string ContentReader::Reference(JsonFields& where, const std::string& field,
                                     const nlohmann::json& value, bool jsonAsset) {
    // The type test must come first, since get<std::string>() throws on any other JSON type.
    if (!value.is_string() || value.get<std::string>().empty()) {
        where.Fail(field, &value, "expected the path of a file in the content folder");
        return {};
    }
    const std::string rel = value.get<std::string>();
    const std::filesystem::path p(rel);
    bool escapes = p.is_absolute() || rel.find('\\') != std::string::npos;
    // ".." is refused as a whole part, even where the path would come back inside:
    // "waves/../waves/A.json" fails.
    for (const auto& part : p) escapes = escapes || part == "..";
    if (escapes) {
        where.Fail(field, &value, "must be a path inside the content folder, without '..'");
        return {};
    }
    if (jsonAsset && p.extension() != ".json") {
        where.Fail(field, &value, "must name a .json asset file");
        return {};
    }
    if (fs_.Kind(dir_ / p) != engine::FileKind::REGULAR) {
        where.Fail(field, &value, "names a file that does not exist");
        return {};
    }
    // Gives one spelling per file for the caches: "waves/./A.json" becomes "waves/A.json", the
    // form ReadFolder builds, so the two share one entry.
    return p.lexically_normal().generic_string();
}

void ContentReader::ReadPoints(JsonFields& where, const char* name,
                               std::vector<engine::Vector3>& out) {
    const nlohmann::json* points = where.Array(name);
    if (!points) return;
    for (size_t j = 0; j < points->size(); ++j) {
        engine::Vector3 p{0.0f};
        const std::string field = where.PathOf(std::string(name) + "[" + std::to_string(j) + "]");
        // A point that ReadVector3 rejects is left out, so `out` can be shorter than the array.
        if (ReadVector3((*points)[j], where, field, p)) out.push_back(p);
    }
}

void ContentReader::ReadExits(JsonFields& f, const char* name, std::vector<WaveExit>& out) {
    const nlohmann::json* exits = f.Array(name);
    if (!exits) return;
    for (size_t i = 0; i < exits->size(); ++i) {
        JsonFields e((*exits)[i], f.File(), std::string(name) + "[" + std::to_string(i) + "]",
                     errors_);
        WaveExit exit;
        e.Vector3("position", exit.position, Need::REQUIRED);
        if (const nlohmann::json* v = e.Value("config")) exit.config = Reference(e, e.PathOf("config"), *v, true);
        e.Finish();
        // Kept even with faults, so index i here is still entry i of the file, as the checker's
        // "exits[i]" messages need.
        out.push_back(exit);
    }
}

// Builds a wave from one file; config references are only checked and stored as paths, never
// opened here. Absent optional fields keep WaveTemplate's defaults, such as a successCount of 1.
std::shared_ptr<const WaveTemplate> ContentReader::ReadWave(const std::string& rel) {
    if (auto it = waves_.find(rel); it != waves_.end()) return it->second;
    auto json = Parse(rel);
    if (!json) return nullptr;
    auto wave = std::make_shared<WaveTemplate>();
    wave->file = rel;
    JsonFields f(*json, Shown(rel), "", errors_);
    f.Int("successCount", wave->successCount);
    f.Bool("isOptimised", wave->isOptimised);
    if (const nlohmann::json* humans = f.Array("humans")) {
        for (size_t i = 0; i < humans->size(); ++i) {
            const std::string path = "humans[" + std::to_string(i) + "]";
            // The prefix makes a fault inside read as "humans[2].position" rather than "position".
            JsonFields h((*humans)[i], f.File(), path, errors_);
            WaveHumanPlacement placement;
            h.Vector3("position", placement.position, Need::REQUIRED);
            h.Bool("isGold", placement.isGold);
            ReadPoints(h, "patrolPath", placement.patrolPath);
            h.Finish();
            wave->humans.push_back(placement);
        }
    }
    if (const nlohmann::json* parents = f.Array("humanParents")) {
        for (size_t i = 0; i < parents->size(); ++i) {
            const std::string path = "humanParents[" + std::to_string(i) + "]";
            JsonFields g((*parents)[i], f.File(), path, errors_);
            WaveHumanParent parent;
            g.Text("name", parent.name, Need::REQUIRED);
            if (const nlohmann::json* positions = g.Array("positions", Need::REQUIRED)) {
                for (size_t j = 0; j < positions->size(); ++j) {
                    engine::Vector3 p{0.0f};
                    if (ReadVector3((*positions)[j], g,
                                    g.PathOf("positions[" + std::to_string(j) + "]"), p)) {
                        parent.positions.push_back(p);
                    }
                }
            }
            g.Finish();
            wave->humanParents.push_back(std::move(parent));
        }
    }
    ReadExits(f, "exits", wave->exits);
    ReadExits(f, "targets", wave->targets);
    if (const nlohmann::json* obstacles = f.Array("obstacles")) {
        for (size_t i = 0; i < obstacles->size(); ++i) {
            JsonFields o((*obstacles)[i], f.File(), "obstacles[" + std::to_string(i) + "]",
                         errors_);
            WaveObstacle obstacle;
            // A refused reference leaves config empty, and the obstacle is still added below.
            if (const nlohmann::json* v = o.Value("config", Need::REQUIRED))
                obstacle.config = Reference(o, o.PathOf("config"), *v, true);
            o.Vector3("position", obstacle.position, Need::REQUIRED);
            o.Vector3("size", obstacle.size);
            o.Float("yaw", obstacle.yaw);
            ReadPoints(o, "path", obstacle.path);
            o.Finish();
            wave->obstacles.push_back(std::move(obstacle));
        }
    }
    if (const nlohmann::json* zones = f.Array("destroyerZones")) {
        for (size_t i = 0; i < zones->size(); ++i) {
            JsonFields z((*zones)[i], f.File(), "destroyerZones[" + std::to_string(i) + "]",
                         errors_);
            WaveDestroyerZone zone;
            z.Vector3("center", zone.center, Need::REQUIRED);
            z.Vector3("size", zone.size, Need::REQUIRED);
            z.Finish();
            wave->destroyerZones.push_back(zone);
        }
    }
    if (const nlohmann::json* b = f.Value("borders")) {
        JsonFields bf(*b, f.File(), "borders", errors_);
        WaveBorders borders;
        // The file gives corners as [x, y, z], but WaveBorders keeps only x and z, with z in the
        // Vector2's y: [4, 0, 14] becomes {4, 14}. The y read here is dropped. Starting from the
        // defaults keeps the usual corner when a value is faulty.
        engine::Vector3 low{borders.leftBottom.x, 0.0f, borders.leftBottom.y};
        engine::Vector3 high{borders.rightTop.x, 0.0f, borders.rightTop.y};
        bf.Vector3("leftBottom", low, Need::REQUIRED);
        bf.Vector3("rightTop", high, Need::REQUIRED);
        bf.Finish();
        borders.leftBottom = {low.x, low.z};
        borders.rightTop = {high.x, high.z};
        // Set only when the file has borders; otherwise the optional stays empty and the checker
        // uses the default rectangle.
        wave->borders = borders;
    }
    f.Finish();
    // Cached even after field faults, so a second level naming this wave neither parses it nor
    // reports its faults again.
    waves_[rel] = wave;
    return wave;
}

std::shared_ptr<const CoinBonusConfig> ContentReader::ReadCoinBonus(const std::string& rel) {
    if (auto it = coinBonuses_.find(rel); it != coinBonuses_.end()) return it->second;
    auto json = Parse(rel);
    if (!json) return nullptr;
    auto config = std::make_shared<CoinBonusConfig>();
    JsonFields f(*json, Shown(rel), "", errors_);
    f.Int("minCoinBonus", config->minCoinBonus, Need::REQUIRED);
    f.Int("maxCoinBonus", config->maxCoinBonus, Need::REQUIRED);
    f.Finish();
    coinBonuses_[rel] = config;
    return config;
}

// Reads a level and, before returning, each wave and the coin bonus it names. Nothing read from a
// wave or bonus leads back to a level, so the recursion ends after one step.
std::shared_ptr<const Level> ContentReader::ReadLevel(const std::string& rel) {
    if (auto it = levels_.find(rel); it != levels_.end()) return it->second;
    auto json = Parse(rel);
    if (!json) return nullptr;
    auto level = std::make_shared<Level>();
    level->file = rel;
    JsonFields f(*json, Shown(rel), "", errors_);
    f.Int("levelId", level->levelId, Need::REQUIRED);
    if (const nlohmann::json* waves = f.Array("waves", Need::REQUIRED)) {
        for (size_t i = 0; i < waves->size(); ++i) {
            // This field name matters beyond the message: the checker's MissingWaves looks for
            // faults starting with "waves".
            std::string waveRel =
                Reference(f, "waves[" + std::to_string(i) + "]", (*waves)[i], true);
            if (waveRel.empty()) continue;
            // Unreadable waves are left out, so the list holds no null pointers and the checker
            // can dereference every entry.
            if (auto wave = ReadWave(waveRel)) level->waves.push_back(wave);
        }
    }
    f.Bool("shouldHumansRunRandomly", level->shouldHumansRunRandomly);
    // An explicit null means the same as leaving the field out; without this test Reference would
    // fault it as not being a text.
    if (const nlohmann::json* v = f.Value("coinsBonus"); v && !v->is_null()) {
        std::string bonusRel = Reference(f, "coinsBonus", *v, true);
        if (!bonusRel.empty()) level->coinsBonus = ReadCoinBonus(bonusRel);
    }
    f.Bool("shouldShowTutorialHand", level->shouldShowTutorialHand);
    f.Bool("isBonus", level->isBonus);
    f.Float("mainTime", level->mainTime);
    f.Float("additionalTime", level->additionalTime);
    f.Int("maxAdsWatchTimes", level->maxAdsWatchTimes);
    if (const nlohmann::json* v = f.Value("extraLadlePositionConfig"); v && !v->is_null()) {
        level->extraLadlePositionConfig = Reference(f, "extraLadlePositionConfig", *v, true);
    }
    if (const nlohmann::json* v = f.Value("backgroundTexture"); v && !v->is_null()) {
        level->backgroundTexture = Reference(f, "backgroundTexture", *v, false);
    }
    f.Finish();
    levels_[rel] = level;
    return level;
}

void ContentReader::ReadLevelList(JsonFields& f, const char* name, Need need,
                                  std::vector<std::shared_ptr<const Level>>& out) {
    const nlohmann::json* list = f.Array(name, need);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        std::string rel =
            Reference(f, std::string(name) + "[" + std::to_string(i) + "]", (*list)[i], true);
        if (rel.empty()) continue;
        // A level named twice appears twice in `out`, both times as the same cached object.
        if (auto level = ReadLevel(rel)) out.push_back(level);
    }
}

// Not cached, unlike levels and waves: a second call would parse the file again and repeat its
// field faults.
std::shared_ptr<LevelManagerConfig> ContentReader::ReadLevelManager(const std::string& rel) {
    auto json = Parse(rel);
    if (!json) return nullptr;
    auto config = std::make_shared<LevelManagerConfig>();
    JsonFields f(*json, Shown(rel), "", errors_);
    f.Float("delayBeforeLaunchNewWave", config->delayBeforeLaunchNewWave);
    ReadLevelList(f, "levels", Need::REQUIRED, config->levels);
    // Optional: an empty list makes the checker test the replay pools instead. Levels already
    // named in `levels` come from the cache.
    ReadLevelList(f, "bakedRandomLevels", Need::OPTIONAL, config->bakedRandomLevels);
    f.Int("skipFirstLevels", config->skipFirstLevels);
    f.Bool("preserveBonusLevelsFrequency", config->preserveBonusLevelsFrequency);
    f.Finish();
    return config;
}

// Follows no references and is not cached, so each call parses the file.
std::shared_ptr<const GiftConfig> ContentReader::ReadGiftConfig(const std::string& rel) {
    auto json = Parse(rel);
    if (!json) return nullptr;
    auto config = std::make_shared<GiftConfig>();
    JsonFields f(*json, Shown(rel), "", errors_);
    f.Int("levelsAmountToGetGift", config->levelsAmountToGetGift);
    f.Float("levelCoinsCollectedMultiplier", config->levelCoinsCollectedMultiplier);
    f.Bool("shouldUseLevelBonus", config->shouldUseLevelBonus);
    f.Float("hourlyGiftTimeout", config->hourlyGiftTimeout);
    f.Int("sevenDaysCoinsGiftAmount", config->sevenDaysCoinsGiftAmount);
    f.Finish();
    return config;
}

}  // namespace pellimo
