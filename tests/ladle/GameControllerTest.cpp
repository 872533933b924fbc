// The game controller's first calls: the level handshake it performs, starting the run, a caught
// human, the ladle crash and the end of its explosion; with recording fakes for screens, feedback,
// shake and ladle, and once end to end with the real ladle and explosion.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/PlacedHumans.h"
#include "game/WaveController.h"
#include "ladle/ExplosionEffect.h"
#include "ladle/LadleBuilder.h"
#include "support/NullGameScreens.h"

namespace pellimo {
namespace {

struct FakeScreens : NullGameScreens {
    std::vector<UiState> states;
    struct Points {
        int32_t points, success;
        Wave wave;
    };
    std::vector<Points> points;
    struct Coins {
        int32_t coins;
        bool animate;
        std::optional<engine::Vector3> from;
    };
    std::vector<Coins> coins;
    std::vector<engine::Vector3> counters;
    int lightning = 0;
    void SetState(const std::optional<UiState>& s, std::optional<float>) override {
        if (s) states.push_back(*s);
    }
    void SetPoints(int32_t p, int32_t s, Wave w) override { points.push_back({p, s, w}); }
    void SetCoins(int32_t c, bool a, std::optional<engine::Vector3> f) override {
        coins.push_back({c, a, f});
    }
    void SpawnHumansCounter(const engine::Vector3& at) override { counters.push_back(at); }
    void ShowLightningOnGameScreen() override { ++lightning; }
};

struct FakeFeedback : IGameFeedback {
    std::vector<std::string> vibrations;
    int crashSounds = 0;
    void Vibrate(const std::string& v) override { vibrations.push_back(v); }
    void PlayLadleCrashed() override { ++crashSounds; }
};

struct FakeShake : ICameraShake {
    int shakes = 0;
    void Shake() override { ++shakes; }
};

struct FakeLadle : IGameLadle {
    engine::Event<> crash;
    int destroyAll = 0;
    int resets = 0;
    bool crashed = false;
    engine::Event<>& LadleCrashEvent() override { return crash; }
    void DestroyAllHumansInLadle() override { ++destroyAll; }
    engine::Vector3 LadlePosition() const override { return {1.0f, 0.0f, 2.0f}; }
    bool IsCrashed() const override { return crashed; }
    void ResetLadle() override {
        ++resets;
        crashed = false;
    }
    int bursts = 0;
    void PlayBonusLevelStartBurst() override { ++bursts; }
    // What the real ladle does on a deadly obstacle.
    void Crash() {
        crashed = true;
        crash.Raise();
    }
};

std::shared_ptr<LevelManagerConfig> TwoLevels() {
    auto wave = std::make_shared<WaveTemplate>();
    wave->successCount = 2;
    wave->humans = {{{0, 0, 2}, true}, {{1, 0, 2}, false}, {{2, 0, 2}, false}};
    wave->exits = {{{0, 0, 10}}};
    auto normal = std::make_shared<Level>();
    normal->waves = {wave};
    auto bonus = std::make_shared<Level>();
    bonus->waves = {wave};
    bonus->isBonus = true;
    bonus->levelId = 1;
    auto config = std::make_shared<LevelManagerConfig>();
    config->levels = {normal, bonus};
    return config;
}

class GameControllerTest : public ::testing::Test {
  protected:
    // The level controller is created first: the game controller's start order still puts its
    // start (the subscriptions) before the level controller's first request.
    void Create(int32_t level = 1) {
        engine::Random::InitState(5);
        LevelControllerSetup setup;
        setup.config = TwoLevels();
        setup.giftConfig = std::make_shared<GiftConfig>();
        setup.defaultCoinBonus = std::make_shared<CoinBonusConfig>();
        setup.humanManager = &humans;
        setup.debugSettings = DebugSettings{level, 1};
        levels =
            &runtime.ActiveScene().CreateGameObject("Levels").AddComponent<LevelController>(setup);
        GameControllerSetup g;
        g.levelController = levels;
        g.ladle = &ladle;
        g.cameraShake = &shake;
        g.screens = &screens;
        g.feedback = &feedback;
        g.spawnLadleExplosion = [this](const engine::Vector3& at) -> engine::GameObject* {
            explosions.push_back(at);
            return nullptr;
        };
        g.worldToViewport = [](const engine::Vector3& w) { return w * 0.1f; };
        g.storedCoins = [] { return 40; };
        game = &runtime.ActiveScene().CreateGameObject("Game").AddComponent<GameController>(g);
        game->SetStartOrder(-1);
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.0 / 60.0);
    }
    std::vector<IWaveHuman*> Humans() {
        std::vector<IWaveHuman*> out;
        for (PlacedHuman* h :
             levels->CurrentWave()->gameObject().GetComponentsInChildren<PlacedHuman>())
            out.push_back(h);
        return out;
    }

