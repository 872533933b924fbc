// The bot finger: where it steers from what it sees, how it drags, and that it plays level 1.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AutoPlayer.h"
#include "platform/TempFolder.h"
#include "support/ProgramRun.h"

namespace pellimo::app {
namespace {

using engine::Vector3;

TEST(AutoPlayerTest, CollectsUntilTheRidersCompleteTheWaveThenDelivers) {
    const Vector3 human(1, 0, 3), target(-3, 0, 1);
    struct Case {
        const char* what;
        int riders, maxRiders, caught, needed;
        bool anyoneFree, hasTarget;
        std::optional<Vector3> goal;
    };
    const Case cases[] = {
        {"empty bowl: the nearest human", 0, 20, 0, 3, true, true, human},
        {"riders short of the wave: more", 2, 20, 0, 3, true, true, human},
        {"riders complete the wave: deliver", 2, 20, 1, 3, true, true, target},
        {"full bowl: deliver", 20, 20, 0, 30, true, true, target},
        {"nobody left to collect: deliver", 1, 20, 0, 3, false, true, target},
        {"wave safe: collect everyone first", 2, 20, 3, 3, true, true, human},
        {"nothing to do: rest", 0, 20, 0, 3, false, true, std::nullopt},
        {"no target: keep collecting", 2, 20, 1, 3, true, false, human},
        {"no target and full: rest", 20, 20, 0, 3, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        AutoPlayerView view;
        view.riders = c.riders;
        view.maxRiders = c.maxRiders;
        view.caught = c.caught;
        view.needed = c.needed;
        if (c.anyoneFree) view.nearestFree = human;
        if (c.hasTarget) view.nearestTarget = target;
        const std::optional<Vector3> goal = AutoPlayerGoal(view);
        ASSERT_EQ(goal.has_value(), c.goal.has_value()) << c.what;
        if (goal) {
            EXPECT_EQ(*goal, *c.goal) << c.what;
        }
    }
}

TEST(AutoPlayerTest, DragsAlongTheWorldDirectionAndSlowsNearTheGoal) {
    AutoPlayerView ladle;  // at the origin, default speed and pointer units
    // Ahead (+z) is up the screen: pixel y falls; to the right (+x) pixel x grows.
    const engine::Vector2 ahead = AutoPlayerFingerStep(ladle, Vector3(0, 0, 10), 960);
    EXPECT_FLOAT_EQ(ahead.x, 0.0f);
    EXPECT_LT(ahead.y, 0.0f);
    const engine::Vector2 right = AutoPlayerFingerStep(ladle, Vector3(10, 0, 0), 960);
    EXPECT_GT(right.x, 0.0f);
    EXPECT_FLOAT_EQ(right.y, 0.0f);
    // Far goals drag at cruise speed, near ones slower, the goal itself not at all.
    EXPECT_FLOAT_EQ(AutoPlayerFingerStep(ladle, Vector3(0, 0, 20), 960).y, ahead.y);
    EXPECT_LT(std::abs(AutoPlayerFingerStep(ladle, Vector3(0, 0, 1), 960).y), std::abs(ahead.y));
    EXPECT_EQ(AutoPlayerFingerStep(ladle, ladle.ladle, 960), engine::Vector2(0.0f));
    // The same drag is twice the pixels on a screen twice as tall.
    EXPECT_FLOAT_EQ(AutoPlayerFingerStep(ladle, Vector3(0, 0, 10), 1920).y, 2.0f * ahead.y);
}

TEST(AutoPlayerTest, GoesRoundADeadlyObstacleOnTheWayAndBacksAwayFromOneTooClose) {
    AutoPlayerView view;
    view.ladle = Vector3(0, 0, 0);
    const Vector3 goal(0, 0, 10);
    EXPECT_EQ(AutoPlayerWaypoint(view, goal), goal);  // nothing in the way

    view.hazards = {{Vector3(6, 0, 5), 0.5f}};  // well beside the way
    EXPECT_EQ(AutoPlayerWaypoint(view, goal), goal);

    view.hazards = {{Vector3(0.5f, 0, 5), 0.5f}};  // on the way, a little to the right
    const Vector3 round = AutoPlayerWaypoint(view, goal);
    EXPECT_LT(round.x, 0.5f - 0.5f - 2.5f);  // passes it on the left, the bowl's reach clear
    EXPECT_NEAR(round.z, 5.0f, 1e-4f);

    view.hazards = {{Vector3(0, 0, 9), 0.5f}, {Vector3(0, 0, 5), 0.5f}};  // the nearer one first
    EXPECT_NEAR(AutoPlayerWaypoint(view, goal).z, 5.0f, 1e-4f);

    view.hazards = {{Vector3(0, 0, 1), 0.5f}};  // the bowl already almost on it
    const Vector3 away = AutoPlayerWaypoint(view, goal);
    EXPECT_LT(away.z, 0.0f);
    EXPECT_GT(std::abs(away.z - 1.0f), 0.5f + 2.5f);
}

// The program with a fresh data folder of its own: exit code and standard output.
ProgramRun RunPellimo(const std::string& args) {
    const testing_support::TempFolder data;
    return PellimoOut("--data-dir " + data.Path().string() + " " + args);
}

TEST(AutoPlayerTest, TheBotClearsTheFirstWaveOfLevelOneAndNeverCrashesOnLevelSix) {
    for (const char* seed : {"1", "2", "3"}) {
        const ProgramRun run = RunPellimo(
            std::string("--headless --no-loading-screen --autoplay --level 1 --frames 300 --seed ") + seed + " --report -");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const nlohmann::json report = nlohmann::json::parse(run.output);
        EXPECT_EQ(report["errors"], 0) << seed;
        EXPECT_EQ(report["level"], 1) << seed;
        // Level 1's only wave wants 3 of its 5 humans.
        EXPECT_GE(report["humans"]["caught"].get<int>(), 3) << seed << ": " << report.dump();
    }
    // Level 6 has a travelling saw across the field.
    const ProgramRun run = RunPellimo("--headless --no-loading-screen --autoplay --level 6 --frames 1800 --report -");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(nlohmann::json::parse(run.output)["ladle"]["crashed"].get<bool>());
}

TEST(AutoPlayerTest, TheBotAndAnInputScriptCannotBothHaveTheFinger) {
    EXPECT_EQ(RunPellimo("--headless --no-loading-screen --autoplay --input-script /dev/null").exitCode, 2);
}

}  // namespace
}  // namespace pellimo::app
