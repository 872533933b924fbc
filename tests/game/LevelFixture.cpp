// The level test scene.
#include "LevelFixture.h"

#include <unistd.h>

namespace pellimo::testing {

// Builds waves, levels and configs in memory and runs a real LevelController on them. Create hands
// the controller the fixture's storage, human manager and fakes, and subscribes to its events
// before the first frame, so what it asks for and reports lands in the fixture's vectors. A
// requested state goes straight back into ChangeLevelState unless it is a result screen, and
// Frames moves the scene on from there. The helpers that catch and release humans work on the
// current wave, so they need Create and then enough frames for a wave to appear.
std::shared_ptr<WaveTemplate> MakeWave(int humans, int success, int gold) {
    auto wave = std::make_shared<WaveTemplate>();
    wave->file = "waves/test.json";
    wave->successCount = success;
    for (int i = 0; i < humans; ++i) {
        // Human i stands at x = i, z = 2, so tests can tell humans apart by position; with gold =
        // 2 the humans at x = 0 and x = 1 are gold.
        wave->humans.push_back({engine::Vector3(static_cast<float>(i), 0.0f, 2.0f), i < gold});
    }
    wave->exits = {{engine::Vector3(-4.0f, 0.0f, 10.0f)}, {engine::Vector3(4.0f, 0.0f, 10.0f)}};
    return wave;
}

std::shared_ptr<Level> MakeLevel(int32_t levelId, std::vector<std::shared_ptr<WaveTemplate>> waves,
                                 bool isBonus) {
    auto level = std::make_shared<Level>();
    level->file = "levels/test" + std::to_string(levelId) + ".json";
    level->levelId = levelId;
    for (auto& w : waves) level->waves.push_back(w);
    level->isBonus = isBonus;
    return level;
}

std::shared_ptr<LevelManagerConfig> MakeConfig(std::vector<std::shared_ptr<Level>> levels) {
    auto config = std::make_shared<LevelManagerConfig>();
    for (auto& l : levels) config->levels.push_back(l);
    return config;
}

LevelFixture::LevelFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name keep test processes that run side by side out of each
    // other's folder.
    dataDir = std::filesystem::temp_directory_path() /
              ("pellimo_level_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" +
               info->name());
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    storage.Enable(dataDir);
    // A fixed seed makes the random draws repeat from run to run.
    engine::Random::InitState(7);
    // Equal bounds pin the bonus to 20 coins until a test changes them.
    defaultBonus = std::make_shared<CoinBonusConfig>(CoinBonusConfig{20, 20});
}

LevelFixture::~LevelFixture() {
    storage.Disable();
    std::error_code ec;
    // The error_code overload does not throw on a failed removal, which would end the process from
    // inside a destructor.
    std::filesystem::remove_all(dataDir, ec);
}

LevelController& LevelFixture::Create(std::shared_ptr<LevelManagerConfig> config, GiftConfig gift,
                                      std::optional<DebugSettings> debug) {
    LevelControllerSetup setup;
    setup.config = std::move(config);
    setup.giftConfig = std::make_shared<GiftConfig>(gift);
    setup.defaultCoinBonus = defaultBonus;
    setup.debugSettings = debug;
    setup.savingSystem = &storage;
    setup.humanManager = &humans;
    setup.ladle = &ladle;
    setup.soundManager = &sound;
    setup.analyticsManager = &analytics;
    setup.background = &background;
    engine::GameObject& object = runtime.ActiveScene().CreateGameObject("LevelController");
    controller = &object.AddComponent<LevelController>(std::move(setup));
    // Subscribed before the first frame, because the controller's Start already sends a request in
    // it.
    controller->OnRequestChangeLevelState.Add([this](LevelState s) {
        requests.push_back(s);
        const bool result = s.uiState && (s.uiState->Is<UiState::LevelComplete>() ||
                                          s.uiState->Is<UiState::LevelFailed>());
        if (performRequests && !result) controller->ChangeLevelState(s);
    });
    controller->OnLevelStateChange.Add([this](LevelState s) { changes.push_back(s); });
    controller->OnBonusLevelTimeExpired.Add([this] { ++expirations; });
    controller->OnTimerSecondsChanged.Add([this](float t) { timerValues.push_back(t); });
    Frames(1);
    return *controller;
}

void LevelFixture::Frames(int count) {
    // Sixtieths of a second: 30 frames are 0.5 s.
    for (int i = 0; i < count; ++i) runtime.Frame(1.0 / 60.0);
}

std::vector<IWaveHuman*> LevelFixture::Humans() const {
    std::vector<IWaveHuman*> out;
    WaveController* wave = controller->CurrentWave();
    if (!wave) return out;
    for (PlacedHuman* h : wave->gameObject().GetComponentsInChildren<PlacedHuman>())
        out.push_back(h);
    return out;
}

void LevelFixture::Catch(IWaveHuman& human) {
    controller->OnHumanTargetReached(human, nullptr);
}

void LevelFixture::Escape(IWaveHuman& human) {
    WaveController* wave = controller->CurrentWave();
    ASSERT_NE(wave, nullptr);
    controller->OnHumanExitReached(human,
                                   wave->exitControllerParent->transform.GetChild(0).gameObject());
}

void LevelFixture::FinishWave(int caught) {
    // The list is taken once, before the first removal, so the indices hold while humans go.
    std::vector<IWaveHuman*> wave = Humans();
    for (size_t i = 0; i < wave.size(); ++i) {
        if (static_cast<int>(i) < caught) {
            Catch(*wave[i]);
        } else {
            Escape(*wave[i]);
        }
    }
}

int LevelFixture::WavesOnField() {
    return static_cast<int>(runtime.ActiveScene().FindObjectsOfType<WaveController>().size());
}

}  // namespace pellimo::testing
