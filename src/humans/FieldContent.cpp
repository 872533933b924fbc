// Reading the humans' assets with the game's field reader, and refusing values that break play.
#include "humans/FieldContent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include <fstream>
#include <sstream>

#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/platform/JsonText.h"
#include "engine/core/ColorDifference.h"
#include "engine/render/PngFile.h"
#include "game/content/JsonFields.h"

namespace pellimo {
namespace {

using Need = JsonFields::Need;

// Joins with generic_string so that messages show forward slashes on every platform.
std::string Shown(const std::filesystem::path& dir, const std::string& rel) {
    return (dir / rel).generic_string();
}

// Returns null after adding exactly one error, so a reader that gets null simply returns null
// itself and adds nothing more. The file counts as missing whenever it can't be opened.
std::unique_ptr<nlohmann::json> Parse(const std::filesystem::path& dir, const std::string& rel,
                                      ContentErrors& errors) {
    std::ifstream in(dir / rel, std::ios::binary);
    if (!in) {
        errors.push_back({Shown(dir, rel), "", "", "missing (the humans need this asset)"});
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The nesting is measured on the raw text before the parse, so a file that is too deep gets
    // its own reason and is never built into a tree.
    if (engine::IsJsonNestedDeeperThan(text.str())) {
        errors.push_back({Shown(dir, rel), "", "", "not valid JSON: " + engine::TooDeepReason()});
        return nullptr;
    }
    // A syntax error becomes an entry in the list instead of leaving this function, so the
    // remaining assets are still read and their faults reported in the same run.
    try {
        return std::make_unique<nlohmann::json>(nlohmann::json::parse(text.str()));
    } catch (const nlohmann::json::exception& e) {
        errors.push_back({Shown(dir, rel), "", "", std::string("not valid JSON: ") + e.what()});
        return nullptr;
    }
}

// The test is written as "above 0, then fine", so NaN, which fails every comparison, is refused
// along with 0 and negative numbers.
void Positive(JsonFields& f, const char* name, float value) {
    if (value > 0.0f) return;
    nlohmann::json v = value;
    f.Fail(f.PathOf(name), &v, "must be above 0");
}

// Lets 0 through, unlike Positive; NaN fails the comparison and is refused here too.
void NotNegative(JsonFields& f, const char* name, float value) {
    if (value >= 0.0f) return;
    nlohmann::json v = value;
    f.Fail(f.PathOf(name), &v, "must not be negative");
}

// Leaves `out` as it was when there is no array to read or its length is not 4. Components are
// written one at a time, so a bad third one leaves the first two already replaced; the fault is
// then in the error list.
void Color(JsonFields& f, const char* name, engine::Vector4& out) {
    const nlohmann::json* v = f.Array(name);
    if (!v) return;
    if (v->size() != 4) {
        f.Fail(f.PathOf(name), v, "expected [r, g, b, a] of numbers from 0 to 1");
        return;
    }
    for (int i = 0; i < 4; ++i) {
        float c = 0.0f;
        if (!ReadFloat((*v)[static_cast<size_t>(i)], f, f.PathOf(name), c)) return;
        out[i] = c;
    }
}

// Null means only that the file could not be opened or parsed. A config with a refused value is
// still returned, so a caller has to look at `errors`, not just at the pointer, before using it.
std::shared_ptr<const HumanConfig> ReadHuman(const std::filesystem::path& dir,
                                             const std::string& rel, ContentErrors& errors) {
    auto json = Parse(dir, rel, errors);
    if (!json) return nullptr;
    auto c = std::make_shared<HumanConfig>();
    c->file = rel;
    JsonFields f(*json, Shown(dir, rel), "", errors);
    f.Float("speed", c->speed, Need::REQUIRED);
    // The text starts as "POINT", so when nothing replaces it neither branch below runs and the
    // struct's own initial currency stays. The match is exact: "coin" is reported as a fault.
    std::string currency = "POINT";
    f.Text("currency", currency);
    if (currency == "COIN") {
        c->currency = Currency::COIN;
    } else if (currency != "POINT") {
        nlohmann::json v = currency;
        f.Fail("currency", &v, "expected \"POINT\" or \"COIN\"");
    }
    f.Float("drag", c->drag);
    f.Float("velocityThresholdToStartRun", c->velocityThresholdToStartRun);
    f.Float("timeThresholdToStartRun", c->timeThresholdToStartRun);
    f.Float("blendTime", c->blendTime);
    f.Text("skinMaterial", c->skinMaterial);
    Color(f, "skinColor", c->skinColor);
    f.Finish();
    Positive(f, "speed", c->speed);
    NotNegative(f, "drag", c->drag);
    NotNegative(f, "velocityThresholdToStartRun", c->velocityThresholdToStartRun);
    NotNegative(f, "timeThresholdToStartRun", c->timeThresholdToStartRun);
    NotNegative(f, "blendTime", c->blendTime);
    return c;
}

// Exits and targets share this reader and config type. As with ReadHuman, a refused value goes to
// `errors` while the config is still returned.
std::shared_ptr<const ExitConfig> ReadExit(const std::filesystem::path& dir,
                                           const std::string& rel, ContentErrors& errors) {
    auto json = Parse(dir, rel, errors);
    if (!json) return nullptr;
    auto c = std::make_shared<ExitConfig>();
    c->file = rel;
    JsonFields f(*json, Shown(dir, rel), "", errors);
    f.Float("interactionRadius", c->interactionRadius, Need::REQUIRED);
    Color(f, "interactionColor", c->interactionColor);
    f.Float("gravitationRadius", c->gravitationRadius, Need::REQUIRED);
    Color(f, "gravitationColor", c->gravitationColor);
    f.Float("gravitationStrength", c->gravitationStrength, Need::REQUIRED);
    f.Int("maxExplosions", c->maxExplosions);
    f.Float("burstCount", c->burstCount);
    f.Float("burstLifetime", c->burstLifetime);
    f.Finish();
    Positive(f, "interactionRadius", c->interactionRadius);
    Positive(f, "gravitationRadius", c->gravitationRadius);
    Positive(f, "gravitationStrength", c->gravitationStrength);
    // 0 is accepted. Converting to float may round a very large int, but it keeps the sign, which
    // is all this check looks at.
    NotNegative(f, "maxExplosions", static_cast<float>(c->maxExplosions));
    Positive(f, "burstCount", c->burstCount);
    Positive(f, "burstLifetime", c->burstLifetime);
    return c;
}

// No field is marked REQUIRED here, unlike a human's speed or an exit's radii.
std::shared_ptr<const ObstacleConfig> ReadObstacle(const std::filesystem::path& dir,
                                                   const std::string& rel, ContentErrors& errors) {
    auto json = Parse(dir, rel, errors);
    if (!json) return nullptr;
    auto c = std::make_shared<ObstacleConfig>();
    c->file = rel;
    JsonFields f(*json, Shown(dir, rel), "", errors);
    f.Bool("isDeadly", c->isDeadly);
    f.Float("speed", c->speed);
    // Same pattern as the currency: the preset name matches neither branch, so the struct's
    // initial rotateType stands unless the file says "RotateAroundItSelf", and any other word is a
    // fault.
    std::string rotate = "RotateToTheNextWaypoint";
    f.Text("rotateType", rotate);
    if (rotate == "RotateAroundItSelf") {
        c->rotateType = RotateType::RotateAroundItSelf;
    } else if (rotate != "RotateToTheNextWaypoint") {
        nlohmann::json v = rotate;
        f.Fail("rotateType", &v, "expected \"RotateToTheNextWaypoint\" or \"RotateAroundItSelf\"");
    }
    f.Float("rotSpeed", c->rotSpeed);
    f.Float("stopTime", c->stopTime);
    f.Finish();
    // 0 is a meaningful speed here (a standing obstacle), so only a negative one is refused.
    NotNegative(f, "speed", c->speed);
    NotNegative(f, "rotSpeed", c->rotSpeed);
    NotNegative(f, "stopTime", c->stopTime);
    return c;
}

// Calls `read` with paths such as "exits/Exit.json", always with a forward slash; these become the
// map keys, so waves must name configs in the same form. Subfolders are not entered. A missing
// folder is no error in itself, but any wave naming a config from it is reported later.
template <class Fn>
void ReadFolder(const std::filesystem::path& dir, const std::string& folder, Fn read) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir / folder, ec)) return;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / folder, ec)) {
        // The extension is compared with case, so "A.JSON" is passed over.
        if (entry.path().extension() == ".json" && entry.is_regular_file(ec))
            names.push_back(folder + "/" + entry.path().filename().string());
    }
    // Directory order is unspecified; sorting makes the order of reading, and so of the reported
    // errors, repeatable.
    std::sort(names.begin(), names.end());
    for (const std::string& rel : names) read(rel);
}

}  // namespace

