// Headless runs on the shipped first level where the level moves on under the ladle: a rider
// kept in the bowl across a wave change, a crash just after the next wave was requested, and a
// human lost off the field while the ladle lies wrecked.
#include "GameSceneKit.h"
#include "engine/core/Log.h"
#include "game/GameController.h"

namespace pellimo::testing {
namespace {

// The next wave without putting the ladle back, as a bonus level's waves follow each other.
LevelState NextWaveWithoutReset() {
    return LevelState(std::nullopt, false, 0, std::nullopt, std::nullopt);
}

// The wave a rider came with is destroyed while it rides; when it later falls out of the bowl
// there is no field of its own to fall onto: it is taken away, counting nothing.
TEST(WaveChangeScenario, ARiderWhoseWaveWasReplacedIsTakenAwayWhenItFallsOut) {
    engine::LogCapture log;
    GameScene g;
    g.Frames(30);
    ASSERT_FALSE(g.Humans().empty());
    engine::Ref<HumanController> rider(g.Humans()[0]);
    rider->ChangeState(HumanState::INSIDE_LADLE);
    g.Frames(2);
    ASSERT_EQ(g.Riders(), 1);
    g.Level().ChangeLevelState(NextWaveWithoutReset());
    g.Frames(5);
    ASSERT_TRUE(rider.Get()) << "riders stay in the bowl across waves";
    const int32_t humansOfTheNewWave = g.Level().HumanCount();

    rider->ChangeState(HumanState::RAGDOLL_OUTSIDE_LADLE);
    g.Frames(2);
    EXPECT_FALSE(rider.Get());
    EXPECT_EQ(g.Riders(), 0);
    EXPECT_EQ(g.Level().HumanCount(), humansOfTheNewWave);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0);
}

// A crash after the next wave was requested: the new wave is set up meanwhile, so the crash
// fails nothing, and when its explosion ends the wreck is put back for the new wave.
TEST(WaveChangeScenario, AWreckWhoseWaveWasReplacedIsPutBackForTheNewWave) {
    GameScene g;
    g.Frames(30);
    GameController& game = *g.Runtime().FindObjectOfType<GameController>();
    g.Level().ChangeLevelState(NextWaveWithoutReset());
    g.TheLadle().Crash();
    ASSERT_TRUE(g.FramesUntil([&] { return !g.TheLadle().IsCrashed(); }, 300))
        << "the ladle stays wrecked";
    EXPECT_TRUE(g.TheLadle().Enabled());
    EXPECT_TRUE(g.TheLadle().IsVisible());
    EXPECT_FALSE(game.PendingResult().has_value());
    EXPECT_NE(g.Level().CurrentWave(), nullptr);
}

// After a crash every removal is silent: a human lost off the field does not lower the wave's
// count, so the explosion, not the field, decides the wave.
TEST(WaveChangeScenario, AHumanLostOffTheFieldAfterACrashCountsNothing) {
    GameScene g;
    g.Frames(30);
    std::vector<HumanController*> humans = g.Humans();
    ASSERT_GE(humans.size(), 2u);
    g.TheLadle().Crash();
    g.Frames(1);
    ASSERT_TRUE(g.Level().IsLadleCrashed());
    const int32_t before = g.Level().HumanCount();
    engine::Ref<HumanController> lost(humans[0]);
    for (engine::Rigidbody* rb : lost->rbs) rb->SetIsKinematic(true);
    lost->rbs[0]->transform().SetPosition({0.0f, -5.0f, 0.0f});
    g.Frames(3);
    EXPECT_TRUE(!lost.Get() || lost->IsLeaving());
    EXPECT_EQ(g.Level().HumanCount(), before);
}

}  // namespace
}  // namespace pellimo::testing
