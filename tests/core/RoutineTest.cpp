// Timed routines: each kind of wait, time scale 0, stopping with the object, errors.
#include <gtest/gtest.h>

#include "CoreTestKit.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;
using coretest::kFrame;

namespace {

// Starts coroutines on a component and steps the runtime by hand to see in which frame each one
// continues or ends. Host adds nothing to Component; it serves as the owner whose deactivation or
// destruction ends its routines. The fixture makes a new runtime and host for each test, and
// Frames(n) advances them by n frames of 1/60 s. Results are read from counters, frame numbers,
// captured logs and the number of routines still active.
class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    Runtime runtime;
    Host& host = runtime.ActiveScene().CreateGameObject("Host").AddComponent<Host>();
    std::vector<int64_t> resumedAt;  // frame numbers at which the routine continued
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(kFrame);
    }
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    bool before = false, after = false;
    // Captures live in the lambda object, not in the coroutine, so the lambda must be a named
    // local that outlives the routine; with a temporary, the first resume would read dangling
    // captures.
    auto body = [&]() -> Routine {
        before = true;
        co_await NextFrame{};
        after = true;
    };
    host.StartRoutine(body());
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
    Frames(1);
    EXPECT_TRUE(after);
}

TEST_F(RoutineTest, WaitForFramesCountsRenderedFramesWhateverTheTimeScale) {
    Frames(1);  // frame 1
    auto body = [&]() -> Routine {
        co_await WaitFor::Frames(2);
        resumedAt.push_back(Time::FrameCount());
        co_await WaitFor::Frames(1);
        resumedAt.push_back(Time::FrameCount());
    };
    host.StartRoutine(body());
    Time::SetTimeScale(0.0f);
    Frames(4);
    // Started in frame 1, the wait of 2 resumes in frame 3 and the wait of 1 in frame 4. Frame 5
    // adds nothing.
    EXPECT_EQ(resumedAt, (std::vector<int64_t>{3, 4}));
}

TEST_F(RoutineTest, WaitForFramesBelowOneIsAnArgumentError) {
    try {
        // Throws when the wait is made, before any co_await, so no routine is needed.
        WaitFor::Frames(0);
        FAIL() << "expected an error";
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "frameCount");
        EXPECT_EQ(e.Message(), "Cannot wait for less that 1 frame");
    }
    EXPECT_THROW(WaitFor::Frames(-3), ArgumentOutOfRangeError);
}

TEST_F(RoutineTest, GameTimeWaitStandsStillAtTimeScaleZeroWhileRealTimeWaitRuns) {
    bool game = false, real = false;
    auto gameWait = [&]() -> Routine {
        co_await WaitForSeconds{0.5f};
        game = true;
    };
    auto realWait = [&]() -> Routine {
        co_await WaitForSecondsRealtime{0.5f};
        real = true;
    };
    host.StartRoutine(gameWait());
    host.StartRoutine(realWait());
    Time::SetTimeScale(0.0f);
    // The real-time wait needs about 30 of these frames; game time gains nothing in all 60.
    Frames(60);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    Time::SetTimeScale(1.0f);
    // 29/60 s is about 0.483 s, still short of 0.5.
    Frames(29);
    EXPECT_FALSE(game);
    Frames(1);  // 30 frames of 1/60 s of game time
    EXPECT_TRUE(game);
}

TEST_F(RoutineTest, WaitUntilAndNestedRoutines) {
    int flag = 0;
    std::vector<std::string> steps;
    auto inner = [&]() -> Routine {
        steps.push_back("inner begins");
        co_await WaitUntil{[&] { return flag == 1; }};
        steps.push_back("inner ends");
    };
    auto outer = [&]() -> Routine {
        co_await inner();
        steps.push_back("outer goes on");
    };
    host.StartRoutine(outer());
    Frames(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"inner begins"}));
    flag = 1;
    // One frame covers both the end of inner and the continuation of outer, so nesting costs the
    // caller no extra frame.
    Frames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"inner begins", "inner ends", "outer goes on"}));
    EXPECT_EQ(runtime.Routines().ActiveCount(), 0u);
}