    engine::Runtime runtime;
    PlacedHumanManager humans;
    FakeScreens screens;
    FakeFeedback feedback;
    FakeShake shake;
    FakeLadle ladle;
    std::vector<engine::Vector3> explosions;
    LevelController* levels = nullptr;
    GameController* game = nullptr;
};

TEST_F(GameControllerTest, StartsFirstAndPerformsTheFirstLevelState) {
    Create();
    ASSERT_NE(levels->CurrentWave(), nullptr) << "the first request was heard and performed";
    EXPECT_EQ(Humans().size(), 3u);
    EXPECT_EQ(game->State(), GameState::PLAY);
    ASSERT_FALSE(screens.points.empty());
    EXPECT_EQ(screens.points.back().success, 2);
}

TEST_F(GameControllerTest, SetRunStartedIfNeedStartsTheRunOnceAndOnlyInPlay) {
    Create();
    int runs = 0;
    levels->OnRunStart.Add([&] { ++runs; });
    game->SetState(GameState::PAUSE);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    game->SetRunStartedIfNeed();
    EXPECT_EQ(runs, 0) << "the settings screen is open";
    game->SetState(GameState::PLAY);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    game->SetRunStartedIfNeed();
    game->SetRunStartedIfNeed();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(levels->IsRunStarted());
}

TEST_F(GameControllerTest, TouchingAHumanOnABonusLevelStartsItsCountdownFirst) {
    Create(2);
    ASSERT_TRUE(levels->IsBonusLevel());
    screens.states.clear();
    game->SetRunStartedIfNeed();
    EXPECT_TRUE(levels->IsBonusLevelStarted());
    EXPECT_TRUE(levels->IsRunStarted());
    ASSERT_EQ(screens.states.size(), 1u);
    EXPECT_TRUE(screens.states[0].Is<UiState::BonusLevel>());
}

TEST_F(GameControllerTest, ACaughtHumanUpdatesTheScreensThenTheLevelCountsIt) {
    Create();
    engine::GameObject& target = runtime.ActiveScene().CreateGameObject("Target");
    target.transform.SetPosition({3.0f, 0.0f, 7.0f});
    std::vector<IWaveHuman*> humans = Humans();
    IWaveHuman* gold = humans[0];
    IWaveHuman* plain = humans[1];
    ASSERT_EQ(gold->HumanCurrency(), Currency::COIN);

    game->OnHumanTargetReached(*plain, &target);
    EXPECT_EQ(feedback.vibrations.back(), "Vibration_HumamCollect");
    EXPECT_EQ(screens.points.back().points, 1);
    EXPECT_EQ(screens.points.back().success, 2);
    ASSERT_EQ(screens.counters.size(), 1u);
    EXPECT_EQ(screens.counters[0], engine::Vector3(0.3f, 0.0f, 0.7f));
    EXPECT_EQ(levels->CurrentWavePointsCount(), 1);

    screens.coins.clear();
    game->OnHumanTargetReached(*gold, &target);
    EXPECT_EQ(feedback.vibrations.back(), "Vibration_GoldHumanCollect");
    EXPECT_EQ(screens.points.back().points, 2);
    ASSERT_EQ(screens.coins.size(), 1u);
    EXPECT_EQ(screens.coins[0].coins, 40 + 0 + 1)
        << "stored + level coins + this one, before it is counted";
    EXPECT_TRUE(screens.coins[0].animate);
    EXPECT_EQ(screens.coins[0].from, target.transform.Position());
    EXPECT_EQ(screens.counters.size(), 1u) << "a gold human flies a coin instead";
    EXPECT_EQ(levels->CurrentLevelCoinsCount(), 1);

    // Another of its bodies reaching the target: it is counted already, so nothing more shows.
    const size_t vibrations = feedback.vibrations.size();
    game->OnHumanTargetReached(*plain, &target);
    EXPECT_EQ(screens.counters.size(), 1u);
    EXPECT_EQ(screens.points.back().points, 2);
    EXPECT_EQ(feedback.vibrations.size(), vibrations);
    EXPECT_EQ(levels->CurrentWavePointsCount(), 2);
}

TEST_F(GameControllerTest, ACrashRunsTheExplosionSequenceOncePerWave) {
    Create();
    ladle.Crash();
    ladle.Crash();
    EXPECT_TRUE(levels->IsLadleCrashed());
    EXPECT_EQ(shake.shakes, 1);
    EXPECT_EQ(screens.lightning, 1);
    EXPECT_EQ(feedback.crashSounds, 1);
    EXPECT_EQ(std::count(feedback.vibrations.begin(), feedback.vibrations.end(),
                         "Vibration_LadleExplosion"),
              1);
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_EQ(explosions[0], engine::Vector3(1.0f, 0.0f, 2.0f));
    EXPECT_TRUE(screens.states.back().Is<UiState::HideGameUI>());

    game->OnExplosionEffectFinish();
    EXPECT_EQ(ladle.destroyAll, 1);
    ASSERT_TRUE(game->PendingResult());
    EXPECT_TRUE(game->PendingResult()->uiState->Is<UiState::LevelFailed>());
    EXPECT_EQ(game->State(), GameState::PAUSE);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(
        std::count(feedback.vibrations.begin(), feedback.vibrations.end(), "Vibration_WinScreen"),
        1);

    // A second explosion end (the outcome is decided) clears nothing more.
    game->OnExplosionEffectFinish();
    EXPECT_EQ(ladle.destroyAll, 1);
}

// A crash after the level moved on (the next wave requested, not yet set up; a bonus level's
// waves follow each other without resetting the ladle): its explosion fails nothing, but the
// wreck is cleared and put back so the new wave can be played.
TEST_F(GameControllerTest, AWreckWhoseWaveWasReplacedIsPutBackWhenItsExplosionEnds) {
    Create();
    levels->ChangeLevelState(LevelState(std::nullopt, false, 0, std::nullopt, std::nullopt));
    ladle.Crash();
    Frames(3);  // the new wave is set up, which clears the crash
    ASSERT_NE(levels->CurrentWave(), nullptr);
    ASSERT_FALSE(levels->IsLadleCrashed());
    game->OnExplosionEffectFinish();
    EXPECT_FALSE(game->PendingResult());
    EXPECT_EQ(ladle.resets, 1);
    EXPECT_EQ(ladle.destroyAll, 1);
    EXPECT_FALSE(ladle.crashed);
    game->OnExplosionEffectFinish();  // a second end finds nothing to put back
    EXPECT_EQ(ladle.resets, 1);
}

// The real game controller, level controller, ladle and its explosion on two levels, three frames
// in (the first wave on the field).
class GameControllerLadle : public ::testing::Test {
  protected:
    GameControllerLadle() {
        setup.config = TwoLevels();
        setup.giftConfig = std::make_shared<GiftConfig>();
        setup.defaultCoinBonus = std::make_shared<CoinBonusConfig>();
        setup.humanManager = &humans;
        game.SetStartOrder(-1);
        LadleSetup ladleSetup;
        ladleSetup.gameController = &game;
        ladle = &BuildLadle(runtime.ActiveScene(), std::move(ladleSetup));
        setup.ladle = ladle;
        levels = &runtime.ActiveScene().CreateGameObject("Levels").AddComponent<LevelController>(setup);
        ladle->SetLevelController(levels);
        game.Setup().levelController = levels;
        game.Setup().ladle = ladle;
        engine::Scene* scene = &runtime.ActiveScene();
        game.Setup().spawnLadleExplosion = [scene, this](const engine::Vector3& at) {
            return &BuildLadleExplosion(*scene, at, &game, 1.0f);
        };
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.0 / 60.0);
    }