// An empty reference stands for the default exit, which still has to have been read from the
// folder: without it the result is null. Keys are compared as plain text, with no path
// normalisation.
std::shared_ptr<const ExitConfig> FieldContent::Exit(const std::string& rel) const {
    auto it = exits.find(rel.empty() ? kDefaultExitFile : rel);
    return it == exits.end() ? nullptr : it->second;
}

// There is no default obstacle: an empty reference matches no key and gives null.
std::shared_ptr<const ObstacleConfig> FieldContent::Obstacle(const std::string& rel) const {
    auto it = obstacles.find(rel);
    return it == obstacles.end() ? nullptr : it->second;
}

// The humans' mesh is the field minus what stands still on it (HumanManager::BuildField carves
// each standing obstacle, widened by the agents' radius): a human, a patrol waypoint, an exit or a
// target inside one is off the mesh, and its human never starts, never arrives or never leaves.
constexpr float kAgentRadius = 0.15f;

// Tests each listed place against each standing obstacle, in the ground plane only. A place inside
// two obstacles is reported twice, once with each obstacle's index.
void StandingObstaclesLeaveThePlacesWalkable(const std::filesystem::path& dir, const WaveTemplate& w,
                                             const FieldContent& field, ContentErrors& errors) {
    for (size_t k = 0; k < w.obstacles.size(); ++k) {
        const WaveObstacle& o = w.obstacles[k];
        const auto config = field.Obstacle(o.config);
        // An unknown config is skipped because ReadFieldContent reports that reference itself.
        if (!config) continue;
        // Speed alone doesn't make an obstacle move: with speed 2, an empty path and rotSpeed 0 it
        // stands and is checked. Turning on the spot counts as moving, so rotSpeed above 0 exempts
        // it even without a path.
        const bool moves = (config->speed > 0.0f && !o.path.empty()) || config->rotSpeed > 0.0f;
        if (moves) continue;
        const float c = std::cos(glm::radians(o.yaw)), s = std::sin(glm::radians(o.yaw));
        // Height is ignored. For example, a box of size x 4, z 1 turned by yaw 90 has c = 0, s =
        // 1; a point at dx 0, dz 1.5 gets lx = -1.5, lz = 0, which is within 2.15 and 0.65, so it
        // is inside. Unturned, its 1.5 along z would exceed 0.65.
        auto inside = [&](const engine::Vector3& p) {
            const float dx = p.x - o.position.x, dz = p.z - o.position.z;
            // Into the box's own axes (turned yaw about y).
            const float lx = c * dx - s * dz, lz = s * dx + c * dz;
            // Half the size plus the agent radius on each side; the comparison is strict, so a
            // point exactly on the widened edge passes.
            return std::fabs(lx) < o.size.x * 0.5f + kAgentRadius && std::fabs(lz) < o.size.z * 0.5f + kAgentRadius;
        };
        auto check = [&](const std::string& place, const engine::Vector3& p) {
            if (!inside(p)) return;
            errors.push_back({Shown(dir, w.file), place, nlohmann::json({p.x, p.y, p.z}).dump(),
                              "lies inside the standing obstacle obstacles[" + std::to_string(k) +
                                  "], off the humans' walkable mesh"});
        };
        for (size_t i = 0; i < w.humans.size(); ++i) {
            check("humans[" + std::to_string(i) + "].position", w.humans[i].position);
            for (size_t j = 0; j < w.humans[i].patrolPath.size(); ++j)
                check("humans[" + std::to_string(i) + "].patrolPath[" + std::to_string(j) + "]", w.humans[i].patrolPath[j]);
        }
        for (size_t g = 0; g < w.humanParents.size(); ++g)
            for (size_t j = 0; j < w.humanParents[g].positions.size(); ++j)
                check("humanParents[" + std::to_string(g) + "].positions[" + std::to_string(j) + "]",
                      w.humanParents[g].positions[j]);
        for (size_t i = 0; i < w.exits.size(); ++i) check("exits[" + std::to_string(i) + "].position", w.exits[i].position);
        for (size_t i = 0; i < w.targets.size(); ++i)
            check("targets[" + std::to_string(i) + "].position", w.targets[i].position);
    }
}

