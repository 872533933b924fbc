// When the rising catch labels start: spreading quick catches, the midpoint after launched
// labels, removal after the effect, and a pool with no free label.
#include <gtest/gtest.h>

#include "ui/CounterLaunchQueue.h"

namespace pellimo {
namespace {

constexpr double L = 0.5;

TEST(CounterLaunchQueue, ThreeQuickCatchesAreSpreadOverTheFirstLabelsEffect) {
    CounterLaunchQueue q(L, 8);
    const double a = 10.0;
    EXPECT_DOUBLE_EQ(q.Schedule(a, 1), a);
    EXPECT_DOUBLE_EQ(q.Schedule(a, 2), a + L / 2) << "the second catch first lands halfway";
    EXPECT_DOUBLE_EQ(q.Schedule(a, 3), a + 2 * L / 3);
    ASSERT_EQ(q.Entries().size(), 3u);
    EXPECT_DOUBLE_EQ(q.Entries()[0].launchTime, a);
    EXPECT_DOUBLE_EQ(q.Entries()[1].launchTime, a + L / 3) << "the third catch moved it";
    EXPECT_EQ(q.Entries()[1].value, 2) << "moving keeps the value";
}

TEST(CounterLaunchQueue, LabelsWaitingAfterALaunchAreSpreadAfterIt) {
    CounterLaunchQueue q(L, 8);
    q.Schedule(0.0, 1);
    std::vector<int32_t> shown;
    auto take = [&](int32_t v) {
        shown.push_back(v);
        return true;
    };
    EXPECT_EQ(q.LaunchDue(0.1, take), 1);
    EXPECT_DOUBLE_EQ(q.Entries()[0].launchTime, 0.1) << "a launch records when it happened";
    // Every label launched: the midpoint between the last launch and the oldest one's end.
    EXPECT_DOUBLE_EQ(q.Schedule(0.2, 2), (0.1 + L + 0.1) * 0.5);
    // One launched, one waiting: the waiting one and the new one are spread after the launch,
    // the new one exactly at the end of the oldest label's effect.
    const double step = (0.1 + L - 0.1) / 2;
    EXPECT_DOUBLE_EQ(q.Schedule(0.2, 3), 0.1 + L);
    EXPECT_DOUBLE_EQ(q.Entries()[1].launchTime, 0.1 + step);
    q.LaunchDue(1.0, take);
    EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 3}));
}

TEST(CounterLaunchQueue, AMidpointInThePastLaunchesOnTheNextPass) {
    CounterLaunchQueue q(L, 8);
    q.Schedule(0.0, 1);
    q.LaunchDue(0.0, [](int32_t) { return true; });
    const double t = q.Schedule(0.45, 2);
    EXPECT_LT(t, 0.45);
    EXPECT_EQ(q.LaunchDue(0.46, [](int32_t) { return true; }), 1);
}

TEST(CounterLaunchQueue, EntriesGoWhenTheirEffectIsOverInOrder) {
    CounterLaunchQueue q(L, 8);
    q.Schedule(0.0, 1);
    q.Schedule(0.0, 2);  // at L/2
    q.LaunchDue(0.0, [](int32_t) { return true; });
    q.RemoveFinished(0.49);
    EXPECT_EQ(q.Entries().size(), 2u);
    q.RemoveFinished(0.5);
    ASSERT_EQ(q.Entries().size(), 1u);
    EXPECT_EQ(q.Entries()[0].value, 2);
}

TEST(CounterLaunchQueue, WithNoFreeLabelADueEntryWaitsAndIsDroppedWhenItsTimeIsPast) {
    CounterLaunchQueue q(L, 8);
    q.Schedule(0.0, 1);
    q.Schedule(0.0, 2);
    int free = 0;
    auto take = [&](int32_t) { return free-- > 0; };
    EXPECT_EQ(q.LaunchDue(0.3, take), 0) << "the pass stops at the first entry with no label";
    EXPECT_FALSE(q.Entries()[1].isLaunched) << "and does not go on to the next one";
    free = 1;
    EXPECT_EQ(q.LaunchDue(0.35, take), 1);
    EXPECT_TRUE(q.Entries()[0].isLaunched);
    EXPECT_DOUBLE_EQ(q.Entries()[0].launchTime, 0.35);
    // The second (due at 0.25) never gets a label: removal goes front first, so it goes with
    // the label rising ahead of it, unseen.
    free = 0;
    q.LaunchDue(0.7, take);
    q.RemoveFinished(0.75);
    ASSERT_EQ(q.Entries().size(), 2u) << "the launched one at 0.35 is still rising";
    q.RemoveFinished(0.85);
    EXPECT_TRUE(q.Entries().empty());
}

}  // namespace
}  // namespace pellimo
