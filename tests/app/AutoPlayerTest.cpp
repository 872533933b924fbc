// The bot finger: where it steers from what it sees, how it drags, and that it plays level 1.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutoPlayer.h"
#include "platform/TempFolder.h"
#include "support/ContentCopy.h"
#include "support/ProgramRun.h"

namespace pellimo::app {
namespace {

using engine::Vector3;

TEST(AutoPlayerTest, CollectsUntilTheRidersCompleteTheWaveThenDelivers) {
    const Vector3 human(1, 0, 3), target(-6, 0, 1);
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

// Where the bot goes for humans, from small fields: two exits at the far corners, the bowl
// behind the crowd, as on the shipped levels; the goal must fall in the box named.
TEST(AutoPlayerTest, MeetsTheMostHumansAtOnceWhereTheyWillBe) {
    using Runner = std::pair<Vector3, Vector3>;
    const Vector3 still(0.0f);
    // A runner's velocity at the humans' speed towards the exit nearest to it.
    const std::vector<Vector3> exits = {Vector3(-4.5f, 0, 14), Vector3(4.5f, 0, 14)};
    auto running = [&](Vector3 at) {
        const Vector3 exit = at.x <= 0.0f ? exits[0] : exits[1];
        return Runner{at, glm::normalize(exit - at) * 3.2f};
    };
    struct Box {
        float xMin, xMax, zMin, zMax;
    };
    struct Case {
        const char* what;
        Vector3 ladle;
        std::vector<Runner> runners;
        std::vector<AutoPlayerHazard> hazards;
        Box goal;
    };
    const Case cases[] = {
        {"nobody runs yet: the thickest bunch, not the nearest one",
         Vector3(0, 0, -3),
         {{Vector3(-3.5f, 0, 3), still}, {Vector3(-1.75f, 0, 3), still}, {Vector3(-3.5f, 0, 4.5f), still},
          {Vector3(-1.75f, 0, 4.5f), still}, {Vector3(1.5f, 0, 3), still}},
         {},
         {-3.0f, -2.2f, 3.4f, 4.1f}},
        {"a crowd running for one exit: across its way ahead of it, not after the lone one",
         Vector3(0, 0, 4),
         {running(Vector3(-3, 0, 6)), running(Vector3(-2, 0, 6)), running(Vector3(-1, 0, 6.5f)),
          running(Vector3(-2.5f, 0, 7.5f)), running(Vector3(2, 0, 6))},
         {},
         {-5.0f, -1.0f, 8.5f, 12.0f}},
        {"a runner the bowl cannot reach before the exit takes it: the other one",
         Vector3(0, 0, 0),
         {running(Vector3(-4.2f, 0, 11.5f)), running(Vector3(2, 0, 4))},
         {},
         {1.0f, 4.5f, 4.0f, 11.0f}},
        {"the bunch beside a deadly obstacle: the lone one instead",
         Vector3(0, 0, 0),
         {{Vector3(-3, 0, 5), still}, {Vector3(-2.5f, 0, 5.5f), still}, {Vector3(3, 0, 5), still}},
         {{Vector3(-2.5f, 0, 7), 0.7f, true}},
         {2.5f, 3.5f, 4.5f, 5.5f}},
    };
    for (const Case& c : cases) {
        AutoPlayerView view;
        view.ladle = c.ladle;
        view.exits = exits;
        view.runners = c.runners;
        view.hazards = c.hazards;
        view.needed = 10;
        view.nearestFree = c.runners.front().first;
        const std::optional<Vector3> goal = AutoPlayerGoal(view);
        ASSERT_TRUE(goal.has_value()) << c.what;
        EXPECT_TRUE(goal->x >= c.goal.xMin && goal->x <= c.goal.xMax && goal->z >= c.goal.zMin &&
                    goal->z <= c.goal.zMax)
            << c.what << ": (" << goal->x << ", " << goal->z << ")";
    }
}

// Gold humans on a small field (exits at the far corners, the target up the middle): the bot
// goes by one when the detour is short and clear of anything deadly, not for one far off.
TEST(AutoPlayerTest, TakesAGoldHumanWhenTheDetourIsCheap) {
    using Runner = std::pair<Vector3, Vector3>;
    const Vector3 still(0.0f), target(0, 0, 12);
    struct Case {
        const char* what;
        Vector3 ladle;
        int riders, maxRiders;
        std::vector<Runner> runners;
        std::vector<bool> gold;
        std::vector<AutoPlayerHazard> hazards;
        Vector3 goal;  // within 0.5 of it
    };
    const Case cases[] = {
        {"delivering, a gold one just beside the way: by it", Vector3(0, 0, 4), 3, 20,
         {{Vector3(1.2f, 0, 7), still}}, {true}, {}, Vector3(1.2f, 0, 7)},
        {"delivering, the same one not gold: straight on", Vector3(0, 0, 4), 3, 20,
         {{Vector3(1.2f, 0, 7), still}}, {false}, {}, target},
        {"delivering, a gold one far behind: straight on", Vector3(0, 0, 4), 3, 20,
         {{Vector3(-4, 0, 1), still}}, {true}, {}, target},
        {"delivering, a gold one beside a saw: straight on", Vector3(0, 0, 4), 3, 20,
         {{Vector3(1.2f, 0, 7), still}}, {true}, {{Vector3(2.2f, 0, 8), 0.7f, true, true}}, target},
        {"delivering with a full bowl: straight on", Vector3(0, 0, 4), 3, 3,
         {{Vector3(1.2f, 0, 7), still}}, {true}, {}, target},
        {"collecting, a gold one a little farther than a plain one: the gold one", Vector3(0, 0, 2), 0, 20,
         {{Vector3(-2, 0, 5), still}, {Vector3(2.3f, 0, 5.2f), still}}, {false, true}, {}, Vector3(2.3f, 0, 5.2f)},
        {"collecting, a gold one far off: the plain one", Vector3(-3, 0, 3), 0, 20,
         {{Vector3(-3, 0, 5), still}, {Vector3(4.5f, 0, 1), still}}, {false, true}, {}, Vector3(-3, 0, 5)},
    };
    for (const Case& c : cases) {
        AutoPlayerView view;
        view.ladle = c.ladle;
        view.riders = c.riders;
        view.maxRiders = c.maxRiders;
        view.needed = 3;
        view.exits = {Vector3(-4.5f, 0, 14), Vector3(4.5f, 0, 14)};
        view.nearestTarget = target;
        view.runners = c.runners;
        view.gold = c.gold;
        view.hazards = c.hazards;
        view.nearestFree = c.runners.front().first;
        const std::optional<Vector3> goal = AutoPlayerGoal(view);
        ASSERT_TRUE(goal.has_value()) << c.what;
        EXPECT_LT(glm::length(*goal - c.goal), 0.5f) << c.what << ": (" << goal->x << ", " << goal->z << ")";
    }
}

TEST(AutoPlayerTest, WithNothingToDoLeavesTheTargetClear) {
    AutoPlayerView view;
    view.nearestTarget = Vector3(-3.5f, 0, 1);
    view.ladle = Vector3(-3, 0, 1.5f);  // on the target, the bowl empty, nobody to collect
    const std::optional<Vector3> off = AutoPlayerGoal(view);
    ASSERT_TRUE(off.has_value());
    EXPECT_GT(glm::length(*off - *view.nearestTarget), 4.0f);
    EXPECT_GT(off->x, -3.0f) << "away on the side the bowl is";
    view.ladle = *off;
    EXPECT_FALSE(AutoPlayerGoal(view).has_value()) << "clear of it: the finger rests";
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
    EXPECT_GT(glm::length(away - view.hazards[0].centre), 0.5f + 2.5f);
    // Aslant, not straight back: the handle trails behind the bowl.
    EXPECT_GT(std::abs(away.x), 1.0f);
    // And to the side where nothing else stands: a crate on the one side, the other taken.
    view.hazards.push_back({Vector3(2.5f, 0, -1.5f), 0.7f, false, false});
    EXPECT_LT(AutoPlayerWaypoint(view, goal).x, -1.0f);
    view.hazards.back().centre = Vector3(-2.5f, 0, -1.5f);
    EXPECT_GT(AutoPlayerWaypoint(view, goal).x, 1.0f);
}

TEST(AutoPlayerTest, GoesRoundWhatStandsInItsWayOnTheSafeSide) {
    AutoPlayerView view;  // the bowl at the origin, its goal straight ahead
    const Vector3 goal(0, 0, 10);
    struct Case {
        const char* what;
        std::vector<AutoPlayerHazard> hazards;
        int side;  // -1 round on the left (x < 0), +1 on the right, 0 straight to the goal
    };
    const AutoPlayerHazard crate{Vector3(0.3f, 0, 8.5f), 0.7f, false, false};
    const Case cases[] = {
        {"a still crate just before the goal, in the way: round it", {crate}, -1},
        {"a moving one there: bumped along", {{crate.centre, 0.7f, false, true}}, 0},
        {"a still one beside the goal, not in the way: bumped along", {{Vector3(2.2f, 0, 8.5f), 0.7f, false, false}}, 0},
        {"a crate half way, the way past its left, a saw there: round its right",
         {{Vector3(0.3f, 0, 5), 0.7f, false, false}, {Vector3(-4.0f, 0, 5.5f), 0.7f, true, true}},
         +1},
    };
    for (const Case& c : cases) {
        view.hazards = c.hazards;
        const Vector3 next = AutoPlayerWaypoint(view, goal);
        if (c.side == 0) {
            EXPECT_EQ(next, goal) << c.what;
        } else {
            EXPECT_GT(next.x * static_cast<float>(c.side), 2.0f) << c.what << ": x " << next.x;
        }
    }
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

// Two crowds of six alike left and right of the bowl's way to the target, one of them gold, on
// either side: the bot sweeps the gold one first and brings in (nearly) all of it, where a bot
// blind to gold took about half.
TEST(AutoPlayerTest, TheBotSweepsTheGoldCrowdOfTwoAlike) {
    for (const bool leftGold : {true, false}) {
        const testsupport::ContentCopy content("bot-gold");
        nlohmann::ordered_json humans = nlohmann::ordered_json::array();
        for (const float x : {-3.0f, -2.1f, -1.2f, 1.2f, 2.1f, 3.0f}) {
            for (const float z : {6.0f, 6.9f}) {
                nlohmann::ordered_json human = {{"position", {x, 0.0f, z}}};
                if ((x < 0.0f) == leftGold) human["isGold"] = true;
                humans.push_back(human);
            }
        }
        content.Edit("waves/Level01_Wave1.json", [&](nlohmann::ordered_json& wave) {
            wave["successCount"] = 5;
            wave["humans"] = humans;
            wave["targets"][0]["position"] = {0.0f, 0.0f, 11.0f};
        });
        const ProgramRun run =
            RunPellimo("--headless --autoplay --level 1 --levels 1 --ads unavailable --seed 1 --frames 3600 "
                       "--now 1800000000 --content-dir " + content.Dir().string() + " --report -");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const nlohmann::json played = nlohmann::json::parse(run.output)["levels"].at(0);
        const char* side = leftGold ? "left crowd gold" : "right crowd gold";
        EXPECT_EQ(played["outcome"], "complete") << side;
        EXPECT_GE(played["goldCoins"].get<int>(), 5) << side;
    }
}

TEST(AutoPlayerTest, TheBotAndAnInputScriptCannotBothHaveTheFinger) {
    EXPECT_EQ(RunPellimo("--headless --no-loading-screen --autoplay --input-script /dev/null").exitCode, 2);
}

}  // namespace
}  // namespace pellimo::app