// A human skin must never pass for a gold human in play. Measured in CIE Lab (dE76) over the
// picture's opaque pixels: its dominant colour (the most populated 12-dE cell) stays at least
// kSkinGoldDistance from the gold material's colour, and at most kSkinGoldShare of its pixels come
// within kSkinGoldNear of it. Why 50: the figures stand some 30 px tall on a phone, seen from behind
// and lit, which moves a colour's lightness by about 15 either way; the miner's first overalls, an
// orange 47 from gold, passed for gold humans in play, while the nearest shipped skin (the devil's
// red, 82) never does. A helmet lamp or a braid of gold stays allowed below 5% of the picture.
constexpr float kSkinGoldDistance = 50.0f;  // dE76
constexpr float kSkinGoldNear = 20.0f;      // dE76
constexpr float kSkinGoldShare = 0.05f;

// Every picture is judged on its own, and a missing folder means there is nothing to check.
void CheckSkinsAgainstGold(const std::filesystem::path& dir, const engine::Vector4& gold, ContentErrors& errors) {
    const std::filesystem::path folder = dir / "cosmetics" / "human_skins";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return;
    std::vector<std::filesystem::path> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".png") pictures.push_back(entry.path());
    std::sort(pictures.begin(), pictures.end());
    // Only red, green and blue are compared; the gold colour's alpha is dropped.
    const engine::Vector3 goldLab = engine::SrgbToLab(engine::Vector3(gold));
    for (const auto& path : pictures) {
        const std::string rel = "cosmetics/human_skins/" + path.filename().string();
        engine::Image picture;
        // An unreadable picture costs one error and the loop goes on to the next.
        try {
            picture = engine::LoadPng(path.string());
        } catch (const std::exception& e) {
            errors.push_back({Shown(dir, rel), "", "", e.what()});
            continue;
        }
        // Both measures rest on this list of opaque pixels, so transparent area neither dilutes
        // the share nor becomes the dominant colour.
        std::vector<engine::Vector3> labs;
        int near = 0;
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                const engine::Color32 c = engine::ScreenPixel(picture, x, y);
                if (c.a < 128) continue;  // the layout's unused cell
                labs.push_back(engine::SrgbToLab({c.r / 255.0f, c.g / 255.0f, c.b / 255.0f}));
                if (engine::DeltaE76(labs.back(), goldLab) < kSkinGoldNear) ++near;
            }
        }
        // A picture with no opaque pixel has no colour to judge, and going on would divide by zero
        // in the share.
        if (labs.empty()) continue;
        const engine::DominantColor dominant = engine::Dominant(labs);
        const float distance = engine::DeltaE76(dominant.lab, goldLab);
        const float share = static_cast<float>(near) / static_cast<float>(labs.size());
        // Both limits must hold, and values exactly on them pass. With 1000 opaque pixels, 50 near
        // gold is accepted and 60 (6%) is refused, however far the dominant colour lies from gold.
        if (distance >= kSkinGoldDistance && share <= kSkinGoldShare) continue;
        char value[128];
        // The numbers are rounded for display only: a distance of 49.6 is refused yet prints as
        // 50.
        std::snprintf(value, sizeof value, "Lab [%.0f,%.0f,%.0f] (dE %.0f from gold), %.0f%% of pixels near gold",
                      dominant.lab.x, dominant.lab.y, dominant.lab.z, distance, share * 100.0f);
        // The 50, 5% and 20 in this text repeat kSkinGoldDistance, kSkinGoldShare and
        // kSkinGoldNear by hand, so they have to be changed together.
        errors.push_back({Shown(dir, rel), "dominant colour", value,
                          "passes for a gold human (" + Shown(dir, FieldContent::kGoldHumanFile) +
                              " skinColor): a skin keeps its dominant colour dE 50 from it and at most 5% of "
                              "its pixels within dE 20"});
    }
}

