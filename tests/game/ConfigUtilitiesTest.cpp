// The coin bonus draw, the nearest exit, and the countdown clock.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/CountdownClock.h"
#include "game/CoinBonusConfig.h"
#include "game/WaveController.h"

namespace pellimo {
namespace {

// From 12 to 18 the one multiple of five is 15, and the bounds 12 and 18 join it. In the last case
// the next multiple, 2147483650, no longer fits in an int32_t, and the upper bound is not among
// the values.
TEST(CoinBonus, DrawsMultiplesOfFiveInsideTheRangeOrItsBounds) {
    struct Case {
        int32_t min, max;
        std::set<int32_t> values;
    };
    engine::Random::InitState(9);
    for (const Case& c :
         {Case{10, 30, {10, 15, 20, 25, 30}}, Case{12, 18, {12, 15, 18}}, Case{7, 7, {7}},
          Case{2147483640, 2147483647, {2147483640, 2147483645}}}) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        CoinBonusConfig config{c.min, c.max};
        std::set<int32_t> seen;
        // With 400 draws from a fixed seed, the set must equal the expected one: no stray value,
        // and none left out.
        for (int i = 0; i < 400; ++i) seen.insert(config.GetCoinBonus());
        EXPECT_EQ(seen, c.values);
    }
}

TEST(NearestExit, TheFirstStrictlyNearerChildWinsSoTiesKeepTheEarlier) {
    engine::Runtime runtime;
    auto wave = std::make_shared<WaveTemplate>();
    wave->file = "waves/exits.json";
    wave->exits = {{{-2.0f, 0.0f, 0.0f}}, {{2.0f, 0.0f, 0.0f}}, {{0.0f, 0.0f, 5.0f}}};
    WaveController& controller = BuildWave(runtime.ActiveScene(), nullptr, wave);
    struct Case {
        engine::Vector3 from, exit;
    };
    // From the origin two exits are 2 away and the first wins. From (0, 0, 2.5) the third is 2.5
    // away against about 3.2 for the others.
    for (Case c : {Case{{0, 0, 0}, {-2, 0, 0}}, Case{{0, 0, 4}, {0, 0, 5}},
                   Case{{1, 0, 0}, {2, 0, 0}}, Case{{0, 0, 2.5f}, {0, 0, 5}}}) {
        EXPECT_EQ(controller.GetNearestExitPosition(c.from), c.exit) << c.from.x << "," << c.from.z;
    }
    // The tie at the origin goes to the first child whatever the order of the others.
    controller.exitControllerParent->transform.GetChild(1).SetSiblingIndex(0);
    // The second exit is now the first child, so the same tie falls to it: the order is taken from
    // the scene's children at the time of the call, not from the wave's list.
    EXPECT_EQ(controller.GetNearestExitPosition({0, 0, 0}), engine::Vector3(2, 0, 0));

    auto noExits = std::make_shared<WaveTemplate>();
    noExits->file = "waves/none.json";
    WaveController& empty = BuildWave(runtime.ActiveScene(), nullptr, noExits);
    EXPECT_THROW(empty.GetNearestExitPosition({0, 0, 0}), engine::InvalidOperationError);
}

TEST(Countdown, CountsDownOnlyWhileRunningAndExpiresOnce) {
    engine::CountdownClock clock;
    std::vector<std::string> events;
    // Times are noted in tenths, so "t7" stands for 0.7 seconds.
    clock.OnTimeWithMillisecondsChanged.Add(
        [&](float t) { events.push_back("t" + std::to_string(static_cast<int>(t * 10))); });
    clock.OnWholeSecondsChanged.Add([&](int s) { events.push_back("s" + std::to_string(s)); });
    clock.OnExpired.Add([&] { events.push_back("expired"); });
    EXPECT_TRUE(clock.IsPaused());
    // Reset reports both values at once, even while the clock is paused.
    clock.Reset(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"t10", "s1"}));
    clock.Update(0.5f);
    EXPECT_FLOAT_EQ(clock.TimeLeft(), 1.0f) << "paused";
    clock.Unpause();
    events.clear();
    clock.Update(0.04f);  // 0.96 shows as 1.0: nothing new
    EXPECT_TRUE(events.empty());
    // 0.96 less 0.3 is 0.66, shown as 0.7. Whole seconds round up and stay at 1, so they are not
    // reported.
    clock.Update(0.3f);
    EXPECT_EQ(events, (std::vector<std::string>{"t7"}));
    events.clear();
    // A step past the end stops at 0 instead of going negative, and listeners hear of the expiry
    // before the zero values.
    clock.Update(5.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"expired", "t0", "s0"}));
    EXPECT_TRUE(clock.IsFinished());
    EXPECT_EQ(clock.TimeLeft(), 0.0f);
    events.clear();
    clock.Update(1.0f);
    EXPECT_TRUE(events.empty()) << "a finished clock stays quiet";
    clock.Reset(2.5f);
    EXPECT_FALSE(clock.IsFinished());
    EXPECT_FALSE(clock.IsPaused()) << "Reset keeps running or paused as it was";
    EXPECT_EQ(clock.WholeSeconds(), 3);
    // A negative time is refused before anything changes: the 2.5 seconds stay.
    EXPECT_THROW(clock.Reset(-1.0f), engine::ArgumentOutOfRangeError);
    EXPECT_FLOAT_EQ(clock.TimeLeft(), 2.5f);
}

}  // namespace
}  // namespace pellimo
