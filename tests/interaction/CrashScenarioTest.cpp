// Headless crash on the shipped first level: its wave replaced by a crowd in the ladle's path and a
// spinning saw further on, driven into by a scripted drag from a fixed seed.
#include "GameSceneKit.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameController.h"
#include "humans/HumanCensus.h"
#include "ladle/ExplosionEffect.h"
#include "support/NullGameScreens.h"

namespace pellimo::testing {
namespace {

// Five humans in front of the ladle and, behind them, a saw wider than the bowl across its path.
nlohmann::json SawWave() {
    nlohmann::json wave = FieldWave(FiveInTheLadlesPath());
    wave["obstacles"] = {
        {{"config", "obstacles/Saw.json"}, {"position", {0.0, 0.4, 8.0}}, {"size", {4.0, 0.8, 0.3}}}};
    return wave;
}

// The camera shake and the screens the game controller talks to, counted (the shake still runs).
struct CountingShake : ICameraShake {
    ICameraShake* real = nullptr;
    int shakes = 0;
    void Shake() override {
        ++shakes;
        if (real) real->Shake();
    }
};
struct ScreenLog : NullGameScreens {
    std::vector<UiState> states;
    int lightnings = 0;
    void SetState(const std::optional<UiState>& state, std::optional<float>) override {
        if (state) states.push_back(*state);
    }
    void ShowLightningOnGameScreen() override { ++lightnings; }
};

int Explosions(GameScene& g) {
    return static_cast<int>(g.Runtime().ActiveScene().FindObjectsOfType<ExplosionEffect>().size());
}

TEST(CrashScenario, ADeadlyObstacleCrashesTheLadleOnceAndItsRidersGoUncountedAndTheLevelFails) {
    ContentCopy content;
    PlaceFieldWave(content, SawWave());
    double t = 0.1;
    std::string script;
    for (int i = 0; i < 3; ++i) script += Stroke(t, 0.5, 0.05, 0.95, 0.08);
    GameScene g(script, 7, content.Dir());
    GameController& game = *g.Runtime().FindObjectOfType<GameController>();
    Ladle& ladle = g.TheLadle();
    CountingShake shake;
    shake.real = game.Setup().cameraShake;
    game.Setup().cameraShake = &shake;
    ScreenLog screens;
    game.Setup().screens = &screens;
    int crashes = 0;
    ladle.OnLadleCrash.Add([&] { ++crashes; });

    // The riders the ladle carries into the saw.
    std::vector<engine::Ref<HumanController>> riders;
    ASSERT_TRUE(g.FramesUntil(
        [&] {
            if (!ladle.IsCrashed()) {
                riders.clear();
                for (HumanController* h : g.Humans())
                    if (h->CurrentState() == HumanState::INSIDE_LADLE) riders.emplace_back(h);
            }
            return ladle.IsCrashed();
        },
        300))
        << "the ladle never reached the saw";
    ASSERT_GE(riders.size(), 2u);
    const double crashedAt = engine::Time::GameTime();
    const int humansLeft = g.Level().HumanCount();
    const int points = g.Level().CurrentWavePointsCount();
    EXPECT_EQ(points, 0);

    // Once: one report, one shake, one lightning, one explosion, the game screen hidden.
    EXPECT_EQ(crashes, 1);
    EXPECT_EQ(shake.shakes, 1);
    EXPECT_EQ(screens.lightnings, 1);
    EXPECT_EQ(Explosions(g), 1);
    ASSERT_FALSE(screens.states.empty());
    EXPECT_TRUE(screens.states.back().Is<UiState::HideGameUI>());
    EXPECT_TRUE(g.Level().IsLadleCrashed());
    // Hidden, stopped, and nothing of it collides or senses any more.
    EXPECT_FALSE(ladle.IsVisible());
    EXPECT_FALSE(ladle.Parts().meshRenderer->Enabled());
    EXPECT_FALSE(ladle.Enabled());
    EXPECT_EQ(glm::length(ladle.Body()->Velocity()), 0.0f);
    for (engine::Collider* c : ladle.Parts().colliders) EXPECT_FALSE(c->Enabled());
    EXPECT_FALSE(ladle.Parts().blockCatchZone->Enabled());
    EXPECT_FALSE(ladle.Parts().blockCatchZoneSolid->Enabled());

    // A second contact and a second report change nothing.
    ladle.Crash();
    ladle.OnLadleCrash.Raise();
    g.Frames(2);
    EXPECT_EQ(shake.shakes, 1);
    EXPECT_EQ(screens.lightnings, 1);
    EXPECT_EQ(Explosions(g), 1);

    // The explosion lives its aliveTime of game time; the riders stay in the holder till it ends.
    const float aliveTime =
        g.Runtime().ActiveScene().FindObjectOfType<ExplosionEffect>()->AliveTime();
    // (Riders do not collide with the ground: without the bowl under them they would sink.)
    std::vector<float> heldAt;
    for (auto& r : riders) heldAt.push_back(r->rbs[0]->Position().y);
    float sunk = 0.0f;
    int fewestRiders = g.Riders();
    ASSERT_TRUE(g.FramesUntil(
        [&] {
            if (Explosions(g) == 0) return true;
            fewestRiders = std::min(fewestRiders, g.Riders());
            for (size_t i = 0; i < riders.size(); ++i)
                if (riders[i].Get())
                    sunk = std::max(sunk, heldAt[i] - riders[i]->rbs[0]->Position().y);
            return false;
        },
        200));
    EXPECT_NEAR(engine::Time::GameTime() - crashedAt, aliveTime, 2 * GameScene::kFrameTime);
    EXPECT_EQ(fewestRiders, static_cast<int>(riders.size()));
    EXPECT_LT(sunk, 0.05f);
    // Then the riders are gone, uncounted: neither caught nor escaped, and the wave's count of
    // humans on the field does not fall for them.
    g.Frames(1);
    EXPECT_EQ(g.Riders(), 0);
    for (auto& r : riders) EXPECT_TRUE(!r.Get() || r->IsLeaving());
    const HumanCensus census = TakeHumanCensus(g.Level());
    EXPECT_EQ(census.caught, points);
    EXPECT_EQ(census.escaped, 0);
    EXPECT_EQ(g.Level().HumanCount(), humansLeft);
    // The level failed: the game controller paused and shows the failed screen.
    ASSERT_TRUE(game.PendingResult().has_value());
    ASSERT_TRUE(game.PendingResult()->uiState.has_value());
    EXPECT_TRUE(game.PendingResult()->uiState->Is<UiState::LevelFailed>());
    EXPECT_EQ(game.State(), GameState::PAUSE);
    EXPECT_TRUE(screens.states.back().Is<UiState::LevelFailed>());
}


// A saw on its path reaching the parked ladle: nothing steers the ladle, so the crash must come
// before the saw has moved it (it was shoved some 0.8 units and turned 15 degrees over about 15
// frames before the report).
TEST(CrashScenario, ASawReachingTheParkedLadleCrashesItWhereItStood) {
    for (double z : {4.0, 4.5, 5.0}) {
        SCOPED_TRACE(z);
        ContentCopy content;
        nlohmann::json wave = FieldWave(FiveInTheLadlesPath());
        wave["obstacles"] = {{{"config", "obstacles/Saw.json"},
                              {"position", {2.0, 0.4, 10.0}},
                              {"size", {1.4, 0.8, 0.2}},
                              {"path", {{2.0, 0.4, 10.0}, {2.0, 0.4, 6.0}}}}};
        PlaceFieldWave(content, wave);
        content.Patch("ladle/positions/DefaultLadlePosition.json", {{"position", {2.0, 0.029, z}}});
        GameScene g("", 7, content.Dir());
        Ladle& ladle = g.TheLadle();
        g.Frames(2);
        const engine::Vector3 start = ladle.transform().Position();
        const engine::Quaternion startRotation = ladle.transform().Rotation();
        engine::Vector3 atCrash{};
        engine::Quaternion rotationAtCrash{};
        ladle.OnLadleCrash.Add([&] {
            atCrash = ladle.transform().Position();
            rotationAtCrash = ladle.transform().Rotation();
        });
        if (!g.FramesUntil([&] { return ladle.IsCrashed(); }, 400)) {
            ADD_FAILURE() << "no crash";
            continue;
        }
        EXPECT_LT(glm::length(atCrash - start), 0.05f);
        const float turned = glm::degrees(glm::angle(glm::inverse(startRotation) * rotationAtCrash));
        EXPECT_LT(std::min(turned, 360.0f - turned), 1.0f);
    }
}

}  // namespace
}  // namespace pellimo::testing
