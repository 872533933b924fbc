// The ads controller over the local network: what runs when, what analytics hears, and that a
// completion or skip reaches its caller once.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/sdk/AdsNetwork.h"
#include "engine/sdk/SdkDispatcher.h"
#include "platform/TempFolder.h"
#include "services/AdsController.h"
#include "services/AnalyticsManager.h"
#include "services/RecordingAnalytics.h"

namespace pellimo {
namespace {

using engine::sdk::AdPolicy;

// Runs the ads controller against the local network and checks the order of what follows from a
// show call. A recording analytics back-end and the callbacks made by Note write to the same log,
// so one comparison covers events, callbacks and their order. A test calls Make first with the
// policies it needs, then shows an ad and runs frames, which is when the network's completions and
// skips arrive.
class AdsControllerTest : public ::testing::Test {
  protected:
    // Called by the test and not by SetUp, because the policies are fixed when the network is
    // built.
    void Make(AdPolicy interstitial, AdPolicy rewarded) {
        runtime = std::make_unique<engine::Runtime>();
        runtime->AddSystem(dispatcher, 0);
        network = std::make_unique<engine::sdk::AdsNetwork>(temp.Path(), dispatcher,
                                                            engine::sdk::AdPolicies{interstitial, rewarded});
        network->Initialize();
        analytics = std::make_unique<AnalyticsManager>(
            nullptr, std::vector<std::shared_ptr<Analytics>>{std::make_shared<RecordingAnalytics>(log)});
        runtime->LoadScene("s", [&](engine::Scene& scene) {
            // The scene owns the component; ads is a plain pointer to it. Manager and network are
            // set while the scene loads, before the frame in which the component starts.
            ads = &scene.CreateGameObject("AdsController").AddComponent<AdsController>();
            ads->Setup().analyticsManager = analytics.get();
            ads->Setup().network = network.get();
        });
        Frames(1);  // its start subscribes
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Frame(1.0 / 60.0);
    }
    AdsController::Callback Note(const std::string& what) {
        // Copies the text, since the callback may run frames after Note has returned.
        return [this, what] { log.push_back(what); };
    }
    void TearDown() override {
        // A test that never called Make has no runtime to leave.
        if (runtime) runtime->RemoveSystem(dispatcher);
    }

    testing_support::TempFolder temp;
    engine::sdk::SdkDispatcher dispatcher;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::sdk::AdsNetwork> network;
    std::unique_ptr<AnalyticsManager> analytics;
    AdsController* ads = nullptr;
    std::vector<std::string> log;
};

TEST_F(AdsControllerTest, AnInterstitialNotReadyCallsBackBeforeReturning) {
    Make(AdPolicy::UNAVAILABLE, AdPolicy::COMPLETE);
    EXPECT_FALSE(ads->ShowInterstitialAd(Note("level goes on")));
    // A marker set by hand: the entries before it happened inside the show call.
    log.push_back("returned");
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"failed INTERSTITIAL", "level goes on", "returned"}));
}

TEST_F(AdsControllerTest, ARewardedAdNotReadyCallsNothing) {
    Make(AdPolicy::COMPLETE, AdPolicy::UNAVAILABLE);
    EXPECT_FALSE(ads->IsRewardedAdsReady());
    EXPECT_FALSE(ads->ShowRewardedAd(Note("reward"), Note("skipped")));
    // Extra frames give a late callback the chance to appear, and none may.
    Frames(3);
    EXPECT_EQ(log, std::vector<std::string>{"failed REWARDED"});
}

TEST_F(AdsControllerTest, ACompletedAdLogsLaunchThenWatchedAndOneCallbackAFrameLater) {
    Make(AdPolicy::COMPLETE, AdPolicy::COMPLETE);
    EXPECT_TRUE(ads->ShowRewardedAd(Note("reward"), Note("skipped")));
    // Right after the call just the launch is logged; completion needs a frame.
    EXPECT_EQ(log, std::vector<std::string>{"launch REWARDED"});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"launch REWARDED", "watched REWARDED", "reward"}));
    EXPECT_TRUE(ads->ShowInterstitialAd(Note("next level")));
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"launch REWARDED", "watched REWARDED", "reward", "launch INTERSTITIAL",
                                             "watched INTERSTITIAL", "next level"}));
}

TEST_F(AdsControllerTest, ASkippedAdCallsOnlyTheSkipCallbackAndARepeatedNotificationNothing) {
    Make(AdPolicy::COMPLETE, AdPolicy::SKIP);
    ads->ShowRewardedAd(Note("reward"), Note("skipped"));
    Frames(2);
    // A skip logs no "watched" event, and the reward callback stays silent.
    EXPECT_EQ(log, (std::vector<std::string>{"launch REWARDED", "skipped"}));
    // Calls the handler directly, as a second notification of the same skip would.
    ads->RewardedAdSkippedHandler();
    EXPECT_EQ(log.size(), 2u) << "the skip callback was cleared after it ran";
    log.clear();
    ads->ShowRewardedAd(Note("reward"));
    // No frame runs after this show, so the network's own skip does not arrive and the two direct
    // calls are all that happens.
    ads->RewardedAdCompletedHandler();
    ads->RewardedAdCompletedHandler();
    // The second completion logs "watched" again but finds no callback, so the reward is given
    // once.
    EXPECT_EQ(log, (std::vector<std::string>{"launch REWARDED", "watched REWARDED", "reward", "watched REWARDED"}));
}

// A reward's callback that asks for the next ad at once (a continue, then another): that ad's
// callback must be kept; clearing the slot after the callback ran would lose it.
TEST_F(AdsControllerTest, TheSlotIsEmptiedBeforeItsCallbackRuns) {
    Make(AdPolicy::COMPLETE, AdPolicy::COMPLETE);
    ads->ShowRewardedAd([this] {
        log.push_back("first");
        ads->ShowRewardedAd(Note("second"));
    });
    // The second ad starts inside the first one's completion and needs a later frame for its own.
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"launch REWARDED", "watched REWARDED", "first", "launch REWARDED",
                                             "watched REWARDED", "second"}));
}

TEST_F(AdsControllerTest, AnInteractiveAdWaitsForItsCountdownAtTimeScaleZero) {
    Make(AdPolicy::INTERACTIVE, AdPolicy::INTERACTIVE);
    // Game time stands still, so the countdown must run on real frame time.
    engine::Time::SetTimeScale(0.0f);
    ads->ShowRewardedAd(Note("reward"), Note("skipped"));
    // 898 frames, two short of the 15 s countdown at 60 frames a second.
    Frames(60 * 15 - 2);
    network->PressClose();  // no Close button yet
    // Reaches 900 frames. The early press was dropped, not remembered: the ad stays open until
    // Close is pressed again.
    Frames(2);
    EXPECT_EQ(log, std::vector<std::string>{"launch REWARDED"});
    network->PressClose();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"launch REWARDED", "watched REWARDED", "reward"}));
}

}  // namespace
}  // namespace pellimo
