// The window's frame deltas: wall-clock time while focused, no frames while not, and no jump for
// the time spent away.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/FramePacer.h"

namespace {

TEST(FramePacerTest, FocusedFramesAdvanceByTheWallClockAndUnfocusedOnesDoNotRun) {
    const struct {
        double now;
        bool focused;
        std::optional<double> delta;
    } steps[] = {
        {10.0, true, 0.0},            // the first frame has nothing to measure from
        {10.016, true, 0.016},
        {10.05, true, 0.034},
        {11.0, false, std::nullopt},  // focus lost: no frame
        {25.0, false, std::nullopt},
        {40.0, true, 0.0},            // back: the 29 s away are not game time
        {40.02, true, 0.02},
        {40.01, true, 0.0},           // a clock that steps back gives no negative time
    };
    pellimo::app::FramePacer pacer;
    for (const auto& s : steps) {
        const std::optional<double> got = pacer.Tick(s.now, s.focused);
        ASSERT_EQ(got.has_value(), s.delta.has_value()) << "at " << s.now;
        if (got) {
            EXPECT_NEAR(*got, *s.delta, 1e-9) << "at " << s.now;
        }
        EXPECT_EQ(pacer.Paused(), !s.focused);
    }
}

}  // namespace
