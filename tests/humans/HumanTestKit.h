// Small fields for the human tests: configs made in code (the shipped layer matrix), one-level
// setups around a wave written in the test, and a sound that counts its calls.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "game/Level.h"
#include "game/LevelManagerConfig.h"
#include "game/WaveTemplate.h"
#include "humans/FieldScenario.h"

namespace pellimo::testing {

struct CountingSound : ILevelSound {
    int exitSounds = 0;
    void PlayHumanReachExit() override { ++exitSounds; }
};

inline std::shared_ptr<FieldContent> MakeFieldContent() {
    auto field = std::make_shared<FieldContent>();
    auto common = std::make_shared<HumanConfig>();
    common->speed = 3.0f;
    auto gold = std::make_shared<HumanConfig>(*common);
    gold->currency = Currency::COIN;
    gold->skinMaterial = "HumanSkin_GOLD";
    field->commonHuman = common;
    field->goldHuman = gold;
    field->exits[FieldContent::kDefaultExitFile] = std::make_shared<ExitConfig>();
    field->layerMatrix = std::filesystem::path(PELLIMO_SOURCE_DIR) / "content/physics/layers.json";
    return field;
}

// A wave of humans at `positions` (no exits: add them), 10 x 15 field.
inline std::shared_ptr<WaveTemplate> MakeWave(std::vector<engine::Vector3> positions, int success = 1) {
    auto wave = std::make_shared<WaveTemplate>();
    wave->file = "waves/test.json";
    wave->successCount = success;
    for (const auto& p : positions) {
        WaveHumanPlacement h;
        h.position = p;
        wave->humans.push_back(h);
    }
    wave->borders = WaveBorders{{-5.0f, 0.0f}, {5.0f, 15.0f}};
    return wave;
}

inline std::shared_ptr<LevelManagerConfig> OneLevel(std::shared_ptr<WaveTemplate> wave,
                                                    bool runRandomly = false) {
    auto level = std::make_shared<Level>();
    level->file = "levels/test.json";
    level->waves.push_back(std::move(wave));
    level->shouldHumansRunRandomly = runRandomly;
    auto config = std::make_shared<LevelManagerConfig>();
    config->levels.push_back(level);
    return config;
}

inline FieldScenarioSetup FieldSetup(std::shared_ptr<WaveTemplate> wave, bool runRandomly = false,
                                std::shared_ptr<FieldContent> field = MakeFieldContent()) {
    FieldScenarioSetup s;
    s.field = std::move(field);
    s.levels = OneLevel(std::move(wave), runRandomly);
    return s;
}

}  // namespace pellimo::testing
