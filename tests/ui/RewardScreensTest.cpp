// The gift preview and reward screens built from their layouts: what shows for each gift, the
// animators' states, and the real-time debounces of continue and tap.
#include <algorithm>

#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/animation/Animator.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/gui/Button.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "game/UiSoundPorts.h"
#include "shop/GetRewardScreenController.h"
#include "shop/GiftPreviewScreenController.h"
#include "support/ContentCopy.h"
#include "ui/WidgetScreens.h"

namespace pellimo {
namespace {

// Counts the one sound the reward screen is expected to play; the other methods are empty because
// the interface requires them.
struct RecordingSound : IUiSound {
    int rewardScreens = 0;
    void PlayCommonHumanReachTarget() override {}
    void PlayGoldHumanReachTarget() override {}
    void PlayOpenLevelCompleteScreen() override {}
    void StartPlayLevelCompleteScreenFireworks() override {}
    void StopPlayLevelCompleteScreenFireworks() override {}
    void PlayOpenGetRewardScreen() override { ++rewardScreens; }
    void PlayBonusLevelTitleBurst() override {}
};

class RewardScreensTest : public uitest::UiTest {
  protected:
    RewardScreensTest() { engine::Time::SetTimeScale(0.0f); }  // both screens show while paused
    // The tests read this number the same way on every animator: 0 is not shown, 1 is shown and 2
    // is on its way out.
    static int State(engine::Animator* a) { return a->GetInteger("State"); }
    // Presses a fixed point of the screen and not a named button, as the reward screen takes a tap
    // as such. The layout is brought up to date first, because the hit test works on the elements'
    // current places.
    void Tap() {
        canvas->Layout();
        Press({540, 300});
        Release({540, 300});
    }
    RecordingSound sound;
};

TEST_F(RewardScreensTest, TheGiftPreviewShowsItsPartsAndContinuesAfterItsDebounce) {
    GiftPreviewScreenController& screen =
        BuildGiftPreviewScreen(Root(), testsupport::kShippedContent, GiftPreviewScreenConfig{});
    // Init leaves the screen inactive and has to come before Show. The handlers are attached in
    // between, so no click can be missed.
    screen.Init();
    int opens = 0, continues = 0;
    screen.OnOpenGiftButtonClick.Add([&] { ++opens; });
    screen.OnContinueButtonClick.Add([&] { ++continues; });
    EXPECT_FALSE(screen.gameObject().ActiveSelf()) << "hidden until shown";
    screen.Show();
    EXPECT_TRUE(screen.gameObject().ActiveSelf());
    for (auto* a : {screen.giftImageAnimator, screen.openGiftButtonAnimator, screen.continueButtonAnimator})
        EXPECT_EQ(State(a), 1);
    Frames(30);
    // The click points below are read from the laid-out rectangles, so the layout must be current
    // before ScreenCenter is asked for.
    canvas->Layout();
    Click(screen.openGiftButton->gameObject().GetComponent<engine::gui::RectTransform>()->ScreenCenter());
    EXPECT_EQ(opens, 1) << "open is reported at once";
    // The click has two effects at different times: the three animators turn to 2 at once, and the
    // event follows only after the debounce, which gives them time to leave.
    Click(screen.continueButton->gameObject().GetComponent<engine::gui::RectTransform>()->ScreenCenter());
    for (auto* a : {screen.giftImageAnimator, screen.openGiftButtonAnimator, screen.continueButtonAnimator})
        EXPECT_EQ(State(a), 2) << "leaving before the event";
    // At 60 frames a second the 0.3 s debounce is 18 frames. After 17 nothing may have been
    // reported, and after 19 the event must have come.
    Frames(17);
    EXPECT_EQ(continues, 0);
    Frames(2);
    EXPECT_EQ(continues, 1) << "0.3 s of real time later, with the game paused";
    screen.Hide();
    EXPECT_FALSE(screen.gameObject().ActiveSelf());
}

TEST_F(RewardScreensTest, AHideDropsAPendingContinue) {
    GiftPreviewScreenController& screen =
        BuildGiftPreviewScreen(Root(), testsupport::kShippedContent, GiftPreviewScreenConfig{});
    screen.Init();
    int continues = 0;
    screen.OnContinueButtonClick.Add([&] { ++continues; });
    screen.Show();
    canvas->Layout();
    Click(screen.continueButton->gameObject().GetComponent<engine::gui::RectTransform>()->ScreenCenter());
    // Hidden in the same frame as the click, while the event is still waiting for its debounce.
    screen.Hide();
    // Forty frames are more than twice the debounce of 18, so an event that outlived the hide
    // would be counted.
    Frames(40);
    EXPECT_EQ(continues, 0);
}

TEST_F(RewardScreensTest, EachGiftShowsItsLayoutAndTextAndPlaysTheScreensSound) {
    GetRewardScreenController& screen = BuildGetRewardScreen(
        Root(), testsupport::kShippedContent, GetRewardScreenConfig{}, &sound, nullptr);
    screen.Init();
    // A coin gift brings in its own layout and the tap hint, and leaves the two other layouts at
    // 0. The amount goes into the title with a plus sign, so 55 reads "+55 COINS".
    screen.Show(Gift{Gift::Coins{55}});
    EXPECT_TRUE(screen.gameObject().ActiveSelf());
    EXPECT_EQ(screen.coinsTitle->GetText(), "+55 COINS");
    EXPECT_EQ(State(screen.coinsLayoutAnimator), 1);
    EXPECT_EQ(State(screen.humanSkinLayoutAnimator), 0);
    EXPECT_EQ(State(screen.ladleAssetLayoutAnimator), 0);
    EXPECT_EQ(State(screen.tapToContinueLabelAnimator), 1);
    EXPECT_EQ(sound.rewardScreens, 1);

    // Shown over the coins without a Hide between. The coins layout must go straight back to 0,
    // not to 2, which is kept for leaving after a tap.
    screen.Show(Gift{Gift::LadleShape{"wide", {}}});
    EXPECT_EQ(screen.ladleAssetTitle->GetText(), "UNLOCKED NEW SHAPE");
    EXPECT_EQ(State(screen.ladleAssetLayoutAnimator), 1);
    EXPECT_EQ(State(screen.coinsLayoutAnimator), 0);
    EXPECT_EQ(screen.coinsTitle->GetText(), "+55 COINS") << "absent parts keep what they showed";
    // Shapes and skins of the ladle share one layout, so only the title tells them apart.
    screen.Show(Gift{Gift::LadleSkin{"gold", LadleSkin::DEFAULT}});
    EXPECT_EQ(screen.ladleAssetTitle->GetText(), "UNLOCKED NEW SKIN");
    screen.Show(Gift{Gift::HumanSkin{"red", HumanSkin::DEFAULT}});
    EXPECT_EQ(State(screen.humanSkinLayoutAnimator), 1);
    EXPECT_EQ(State(screen.ladleAssetLayoutAnimator), 0);

    // A gift that holds none of the kinds is refused with an exception. The screen must still be
    // usable afterwards, as the Hide that follows checks.
    EXPECT_THROW(screen.Show(nullptr), engine::ArgumentOutOfRangeError);
    screen.Hide();
    EXPECT_FALSE(screen.gameObject().ActiveSelf());
}

TEST_F(RewardScreensTest, EveryTapSendsTheLayoutsOutAndIsReportedAfterItsOwnDebounce) {
    GetRewardScreenController& screen = BuildGetRewardScreen(
        Root(), testsupport::kShippedContent, GetRewardScreenConfig{}, &sound, nullptr);
    screen.Init();
    int touches = 0;
    screen.OnTouch.Add([&] { ++touches; });
    screen.Show(Gift{Gift::LadleSkin{"gold", LadleSkin::DEFAULT}});
    Tap();
    // The coins and human-skin layouts are sent to 2 although this gift never showed them: a tap
    // does not look at which gift is up.
    EXPECT_EQ(State(screen.coinsLayoutAnimator), 2);
    EXPECT_EQ(State(screen.humanSkinLayoutAnimator), 2);
    EXPECT_EQ(State(screen.tapToContinueLabelAnimator), 2);
    EXPECT_EQ(State(screen.ladleAssetLayoutAnimator), 1) << "the ladle item stays in view";
    // The second tap comes 5 frames after the first, well inside its debounce of 18, so two waits
    // run side by side.
    Frames(5);
    Tap();
    // Now 19 frames after the first tap but only 14 after the second, so exactly one report is
    // due.
    Frames(14);
    EXPECT_EQ(touches, 1) << "the first tap's debounce of 0.3 s is over";
    // Twenty frames after the second tap its own report has come too. Had the second tap been
    // ignored the total would stay at 1, and had it restarted the first wait the earlier check
    // would have found 0.
    Frames(6);
    EXPECT_EQ(touches, 2) << "taps are not counted: each raises its own";
}

// A tap sends the coins, human-skin and hint layouts out whichever gift showed: a layout that was
// never shown must stay out of sight while the others leave, not flash up and fade with them.
TEST_F(RewardScreensTest, ATapLeavesTheLayoutsThatWereNotShownOutOfSight) {
    GetRewardScreenController& screen = BuildGetRewardScreen(
        Root(), testsupport::kShippedContent, GetRewardScreenConfig{}, &sound, nullptr);
    screen.Init();
    // Reads the alpha that the animation drives. The tap sets the layouts' State numbers to 2
    // whether or not they were shown, so only the alpha can tell whether one became visible.
    auto alpha = [](engine::GameObject* layout) {
        return layout->GetComponent<engine::gui::RectTransform>()->alpha;
    };
    // The pointer to member names the layout that belongs to the gift, so one loop can tell the
    // layout in view from the two that must stay dark.
    struct Case { Gift gift; engine::GameObject* GetRewardScreenController::*shown; };
    const Case cases[] = {
        {Gift{Gift::Coins{70}}, &GetRewardScreenController::coinsLayout},
        {Gift{Gift::HumanSkin{"red", HumanSkin::DEFAULT}}, &GetRewardScreenController::humanSkinLayout},
        {Gift{Gift::LadleSkin{"gold", LadleSkin::DEFAULT}}, &GetRewardScreenController::ladleAssetLayout},
    };
    for (const Case& c : cases) {
        screen.Show(c.gift);
        // Half a second for the layout to come in before the tap sends it out.
        Frames(30);
        Tap();
        float shownMax = 0.0f;
        // Sixteen frames stay just inside the debounce of 18, so the whole check falls between the
        // tap and its report.
        for (int frame = 0; frame < 16; ++frame) {
            Frames(1);
            for (engine::GameObject* layout : {screen.coinsLayout, screen.humanSkinLayout, screen.ladleAssetLayout}) {
                if (layout == screen.*c.shown) {
                    // Keeps the highest value of all frames, because the layout in view may be
                    // fading out by now and could end at 0. It is enough that it was visible at
                    // some point, which shows that the zeros of the others are not due to an empty
                    // screen.
                    shownMax = std::max(shownMax, alpha(layout));
                } else {
                    EXPECT_EQ(alpha(layout), 0.0f) << layout->Name() << " showed " << frame + 1 << " frames after the tap";
                }
            }
        }
        EXPECT_GT(shownMax, 0.0f) << (screen.*c.shown)->Name() << " is the one in view";
        // Hides the screen between cases, so that the next gift starts from a closed screen and
        // not from layouts still on their way out.
        screen.Hide();
    }
}

}  // namespace
}  // namespace pellimo