// Goes on past faults to collect them all, so the result may hold null humans or refused values
// and is fit for play only if `errors` gained nothing. The exit and obstacle maps must be filled
// before the wave checks, which look names up in them.
FieldContent ReadFieldContent(const std::filesystem::path& dir, ContentErrors& errors,
                              const GameContent* game) {
    FieldContent field;
    field.commonHuman = ReadHuman(dir, FieldContent::kCommonHumanFile, errors);
    field.goldHuman = ReadHuman(dir, FieldContent::kGoldHumanFile, errors);
    if (field.goldHuman && field.goldHuman->currency != Currency::COIN) {
        errors.push_back({Shown(dir, FieldContent::kGoldHumanFile), "currency", "\"POINT\"",
                          "a gold human must be worth a coin (\"COIN\")"});
    }
    // The gold human's skinColor is the reference for the skins, so without that file they can't
    // be compared.
    if (field.goldHuman) CheckSkinsAgainstGold(dir, field.goldHuman->skinColor, errors);
    // A config with refused values is still stored, so a wave naming it doesn't add a misleading
    // "names no readable config" on top of the real fault.
    ReadFolder(dir, "exits", [&](const std::string& rel) {
        if (auto c = ReadExit(dir, rel, errors)) field.exits[rel] = c;
    });
    ReadFolder(dir, "obstacles", [&](const std::string& rel) {
        if (auto c = ReadObstacle(dir, rel, errors)) field.obstacles[rel] = c;
    });
    std::error_code ec;
    // The layer matrix is optional: without the file the path stays empty, which FieldScenario
    // takes as nothing to load.
    if (std::filesystem::is_regular_file(dir / FieldContent::kLayerMatrixFile, ec))
        field.layerMatrix = dir / FieldContent::kLayerMatrixFile;
    if (!game || !game->levelManager) return field;
    // Every wave a level plays must find its configs among those read.
    std::set<std::string> seen;
    const LevelManagerConfig& manager = *game->levelManager;
    for (const auto* list : {&manager.levels, &manager.bakedRandomLevels}) {
      for (const auto& level : *list) {
        for (const auto& wave : level->waves) {
            // Levels may share a wave, and its faults would otherwise be listed once for each
            // level that plays it.
            if (!seen.insert(wave->file).second) continue;
            // The caller does the lookup and passes the outcome as `known`. An empty name is shown
            // as the default exit file, since that is what Exit looked for.
            auto need = [&](const std::string& fieldName, const std::string& rel, bool known) {
                if (known) return;
                errors.push_back({Shown(dir, wave->file), fieldName,
                                  "\"" + (rel.empty() ? FieldContent::kDefaultExitFile : rel) + "\"",
                                  "names no readable config"});
            };
            for (size_t i = 0; i < wave->exits.size(); ++i)
                need("exits[" + std::to_string(i) + "].config", wave->exits[i].config,
                     field.Exit(wave->exits[i].config) != nullptr);
            for (size_t i = 0; i < wave->targets.size(); ++i)
                need("targets[" + std::to_string(i) + "].config", wave->targets[i].config,
                     field.Exit(wave->targets[i].config) != nullptr);
            StandingObstaclesLeaveThePlacesWalkable(dir, *wave, field, errors);
            // An empty obstacle reference was refused by the wave's reader already.
            for (size_t i = 0; i < wave->obstacles.size(); ++i)
                if (!wave->obstacles[i].config.empty()) need("obstacles[" + std::to_string(i) + "].config", wave->obstacles[i].config,
                     field.Obstacle(wave->obstacles[i].config) != nullptr);
        }
      }
    }
    // A bonus level's crash would fall into the regular failed flow, away from its countdown: its
    // waves hold nothing deadly.
    std::set<std::string> deadly;
    // A separate pass that doesn't consult `seen`: a wave first met in a regular level must still
    // be checked when a bonus level plays it too.
    for (const auto& level : manager.levels) {
        if (!level->isBonus) continue;
        for (const auto& wave : level->waves) {
            for (size_t i = 0; i < wave->obstacles.size(); ++i) {
                const auto config = field.Obstacle(wave->obstacles[i].config);
                // The order of the tests matters: the key, wave file plus obstacle index, is
                // inserted only for a deadly obstacle. When two bonus levels share the wave, the
                // second insert fails, so the obstacle is reported once, naming the first level.
                if (!config || !config->isDeadly || !deadly.insert(wave->file + "|" + std::to_string(i)).second)
                    continue;
                errors.push_back({Shown(dir, wave->file), "obstacles[" + std::to_string(i) + "].config",
                                  "\"" + wave->obstacles[i].config + "\"",
                                  "is deadly, and the wave is played by the bonus level " + Shown(dir, level->file) +
                                      ": a bonus level holds no deadly obstacle"});
            }
        }
    }
    return field;
}

}  // namespace pellimo
