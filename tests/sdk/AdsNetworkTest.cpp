// The ads network: its policies, notifications only at a frame's start and one per shown ad,
// the interactive panels' countdowns on real time (also while the game is paused) and their
// hold on the finger.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/sdk/AdsNetwork.h"
#include "engine/sdk/AdsPanels.h"
#include "engine/sdk/SdkDispatcher.h"
#include "platform/TempFolder.h"

namespace engine::sdk {
namespace {

// Checks the reading of policy texts, then plays ads through a small runtime whose frames the
// tests step by hand. A show call only starts an ad; its notification goes through the dispatcher
// and reaches the log in a later frame, so tests step frames before they read the log. Interactive
// ads open a panel instead, which counts down with the frames and ends by a tap on one of its
// buttons. A kind left out of a policy text keeps its default.
TEST(AdPolicyText, ParsesEveryFormAndNamesABadPart) {
    struct Case {
        const char* text;
        AdPolicy interstitial, rewarded;
    };
    const AdPolicies defaults{AdPolicy::INTERACTIVE, AdPolicy::INTERACTIVE};
    for (const Case& c : {Case{"complete", AdPolicy::COMPLETE, AdPolicy::COMPLETE},
                          Case{"skip", AdPolicy::SKIP, AdPolicy::SKIP},
                          Case{"unavailable", AdPolicy::UNAVAILABLE, AdPolicy::UNAVAILABLE},
                          Case{"interactive", AdPolicy::INTERACTIVE, AdPolicy::INTERACTIVE},
                          Case{"interstitial=complete,rewarded=skip", AdPolicy::COMPLETE, AdPolicy::SKIP},
                          Case{"rewarded=unavailable", AdPolicy::INTERACTIVE, AdPolicy::UNAVAILABLE}}) {
        SCOPED_TRACE(c.text);
        const auto p = ParseAdPolicies(c.text, defaults, nullptr);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->interstitial, c.interstitial);
        EXPECT_EQ(p->rewarded, c.rewarded);
    }
    for (const char* bad : {"", "always", "banner=skip", "rewarded=maybe", "rewarded=skip,rewarded=complete",
                            "interstitial=complete,"}) {
        std::string error;
        EXPECT_FALSE(ParseAdPolicies(bad, defaults, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

class AdsFixture : public ::testing::Test {
  protected:
    void Make(AdPolicies policies) {
        runtime = std::make_unique<Runtime>();
        runtime->AddSystem(input, -2);
        runtime->AddSystem(dispatcher, -1);
        // The first two settings are the countdowns in seconds, 5 for an interstitial and 15 for a
        // rewarded ad. The frame counts in the panel tests are worked out from them.
        ads = std::make_unique<AdsNetwork>(temp.Path(), dispatcher, policies, AdsNetworkSettings{5.0, 15.0, 0.08f});
        ads->Initialize();
        // Each handler adds one word, so the log keeps both the number and the order of the
        // notifications.
        ads->OnInterstitialCompleted.Add([this](const std::string&, const std::string&) { log.push_back("interstitial"); });
        ads->OnRewardedCompleted.Add([this](const std::string&, const std::string&) { log.push_back("rewarded"); });
        ads->OnRewardedSkipped.Add([this](const std::string&, const std::string&) { log.push_back("skipped"); });
        Screen::SetSize(540, 960);
    }
    void Frames(int n) {
        // The frames are the tests' clock: each passes 1/60 s, so 60 of them make a second however
        // fast the test runs.
        for (int i = 0; i < n; ++i) runtime->Frame(1.0 / 60.0);
    }
    void Tap(const Rect& r) {
        const Vector2 p(r.x + r.width / 2, r.y + r.height / 2);
        // Press and release are queued together and handled in one frame. That frame also counts
        // towards a running countdown.
        input.Push(PointerEvent{PointerPhase::DOWN, p});
        input.Push(PointerEvent{PointerPhase::UP, p});
        Frames(1);
    }

    // Members are destroyed from the last to the first, so ads and runtime go before the
    // dispatcher, the input and the folder they were given.
    testing_support::TempFolder temp;
    Input input;
    SdkDispatcher dispatcher;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<AdsNetwork> ads;
    std::vector<std::string> log;
};

TEST_F(AdsFixture, HeadlessPoliciesNotifyOnceAtTheNextFrame) {
    Make({AdPolicy::COMPLETE, AdPolicy::SKIP});
    EXPECT_TRUE(ads->ShowInterstitial());
    EXPECT_TRUE(log.empty()) << "no notification inside the show call";
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"interstitial"});
    EXPECT_TRUE(ads->ShowRewarded());
    // The first frame delivers the notification; the other two would bring out a repeated one.
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"interstitial", "skipped"}));
}

