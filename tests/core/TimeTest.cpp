// The frame clock: fixed steps follow the scaled clock; time scale 0 stops game time only.
#include <gtest/gtest.h>

#include "CoreTestKit.h"
#include "engine/core/Time.h"

using namespace engine;
using coretest::kFrame;
using coretest::Recorder;

namespace {

// Feeds frames of known length into a Runtime and compares step counts and clock readings with
// sums worked out by hand. StepCounter sees the fixed steps as a system, while a Recorder or probe
// sees them as a component. Time is read through static functions, so a runtime has to exist
// before the scale is set or a clock is read.
class StepCounter : public FrameSystem {
public:
    int steps = 0;
    float lastDt = 0;
    void FixedStep(float dt) override {
        ++steps;
        lastDt = dt;
    }
};

TEST(TimeTest, FixedStepsFollowTheScaledClock) {
    Runtime runtime;
    StepCounter physics;
    runtime.AddSystem(physics, 0);
    auto& rec = runtime.ActiveScene().CreateGameObject("R").AddComponent<Recorder>("r");

    for (int i = 0; i < 60; ++i) runtime.Frame(kFrame);
    EXPECT_EQ(physics.steps, 50);  // one second of 0.02 s steps
    EXPECT_EQ(rec.fixedUpdates, 50);
    EXPECT_FLOAT_EQ(physics.lastDt, 0.02f);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-9);

    // At double speed 60 frames are 2 s of game time, or 100 more steps: 50 + 100 = 150, and game
    // time is 1 + 2 = 3.
    Time::SetTimeScale(2.0f);
    for (int i = 0; i < 60; ++i) runtime.Frame(kFrame);
    EXPECT_EQ(physics.steps, 150);
    EXPECT_NEAR(Time::GameTime(), 3.0, 1e-6);

    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 60; ++i) runtime.Frame(kFrame);
    EXPECT_EQ(physics.steps, 150);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), kFrame, 1e-7);
    EXPECT_NEAR(Time::GameTime(), 3.0, 1e-6);
    // Three batches of 60 frames make 3 real seconds; game time shows 3 too, but as 1 + 2 + 0.
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 3.0, 1e-9);
    EXPECT_EQ(Time::FrameCount(), 180);
    EXPECT_EQ(rec.updates, 180);  // frames go on while paused
}

TEST(TimeTest, LongFrameIsCappedInStepsAndGameTime) {
    Runtime runtime;
    StepCounter physics;
    runtime.AddSystem(physics, 0);
    runtime.Frame(5.0);  // a five-second hitch
    // Uncapped, 5 s would need 250 steps of 0.02 s. Real time still counts the whole hitch.
    EXPECT_EQ(physics.steps, runtime.Clock().maxFixedStepsPerFrame);
    EXPECT_NEAR(Time::GameTime(), runtime.Clock().maximumDeltaTime, 1e-6);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 5.0, 1e-9);
    runtime.Frame(kFrame);  // the backlog was dropped, not replayed
    // A frame of 1/60 s is shorter than a step of 0.02 s, so with the leftover it can owe one step
    // at most.
    EXPECT_LE(physics.steps, runtime.Clock().maxFixedStepsPerFrame + 1);
}

class FixedTimeProbe : public Component {
public:
    // Starts at -1, which no delta time can be, so a FixedUpdate that never ran is noticed.
    float deltaInFixed = -1;
    void FixedUpdate() override { deltaInFixed = Time::DeltaTime(); }
};

TEST(TimeTest, DeltaTimeInsideFixedUpdateIsTheFixedStep) {
    Runtime runtime;
    auto& probe = runtime.ActiveScene().CreateGameObject("P").AddComponent<FixedTimeProbe>();
    // One frame is shorter than a fixed step and may run none; three frames, 0.05 s, hold two.
    for (int i = 0; i < 3; ++i) runtime.Frame(kFrame);
    EXPECT_FLOAT_EQ(probe.deltaInFixed, 0.02f);
}

}  // namespace
