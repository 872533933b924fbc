// Scene loads in the background: the steps under the per-frame budget, the progress, the old
// scene running on until the switch, the new scene's objects held back until then, kept objects,
// failing steps and loads that replace one another.
#include <gtest/gtest.h>

#include <algorithm>

#include "CoreTestKit.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"

using namespace engine;
using coretest::Calls;
using coretest::kFrame;
using coretest::Recorder;

namespace {

// Each test gets its own Runtime whose active scene holds a "Splash" object that a switch destroys
// and a "Kept" one that survives it, each with a Recorder that logs its calls in the shared
// Calls() list. A test hands a list of step functions to a load, drives it by calling Frame, and
// then compares the returned operation, the logged calls and what GameObject::Find sees. The list
// outlives a single test, so counts mean something only from the last clear in SetUp on.
class SceneLoadAsyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
        runtime.ActiveScene().CreateGameObject("Splash").AddComponent<Recorder>("splash");
        GameObject& kept = runtime.ActiveScene().CreateGameObject("Kept");
        // Held as a pointer because the component must still be readable after the scene switch,
        // which DontDestroyOnLoad makes possible.
        keptRecorder = &kept.AddComponent<Recorder>("kept");
        DontDestroyOnLoad(&kept);
        // This frame gets the first-frame calls of both recorders, such as Start, out of the way;
        // the clear after it lets the tests count from the load alone.
        runtime.Frame(kFrame);
        Calls().clear();
    }
    // `count` steps, each making one object with a Recorder named "g<i>".
    static std::vector<Runtime::SceneStep> Steps(int count) {
        std::vector<Runtime::SceneStep> steps;
        for (int i = 0; i < count; ++i) {
            // The index is captured by value, since the step runs in a later Frame when the loop
            // is over. Step 0 makes object "G0", found by name, with recorder "g0", found in the
            // call list.
            steps.push_back([i](Scene& s) { s.CreateGameObject("G" + std::to_string(i)).AddComponent<Recorder>("g" + std::to_string(i)); });
        }
        return steps;
    }
    static int CountOf(const std::string& call) { return static_cast<int>(std::count(Calls().begin(), Calls().end(), call)); }

    Runtime runtime;
    Recorder* keptRecorder = nullptr;
};

TEST_F(SceneLoadAsyncTest, StepsRunUnderTheBudgetWhileTheOldSceneGoesOnAndProgressReachesOneOnlyWhenDone) {
    // The last argument is the budget: at most 2 steps are run in a frame.
    auto op = runtime.LoadSceneAsync("Game", Steps(5), 2);
    EXPECT_FLOAT_EQ(op->Progress(), 0.0f);
    std::vector<float> progress;
    int frames = 0;
    // The limit of 10 frames turns a load that never finishes into a failed check instead of an
    // endless loop.
    while (!op->IsDone() && frames < 10) {
        runtime.Frame(kFrame);
        ++frames;
        progress.push_back(op->Progress());
        if (!op->IsDone()) {
            EXPECT_LT(op->Progress(), 1.0f);
            EXPECT_EQ(runtime.ActiveScene().Name(), "Untitled");
            EXPECT_NE(runtime.LoadedScenes().size(), 0u);
            EXPECT_EQ(GameObject::Find("G0"), nullptr) << "the scene being built is not among the loaded";
            EXPECT_EQ(CountOf("g0.Start"), 0);
            EXPECT_EQ(CountOf("g0.Update"), 0);
        }
    }
    EXPECT_EQ(frames, 3);  // 2 + 2 + 1 steps
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(op->StepsDone(), 5);
    // The switch belongs to the very frame that ran the last step, with no extra frame in between.
    EXPECT_EQ(op->ActivatedOnFrame(), runtime.Clock().frameCount);
    // The steps' objects were awoken as they came; the splash updated on every frame of the load.
    EXPECT_EQ(CountOf("g4.Awake"), 1);
    EXPECT_EQ(CountOf("splash.Update"), 3);
    EXPECT_EQ(CountOf("splash.OnDestroy"), 1);
    EXPECT_EQ(runtime.ActiveScene().Name(), "Game");
    EXPECT_NE(GameObject::Find("G4"), nullptr);
    EXPECT_EQ(GameObject::Find("Splash"), nullptr);
    EXPECT_NE(GameObject::Find("Kept"), nullptr);
    // The kept recorder has been updating during the load as well, so only the difference over the
    // next frame is checked.
    const int keptUpdates = keptRecorder->updates;

    runtime.Frame(kFrame);
    // Start was held back with the scene, so it comes in the first frame after the switch, once,
    // along with the first Update.
    EXPECT_EQ(CountOf("g0.Start"), 1);
    EXPECT_EQ(CountOf("g4.Update"), 1);
    EXPECT_EQ(keptRecorder->updates, keptUpdates + 1);
    EXPECT_FALSE(runtime.SceneLoadUnderWay());
}