TEST_F(AdsFixture, AnUnavailableKindIsNeverReadyAndShowsNothing) {
    Make({AdPolicy::UNAVAILABLE, AdPolicy::COMPLETE});
    EXPECT_FALSE(ads->IsInterstitialReady());
    EXPECT_TRUE(ads->IsRewardedReady());
    EXPECT_FALSE(ads->ShowInterstitial());
    // Frames are run although nothing was shown, because a wrong notification would arrive only in
    // one of them.
    Frames(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(AdsFixture, AnInterstitialPanelShowsCloseOnlyAfterItsRealTimeCountdownEvenWhilePaused) {
    Make({AdPolicy::INTERACTIVE, AdPolicy::INTERACTIVE});
    AdsPanels panels(*ads);
    panels.Attach(&input);
    Frames(1);
    Time::SetTimeScale(0.0f);  // the game pauses for the ad: the countdown goes on
    ASSERT_TRUE(ads->ShowInterstitial());
    EXPECT_TRUE(ads->PanelOpen());
    EXPECT_FALSE(ads->IsInterstitialReady()) << "one panel at a time";
    Frames(298);
    Tap(AdsPanels::CloseButtonRect());  // 299 frames: 4.98 s of the 5
    EXPECT_FALSE(ads->CloseShown());
    EXPECT_TRUE(ads->PanelOpen());
    // The 300th frame since the ad was shown: 300 / 60 = 5 s, which completes the countdown.
    Frames(1);
    EXPECT_TRUE(ads->CloseShown());
    // The end of the countdown only brings the button. The ad counts as completed once the panel
    // is closed.
    EXPECT_TRUE(log.empty());
    Tap(AdsPanels::CloseButtonRect());
    EXPECT_FALSE(ads->PanelOpen());
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"interstitial"});
    // A second close with no panel open has to be ignored, or the same ad would be notified twice.
    ads->PressClose();
    Frames(2);
    EXPECT_EQ(log.size(), 1u) << "exactly one notification per shown ad";
    panels.Detach();
}

TEST_F(AdsFixture, ARewardedPanelSkipsAtOnceOrRewardsAfterItsCountdownAndHoldsTheFinger) {
    Make({AdPolicy::INTERACTIVE, AdPolicy::INTERACTIVE});
    AdsPanels panels(*ads);
    panels.Attach(&input);
    Frames(1);
    ASSERT_TRUE(ads->ShowRewarded());
    // Unlike the close button, the skip button is there from the first moment, at the price of the
    // reward.
    EXPECT_TRUE(ads->SkipShown());
    EXPECT_FALSE(ads->CloseShown());
    input.Push(PointerEvent{PointerPhase::DOWN, Vector2(270, 500)});
    Frames(1);
    EXPECT_FALSE(input.PointerHeld()) << "the game never sees a finger on the panel";
    // Releases the finger from the check above. No frame is run for it alone, so it is handled
    // together with the tap that follows.
    input.Push(PointerEvent{PointerPhase::UP, Vector2(270, 500)});
    Tap(AdsPanels::CloseButtonRect());  // not there yet
    EXPECT_TRUE(ads->PanelOpen());
    Tap(AdsPanels::SkipButtonRect());
    EXPECT_FALSE(ads->PanelOpen());
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"skipped"});

    ASSERT_TRUE(ads->ShowRewarded());
    // 15 * 60 = 900 frames are the whole 15 s, so the close button is there for the tap in the
    // frame after them.
    Frames(15 * 60);
    Tap(AdsPanels::CloseButtonRect());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"skipped", "rewarded"}));
    // The same point as in the press on the open panel, so the panel alone makes the difference.
    input.Push(PointerEvent{PointerPhase::DOWN, Vector2(270, 500)});
    Frames(1);
    EXPECT_TRUE(input.PointerHeld()) << "with the panel closed the finger is the game's again";
    // The input belongs to the fixture and outlives the local panels, so they are detached before
    // they go out of scope.
    panels.Detach();
}

}  // namespace
}  // namespace engine::sdk
