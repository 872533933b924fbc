// The bonus timer's text and the sliding number's counting, frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/SlideNumbers.h"
#include "ui/TimerTexts.h"

namespace pellimo {
namespace {

TEST(BonusTimerText, ShowsSecondsOfTheMinuteAndCutsTheTenths) {
    // The whole minutes are dropped and the tenths are cut, not rounded: 65.5 leaves 5.5 and gives
    // "05:5", and 59.99 gives "59:9" where rounding would spill over into 60. Negative, NaN and
    // infinite times all read as zero.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {7.25f, "07:2"}, {0.05f, "00:0"}, {65.5f, "05:5"}, {59.99f, "59:9"},
        {60.0f, "00:0"}, {0.0f, "00:0"},  {9.999f, "09:9"}, {-1.5f, "00:0"},
        {NAN, "00:0"},   {INFINITY, "00:0"},
    };
    for (const auto& c : cases) EXPECT_EQ(BonusTimerText(c.seconds), c.text) << c.seconds;
}

TEST(ShownNumber, RoundsHalvesAwayFromZero) {
    EXPECT_EQ(ShownNumber(2.5f), 3);
    EXPECT_EQ(ShownNumber(-2.5f), -3);
    EXPECT_EQ(ShownNumber(2.49f), 2);
    // Converting a float outside the int32 range, or NaN, is undefined in C++, so the function has
    // to settle both itself: too large gives the highest int32, NaN gives 0.
    EXPECT_EQ(ShownNumber(1e12f), INT32_MAX);
    EXPECT_EQ(ShownNumber(NAN), 0);
}

// Counts the shown values a slide passes through at 60 frames a second.
struct SlideRun {
    // Holds each new value once and leaves out the start value, so 40 to 100 gives the 60 entries
    // 41 to 100.
    std::vector<int32_t> shown;
    int frames = 0;
};

SlideRun Slide(int32_t from, int32_t to, float animationTime) {
    SlideNumbers n;
    n.Jump(from);
    n.SlideTo(to);
    SlideRun run;
    int32_t last = ShownNumber(n.currentNumber);
    // The frame cap ends the loop even if a slide never finishes, so a broken slide fails a check
    // and does not hang the run.
    while (n.IsSliding() && run.frames < 10000) {
        n.Advance(1.0f / 60.0f, animationTime);
        ++run.frames;
        const int32_t now = ShownNumber(n.currentNumber);
        // A value that stays for several frames is recorded once, and a value that is jumped over
        // is missing from the list, which the size checks would show.
        if (now != last) run.shown.push_back(now);
        last = now;
    }
    return run;
}

TEST(SlideNumbers, ASlideTakesItsTimeWhateverTheDistanceAndStopsOnTheTarget) {
    const SlideRun up = Slide(40, 100, 1.5f);
    ASSERT_EQ(up.shown.size(), 60u) << "one change per shown value from 41 to 100";
    EXPECT_EQ(up.shown.front(), 41);
    EXPECT_EQ(up.shown.back(), 100);
    // One frame of slack allows for the rounding that builds up when 1/60 is added 90 times.
    EXPECT_NEAR(up.frames, 90, 1) << "1.5 s at 60 frames a second";

    const SlideRun down = Slide(25, 0, 1.5f);
    ASSERT_EQ(down.shown.size(), 25u);
    EXPECT_EQ(down.shown.front(), 24);
    EXPECT_EQ(down.shown.back(), 0);
    EXPECT_NEAR(down.frames, 90, 1);

    // Here about 78 values pass per frame, so only the frame counts are compared, not the values
    // shown.
    EXPECT_EQ(Slide(3, 7000, 1.5f).frames, up.frames) << "the time does not depend on the distance";
    EXPECT_EQ(Slide(3, 3, 1.5f).frames, 0) << "a slide to the shown value does nothing";
    EXPECT_EQ(Slide(0, 10, 0.0f).frames, 1) << "a zero-length slide jumps on the next frame";
}

TEST(SlideNumbers, ARetargetStartsFromTheValueShown) {
    SlideNumbers n;
    n.Jump(0);
    n.SlideTo(100);
    // 45 frames are 0.75 s, half of the 1.5 s slide, so the number stands near 50 when the target
    // changes. The new slide must take that 50 as its start, not the old start 0 or the old target
    // 100.
    for (int i = 0; i < 45; ++i) n.Advance(1.0f / 60.0f, 1.5f);
    EXPECT_NEAR(n.currentNumber, 50.0f, 0.5f);
    n.SlideTo(0);
    EXPECT_NEAR(n.initialNumber, 50.0f, 0.5f);
    for (int i = 0; i < 90; ++i) n.Advance(1.0f / 60.0f, 1.5f);
    EXPECT_FLOAT_EQ(n.currentNumber, 0.0f);
}

}  // namespace
}  // namespace pellimo
