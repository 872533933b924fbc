// The hourly button's cooldown text and length, and the gift bar's fill.
#include <gtest/gtest.h>

#include "shop/GiftProgressFill.h"
#include "shop/HourlyCooldown.h"

namespace pellimo {
namespace {

TEST(CooldownText, CountsWholeMinutes) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{3600, "60:00"}, {3599, "59:59"}, {3000, "50:00"}, {1, "00:01"},
                 {0, "00:00"},    {-5, "00:00"},   {7265, "121:05"}};
    for (const auto& c : cases) EXPECT_EQ(CooldownText(c.seconds), c.text) << c.seconds;
}

TEST(CooldownLeft, LocksForTheRestOfTheTimeoutAndNeverLonger) {
    const int64_t t = 1'800'000'000;
    const float hour = 3600.0f;
    EXPECT_EQ(CooldownLeft(0, t, hour), 0.0f) << "never granted";
    EXPECT_EQ(CooldownLeft(t - 600, t, hour), 3000.0f) << "ten minutes after: 50:00 left";
    EXPECT_EQ(CooldownLeft(t - 3600, t, hour), 0.0f) << "exactly the timeout after: free";
    EXPECT_EQ(CooldownLeft(t - 3599, t, hour), 1.0f);
    EXPECT_EQ(CooldownLeft(t + 86400, t, hour), hour)
        << "a stamp a day ahead of the clock locks for one timeout, not a day and an hour";
    EXPECT_EQ(CooldownLeft(t - 10, t, 0.0f), 0.0f) << "no cooldown set";
}

// Frames of the fill at 60 a second until it reports its end (or gives up).
struct FillRun {
    int frames = 0;
    std::optional<int32_t> end;
};

FillRun RunFill(GiftProgressFill& fill, float animationTime, int limit = 1000) {
    FillRun run;
    while (run.frames < limit && !run.end) {
        run.end = fill.Advance(1.0f / 60.0f, animationTime);
        ++run.frames;
    }
    return run;
}

TEST(GiftProgressFill, EveryFillTakesTheSameTimeAndEndsOnItsTarget) {
    GiftProgressFill fill;
    fill.Set(1, false);
    FillRun one = RunFill(fill, 2.0f);
    EXPECT_FALSE(one.end) << "a set without animation reports nothing";
    fill.Set(2, true);
    one = RunFill(fill, 2.0f);
    ASSERT_TRUE(one.end);
    EXPECT_EQ(*one.end, 2);
    fill.Reset();
    fill.Set(3, true);
    const FillRun three = RunFill(fill, 2.0f);
    ASSERT_TRUE(three.end);
    EXPECT_EQ(*three.end, 3);
    EXPECT_NEAR(one.frames, 30, 1) << "1 / animationTime seconds";
    EXPECT_EQ(one.frames, three.frames);
    EXPECT_FLOAT_EQ(fill.Fill(), 3.0f);
}

TEST(GiftProgressFill, ATargetBelowTheFillIsReachedOnTheNextFrame) {
    GiftProgressFill fill;
    fill.Set(3, false);
    fill.Set(1, true);
    const FillRun run = RunFill(fill, 2.0f);
    EXPECT_EQ(run.frames, 1);
    ASSERT_TRUE(run.end);
    EXPECT_EQ(*run.end, 1);
    EXPECT_FLOAT_EQ(fill.Fill(), 1.0f);
}

TEST(GiftProgressFill, AnAnimatedTargetEqualToTheShownValueEndsOnTheNextFrame) {
    // Two skipped levels between wins show the same count again: the level complete screen
    // waits for this end before it offers its buttons.
    GiftProgressFill fill;
    fill.Set(2, false);
    fill.Set(2, true);
    const FillRun run = RunFill(fill, 2.0f);
    EXPECT_EQ(run.frames, 1);
    ASSERT_TRUE(run.end);
    EXPECT_EQ(*run.end, 2);
    EXPECT_FALSE(RunFill(fill, 2.0f).end) << "one end per set";

    // Mid-fill, a new target equal to the truncated fill ends there too, on a whole value.
    fill.Set(1, false);
    fill.Set(2, true);
    for (int i = 0; i < 15; ++i) ASSERT_FALSE(fill.Advance(1.0f / 60.0f, 2.0f));
    ASSERT_GT(fill.Fill(), 1.0f);
    fill.Set(1, true);
    const FillRun back = RunFill(fill, 2.0f);
    EXPECT_EQ(back.frames, 1);
    EXPECT_FLOAT_EQ(fill.Fill(), 1.0f);
}

TEST(GiftProgressFill, AJumpDuringAFillCancelsItsEnd) {
    GiftProgressFill fill;
    fill.Set(2, true);
    fill.Advance(1.0f / 60.0f, 2.0f);
    fill.Set(0, false);
    EXPECT_FALSE(RunFill(fill, 2.0f).end);
    EXPECT_FLOAT_EQ(fill.Fill(), 0.0f);
}

}  // namespace
}  // namespace pellimo
