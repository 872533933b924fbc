// A small headless scene for level controller tests: a Runtime, a Storage on a temporary data
// folder, placed humans, recording fakes for the ladle, sound and analytics, and a handshake that
// performs every requested state the way the game controller does (result screens are only
// recorded, as the game controller shows them instead of performing them).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/LevelController.h"
#include "game/PlacedHumans.h"
#include "game/WaveController.h"
#include "storage/Storage.h"

namespace pellimo::testing {

struct FakeLadle : ILevelLadle {
    int resets = 0;
    int scales = 0;
    void ResetLadle() override { ++resets; }
    void ChangeScale() override { ++scales; }
};

struct FakeSound : ILevelSound {
    int exitSounds = 0;
    void PlayHumanReachExit() override { ++exitSounds; }
};

struct FakeAnalytics : ILevelAnalytics {
    struct Failed {
        int32_t coins, level, humansRemoved, wave, levelId;
    };
    std::vector<int32_t> wavesSpawned;  // wave numbers
    HumanSkin lastHumanSkin = HumanSkin::DEFAULT;
    LadleShape lastLadleShape = LadleShape::DEFAULT;
    int32_t lastLevel = 0, lastLevelId = 0;
    std::vector<Failed> failed;
    int completed = 0;
    void LogWaveSpawned(int32_t wave, HumanSkin humanSkin, LadleSkin, LadleShape ladleShape,
                        int32_t level, int32_t levelId) override {
        wavesSpawned.push_back(wave);
        lastHumanSkin = humanSkin;
        lastLadleShape = ladleShape;
        lastLevel = level;
        lastLevelId = levelId;
    }
    void LogLevelFailedScreenOpen(int32_t coins, int32_t level, int32_t removed, int32_t wave,
                                  int32_t id) override {
        failed.push_back({coins, level, removed, wave, id});
    }
    void LogLevelCompleteScreenOpen(int32_t, int32_t, int32_t, int32_t) override { ++completed; }
};

struct FakeBackground : ILevelBackground {
    std::vector<std::string> shown;
    void ShowBackground(const std::string& texturePath) override { shown.push_back(texturePath); }
};

// An exit or target that records where humans vanished into it.
class RecordingExit : public engine::Component, public IHumanExit {
  public:
    std::vector<engine::Vector3> effects;
    void PlayHumanDestructionEffect(const engine::Vector3& position) override {
        effects.push_back(position);
    }
};

// A human of no wave on the field.
class StrayHuman : public engine::Component, public IWaveHuman {
  public:
    engine::GameObject& HumanObject() const override { return gameObject(); }
    Currency HumanCurrency() const override { return Currency::POINT; }
};

// humans, of which the first `gold` are gold; exits at x = -4 and 4.
std::shared_ptr<WaveTemplate> MakeWave(int humans, int success, int gold = 0);
std::shared_ptr<Level> MakeLevel(int32_t levelId, std::vector<std::shared_ptr<WaveTemplate>> waves,
                                 bool isBonus = false);
// A config whose levels are `levels` in order.
std::shared_ptr<LevelManagerConfig> MakeConfig(std::vector<std::shared_ptr<Level>> levels);

class LevelFixture : public ::testing::Test {
  protected:
    LevelFixture();
    ~LevelFixture() override;

    // Creates the controller (its Awake runs at once) and runs one frame (its Start, the first
    // request, performed at once by the handshake).
    LevelController& Create(std::shared_ptr<LevelManagerConfig> config, GiftConfig gift = {},
                            std::optional<DebugSettings> debug = std::nullopt);
    void Frames(int count);
    // Frames until the pending wave is on the field.
    void WaitForWave() { Frames(2); }
    std::vector<IWaveHuman*> Humans() const;
    void Catch(IWaveHuman& human);
    void Escape(IWaveHuman& human);
    // Catches the first `caught` humans of the wave and lets the others escape.
    void FinishWave(int caught);
    // Waves of this controller's scene on the field.
    int WavesOnField();
    const LevelState& LastRequest() const { return requests.back(); }

    std::filesystem::path dataDir;
    engine::Runtime runtime;
    Storage storage;
    PlacedHumanManager humans;
    FakeLadle ladle;
    FakeSound sound;
    FakeAnalytics analytics;
    FakeBackground background;
    std::shared_ptr<CoinBonusConfig> defaultBonus;
    LevelController* controller = nullptr;
    std::vector<LevelState> requests;  // every OnRequestChangeLevelState
    std::vector<LevelState> changes;   // every OnLevelStateChange
    int expirations = 0;
    std::vector<float> timerValues;
    bool performRequests = true;  // the handshake performs non-result states
    engine::LogCapture log;
};

}  // namespace pellimo::testing