TEST_F(SceneLoadAsyncTest, AFailingStepIsLoggedAndTheBuildGoesOn) {
    LogCapture log;
    std::vector<Runtime::SceneStep> steps = Steps(2);
    // Put between the two good steps, the throwing one is at index 1, which the log counts from
    // one as "step 2 of 3".
    steps.insert(steps.begin() + 1, [](Scene&) { throw std::runtime_error("no ladle mesh"); });
    auto op = runtime.LoadSceneAsync("Game", std::move(steps));
    for (int i = 0; i < 3; ++i) runtime.Frame(kFrame);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(log.Contains("scene 'Game' load step 2 of 3 failed: no ladle mesh"));
    // G1 comes from the step after the failing one, so finding it proves that the exception did
    // not end the build.
    EXPECT_NE(GameObject::Find("G1"), nullptr);
}

TEST_F(SceneLoadAsyncTest, OneLoadAtATimeAndALoadSceneCancelsTheOneUnderWay) {
    auto op = runtime.LoadSceneAsync("Game", Steps(3));
    // The refused call must not disturb the first load, which is still there to be cancelled
    // further down.
    EXPECT_THROW(runtime.LoadSceneAsync("Other", Steps(1)), InvalidOperationError);
    // One frame is enough to build G0 but not to finish the three steps, so the cancel meets a
    // half-built scene.
    runtime.Frame(kFrame);
    runtime.LoadScene("Menu", [](Scene& s) { s.CreateGameObject("Title"); });
    EXPECT_TRUE(op->IsCancelled());
    // Cancelled and done are separate outcomes, so code waiting for a load has to look at both.
    EXPECT_FALSE(op->IsDone());
    // Objects already built for the dropped scene are destroyed at once, before another frame;
    // they were awake but never started.
    EXPECT_EQ(CountOf("g0.OnDestroy"), 1);
    for (int i = 0; i < 5; ++i) runtime.Frame(kFrame);
    EXPECT_EQ(runtime.ActiveScene().Name(), "Menu");
    EXPECT_EQ(CountOf("g0.Start"), 0);
    EXPECT_EQ(GameObject::Find("G1"), nullptr);
    // A new load may follow.
    auto next = runtime.LoadSceneAsync("Game", Steps(1));
    runtime.Frame(kFrame);
    EXPECT_TRUE(next->IsDone());
    EXPECT_EQ(GameObject::Find("Title"), nullptr);
}

TEST_F(SceneLoadAsyncTest, ALoadWithNoStepsSwitchesAtTheNextFrameEnd) {
    auto op = runtime.LoadSceneAsync("Empty", {});
    // Even with nothing to build, the switch does not happen inside the call, so the caller holds
    // the operation before the scene changes.
    EXPECT_FALSE(op->IsDone());
    runtime.Frame(kFrame);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(runtime.ActiveScene().Name(), "Empty");
}

}  // namespace
