// The wall clock's local calendar conversion.
#include "engine/platform/WallClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

TEST(WallClock, LocalDateTimeFollowsTheTimeZone) {
    struct Case {
        const char* zone;
        int64_t unixSeconds;
        engine::LocalDateTime expected;
    };
    const Case cases[] = {
        {"UTC0", 0, {1970, 1, 1, 0, 0, 0}},
        {"UTC0", 951782399, {2000, 2, 28, 23, 59, 59}},
        {"JST-9", 951782400, {2000, 2, 29, 9, 0, 0}},
        {"EST5", 1767225600, {2025, 12, 31, 19, 0, 0}},
    };
    for (const Case& c : cases) {
        ::setenv("TZ", c.zone, 1);
        ::tzset();
        engine::LocalDateTime t = engine::WallClock::ToLocal(c.unixSeconds);
        EXPECT_EQ((std::array{t.year, t.month, t.day, t.hour, t.minute, t.second}),
                  (std::array{c.expected.year, c.expected.month, c.expected.day, c.expected.hour,
                              c.expected.minute, c.expected.second}))
            << c.zone << " " << c.unixSeconds;
    }
    ::unsetenv("TZ");
    ::tzset();
    // Seconds since 1970 UTC: the same count the C library gives, whatever the zone.
    EXPECT_NEAR(static_cast<double>(engine::WallClock::UnixSeconds()),
                static_cast<double>(std::time(nullptr)), 1.0);
}

}  // namespace

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

// A clock started at a chosen second moves with the run's real-time clock (headless: the fixed
// frame time), also while the game is paused, and goes back to the system's when asked.
TEST(WallClock, AStartedClockMovesWithTheRunsRealTime) {
    engine::Runtime runtime;
    engine::WallClock::StartAt(1'800'000'000);
    EXPECT_TRUE(engine::WallClock::IsStarted());
    EXPECT_EQ(engine::WallClock::UnixSeconds(), 1'800'000'000);
    engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 59; ++i) runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(engine::WallClock::UnixSeconds(), 1'800'000'000) << "59 frames: not yet a second";
    for (int i = 0; i < 62; ++i) runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(engine::WallClock::UnixSeconds(), 1'800'000'002);
    engine::WallClock::UseSystemClock();
    EXPECT_NEAR(static_cast<double>(engine::WallClock::UnixSeconds()),
                static_cast<double>(std::time(nullptr)), 1.0);
}

}  // namespace