    engine::Runtime runtime;
    engine::PhysicsWorld world{runtime};
    engine::ParticleSimulation particles{runtime};
    PlacedHumanManager humans;
    LevelControllerSetup setup;
    GameController& game = runtime.ActiveScene().CreateGameObject("Game").AddComponent<GameController>();
    Ladle* ladle = nullptr;
    LevelController* levels = nullptr;
};

// End to end: the real ladle crashes, the real explosion lives its second of game time, and the
// riders go uncounted before the level fails.
TEST_F(GameControllerLadle, TheExplosionsEndClearsTheRidersAndFailsTheLevel) {
    ASSERT_NE(levels->CurrentWave(), nullptr);
    // Two of the wave's humans ride in the ladle->
    std::vector<PlacedHuman*> wave =
        levels->CurrentWave()->gameObject().GetComponentsInChildren<PlacedHuman>();
    wave[0]->transform().SetParent(ladle->HumanOriginWhenInLadle());
    wave[1]->transform().SetParent(ladle->HumanOriginWhenInLadle());

    ladle->Crash();
    EXPECT_NE(runtime.ActiveScene().Find("LadleExplosion"), nullptr);
    Frames(50);
    EXPECT_EQ(ladle->HumanOriginWhenInLadle()->ChildCount(), 2u) << "not before the explosion ends";
    EXPECT_FALSE(game.PendingResult());
    Frames(20);
    EXPECT_EQ(runtime.ActiveScene().Find("LadleExplosion"), nullptr);
    EXPECT_EQ(ladle->HumanOriginWhenInLadle()->ChildCount(), 0u);
    EXPECT_EQ(levels->CurrentWavePointsCount(), 0) << "removed without counting";
    ASSERT_TRUE(game.PendingResult());
    EXPECT_TRUE(game.PendingResult()->uiState->Is<UiState::LevelFailed>());
}

