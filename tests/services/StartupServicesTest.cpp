// The start-up components: social activations, the user id handed on after the dependency
// check, the attribution start.
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/sdk/AttributionService.h"
#include "engine/sdk/CrashReporting.h"
#include "engine/sdk/EventLogService.h"
#include "engine/sdk/SdkDispatcher.h"
#include "engine/sdk/SocialService.h"
#include "platform/TempFolder.h"
#include "services/StartupServices.h"
#include "storage/PlayerProgressRepository.h"

namespace pellimo {
namespace {

// Each test loads a one-object scene with a start-up component wired to SDK services that write
// into a temporary folder, then steps frames by hand and reads what reached the services. The
// dispatcher has to be a runtime system before the first frame, since the components hand their
// work to it. Crash reporting is static state shared by all the tests, so a forced dependency
// status is cleared after each one.
class Startup : public ::testing::Test {
  protected:
    void SetUp() override { runtime.AddSystem(dispatcher, 0); }
    void TearDown() override {
        runtime.RemoveSystem(dispatcher);
        engine::sdk::CrashReporting::ForceDependencyStatusForTests(nullptr);
    }
    // Destroyed in reverse order: the runtime goes first, then the dispatcher, and the folder
    // last.
    testing_support::TempFolder temp;
    engine::sdk::SdkDispatcher dispatcher;
    engine::Runtime runtime;
};

TEST_F(Startup, OneActivationAfterInitialisingAndNoneForAResumeBefore) {
    engine::sdk::SocialService social(temp.Path(), dispatcher);
    runtime.LoadScene("s", [&](engine::Scene& scene) {
        scene.CreateGameObject("Social").AddComponent<SocialSdkManager>(&social);
    });
    // No frame has run yet, so this pause and resume reach a component that has not initialised
    // the SDK.
    runtime.ApplicationPause(true);
    runtime.ApplicationPause(false);
    EXPECT_EQ(social.ActivationCount(), 0) << "not initialised yet";
    runtime.Frame(1.0 / 60.0);
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(social.ActivationCount(), 1);
    runtime.ApplicationPause(true);
    EXPECT_EQ(social.ActivationCount(), 1) << "going to the background is no activation";
    runtime.ApplicationPause(false);
    EXPECT_EQ(social.ActivationCount(), 2);
}

// A component that asks for a pause from inside a frame.
struct PauseFromUpdate : engine::Component {
    // Update catches the refusal itself so it does not escape from Frame; the test reads this flag
    // afterwards.
    bool refused = false;
    void Update() override {
        try {
            engine::Runtime::Current().ApplicationPause(true);
        } catch (const engine::InvalidOperationError&) {
            refused = true;
        }
    }
};

TEST_F(Startup, ThePauseIsRefusedInsideAFrame) {
    PauseFromUpdate* probe = nullptr;
    runtime.LoadScene("s", [&](engine::Scene& scene) { probe = &scene.CreateGameObject("p").AddComponent<PauseFromUpdate>(); });
    runtime.Frame(1.0 / 60.0);
    EXPECT_TRUE(probe->refused);
    // A refused call must also leave the paused state as it was.
    EXPECT_FALSE(runtime.ApplicationPaused());
}

TEST_F(Startup, AFirstRunHandsTheStoredGuidToCrashReportingAndTheEventLog) {
    PlayerProgressRepository repo(temp / "saves");
    engine::sdk::EventLogService eventLog(temp.Path());
    engine::sdk::CrashReporting::SetDataFolder(temp.Path());
    runtime.LoadScene("s", [&](engine::Scene& scene) {
        scene.CreateGameObject("Crash").AddComponent<CrashReportingStarter>(&repo, &eventLog, &dispatcher);
    });
    runtime.Frame(1.0 / 60.0);  // start: the check begins on its worker
    runtime.Frame(1.0 / 60.0);  // joined before this frame's game code
    // A GUID in text form is 32 hex digits and 4 hyphens. Asserting the length first keeps two
    // empty ids from passing the comparisons below.
    ASSERT_EQ(repo.UserId().size(), 36u);
    EXPECT_EQ(engine::sdk::CrashReporting::UserId(), repo.UserId());
    EXPECT_EQ(eventLog.UserId(), repo.UserId());
}

TEST_F(Startup, AnUnavailableStatusHandsNone) {
    PlayerProgressRepository repo(temp / "saves");
    engine::sdk::EventLogService eventLog(temp.Path());
    // The id is static and may remain from an earlier test; without clearing it, the empty check
    // below could fail.
    engine::sdk::CrashReporting::SetUserId("");
    const engine::sdk::DependencyStatus missing = engine::sdk::DependencyStatus::UNAVAILABLE_MISSING;
    engine::sdk::CrashReporting::ForceDependencyStatusForTests(&missing);
    runtime.LoadScene("s", [&](engine::Scene& scene) {
        scene.CreateGameObject("Crash").AddComponent<CrashReportingStarter>(&repo, &eventLog, &dispatcher);
    });
    // The same two frames as the successful run, so an empty id is not just a check that has yet
    // to be joined.
    runtime.Frame(1.0 / 60.0);
    runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(engine::sdk::CrashReporting::UserId(), "");
    EXPECT_EQ(eventLog.UserId(), "");
}

TEST_F(Startup, TheAttributionManagerStartsTheSdkOnItsOwnObjectWithTheAndroidToken) {
    engine::sdk::AttributionService service(temp.Path());
    auto config = std::make_shared<AttributionManagerConfig>(AttributionManagerConfig{"ios-token-1111", "and-token-2222"});
    runtime.LoadScene("s", [&](engine::Scene& scene) {
        scene.CreateGameObject("Attribution manager").AddComponent<AttributionManager>(config, &service);
    });
    runtime.Frame(1.0 / 60.0);
    EXPECT_TRUE(service.IsStarted());
    const std::string calls = testing_support::ReadFile(temp / "sdk/attribution.jsonl");
    // The tokens end differently, so the suffix tells which was used: of the 14 characters in
    // and-token-2222, the first 10 are masked and 2222 remains.
    EXPECT_NE(calls.find("\"app_token\":\"**********2222\""), std::string::npos) << calls;
}

}  // namespace
}  // namespace pellimo
