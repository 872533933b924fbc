// FieldContent: the humans' assets of a content folder: the two HumanConfigs
// (humans/CommonHuman.json, humans/GoldHuman.json), every ExitConfig under exits/ and every
// ObstacleConfig under obstacles/, checked so that a wave can be played from them.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "game/content/ContentError.h"
#include "game/content/GameContent.h"
#include "humans/ExitConfig.h"
#include "humans/HumanConfig.h"
#include "humans/ObstacleConfig.h"

namespace pellimo {

struct FieldContent {
    static constexpr const char* kCommonHumanFile = "humans/CommonHuman.json";
    static constexpr const char* kGoldHumanFile = "humans/GoldHuman.json";
    static constexpr const char* kDefaultExitFile = "exits/Exit.json";
    static constexpr const char* kLayerMatrixFile = "physics/layers.json";

    std::shared_ptr<const HumanConfig> commonHuman;
    std::shared_ptr<const HumanConfig> goldHuman;
    std::map<std::string, std::shared_ptr<const ExitConfig>> exits;          // by content path
    std::map<std::string, std::shared_ptr<const ObstacleConfig>> obstacles;  // by content path
    std::filesystem::path layerMatrix;  // empty when the folder has none

    // The exit config a wave names (empty: the default one); null when unknown.
    std::shared_ptr<const ExitConfig> Exit(const std::string& rel) const;
    std::shared_ptr<const ObstacleConfig> Obstacle(const std::string& rel) const;
};

// Reads and checks the files above, appending each fault (file, field, value) to `errors`: a
// human speed <= 0, an exit radius or strength <= 0, a negative obstacle speed, rotation speed
// or stop time, a negative maxExplosions. With `game`, also every exit or obstacle config a
// wave names must be readable.
FieldContent ReadFieldContent(const std::filesystem::path& dir, ContentErrors& errors,
                              const GameContent* game = nullptr);

}  // namespace pellimo