// Has no way out of its loop, so it ends only by being stopped. The counter is held by reference
// and must outlive the routine.
Routine Forever(int& ticks) {
    for (;;) {
        co_await NextFrame{};
        ++ticks;
    }
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedOrDestroyed) {
    int ticksA = 0, ticksB = 0;
    GameObject& a = runtime.ActiveScene().CreateGameObject("A");
    GameObject& b = runtime.ActiveScene().CreateGameObject("B");
    a.AddComponent<Host>().StartRoutine(Forever(ticksA));
    b.AddComponent<Host>().StartRoutine(Forever(ticksB));
    Frames(2);
    // Deactivation stops A's routine at once, at 2 ticks, while Destroy leaves B in place until
    // the frame ends, so B ticks a third time.
    a.SetActive(false);
    Destroy(&b);
    Frames(3);
    EXPECT_EQ(ticksA, 2);
    EXPECT_EQ(ticksB, 3);  // destroyed at the end of the frame it was asked in
    a.SetActive(true);
    Frames(2);
    EXPECT_EQ(ticksA, 2);  // reactivating does not restart it
    EXPECT_EQ(runtime.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, StopByHandleAndDisablingTheComponentKeepsItRunning) {
    int ticks = 0;
    RoutineHandle h = host.StartRoutine(Forever(ticks));
    // Disables the component only; its object stays active, and the routine goes on.
    host.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(ticks, 2);
    host.StopRoutine(h);
    EXPECT_FALSE(runtime.Routines().IsRunning(h));
    Frames(2);
    EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsAnError) {
    host.gameObject().SetActive(false);
    int ticks = 0;
    EXPECT_THROW(host.StartRoutine(Forever(ticks)), InvalidOperationError);
}

TEST_F(RoutineTest, RoutineThatStopsItselfAndOneThatThrows) {
    LogCapture log;
    // Captured by reference and assigned when StartRoutine returns. The body first reads it after
    // a wait, by which time it is set.
    RoutineHandle self;
    int after = 0;
    auto stopper = [&]() -> Routine {
        co_await NextFrame{};
        host.StopRoutine(self);
        ++after;  // runs to its next wait, then ends
        co_await NextFrame{};
        ++after;
    };
    self = host.StartRoutine(stopper());
    auto thrower = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    };
    host.StartRoutine(thrower());
    Frames(3);
    EXPECT_EQ(after, 1);
    // The exception ends the routine, so three frames log it once.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
    EXPECT_TRUE(log.Contains("routine failed"));
    EXPECT_EQ(runtime.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatAsksForASceneLoadFinishesItsStepBeforeItsOwnerGoes) {
    bool stepEnded = false;
    auto body = [&]() -> Routine {
        runtime.LoadScene("Next", nullptr);
        stepEnded = true;  // still on its owner: the load has not happened yet
        co_await WaitFor::Frames(2);  // the owner goes at the end of the first frame
        ADD_FAILURE() << "resumed after its owner went";
    };
    // The host reference dangles once its scene is unloaded, so a weak ref does the watching.
    Ref<Component> owner(&host);
    host.StartRoutine(body());
    EXPECT_TRUE(stepEnded);
    EXPECT_TRUE(owner);
    EXPECT_EQ(runtime.Routines().ActiveCount(), 1u);
    Frames(1);
    EXPECT_EQ(runtime.ActiveScene().Name(), "Next");
    EXPECT_FALSE(owner);
    EXPECT_EQ(runtime.Routines().ActiveCount(), 0u);
    // Runs past the two-frame wait, so a routine wrongly kept alive would reach ADD_FAILURE.
    Frames(2);
}

}  // namespace