// A crash after its wave was decided (the won wave's next state already requested) while the game
// is paused for the result: the stopped time keeps the explosion alive across the switch. The new
// wave comes with no explosion of the old one on the field and the ladle whole; the old crash
// fails nothing.
TEST_F(GameControllerLadle, AnExplosionOfAWaveThatIsOverEndsWhenTheNextWaveComes) {
    ASSERT_NE(levels->CurrentWave(), nullptr);

    levels->ChangeLevelState(LevelState(std::nullopt, false, 0, 1, std::nullopt));
    ASSERT_TRUE(levels->IsWaveOutcomeDecided());
    ladle->Crash();
    ASSERT_NE(runtime.ActiveScene().Find("LadleExplosion"), nullptr);
    game.SetState(GameState::PAUSE);  // the result screen stops game time
    Frames(30);
    game.SetState(GameState::PLAY);
    ASSERT_FALSE(levels->IsWaveOutcomeDecided()) << "the next level's wave is on the field";
    ASSERT_EQ(levels->CurrentLevelId(), 1);
    runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(runtime.ActiveScene().Find("LadleExplosion"), nullptr);
    EXPECT_FALSE(ladle->IsCrashed());
    EXPECT_TRUE(ladle->IsVisible());
    Frames(90);
    EXPECT_FALSE(game.PendingResult()) << "the old wave's crash fails nothing";
    EXPECT_FALSE(ladle->IsCrashed());
}

}  // namespace
}  // namespace pellimo
