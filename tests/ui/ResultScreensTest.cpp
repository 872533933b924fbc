// The start screen and its hand, the drag panel, level complete, level failed and the bonus
// level's intro and end: their steps, their delays in real or game time, and the mends (a hidden
// bonus intro drops its pending show).
#include <gtest/gtest.h>

#include "GameUiKit.h"
#include "engine/animation/Animator.h"
#include "engine/core/Errors.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "ui/BonusLevelStartScreenController.h"
#include "ui/HandController.h"
#include "ui/LevelCompleteScreenController.h"
#include "ui/StartGameScreenController.h"
#include "ui/UiAnimatableElement.h"

namespace pellimo::uitest {
namespace {

using B = BaseUiElementState;
using LC = LevelCompleteState;

TEST(StartGamePanelUiState, EachRecordGivesItsAnimationAndHand) {
    using S = StartGamePanelState;
    // The flag means something different in each record. For Gone it picks an animated hide or an
    // instant one, for Simple it asks for the hand while the panel shows animated either way, and
    // for Standard it picks the animated or instant show and never brings the hand.
    const struct {
        S state;
        StartGamePanelUiState look;
    } cases[] = {
        {S{S::Gone{true}}, {B::HIDE, false}},
        {S{S::Gone{false}}, {B::DISAPPEAR_WITHOUT_ANIMATION, false}},
        {S{S::Simple{true}}, {B::SHOW, true}},
        {S{S::Simple{false}}, {B::SHOW, false}},
        {S{S::Standard{true}}, {B::SHOW, false}},
        {S{S::Standard{false}}, {B::APPEAR_WITHOUT_ANIMATION, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(GetStartGamePanelUiState(c.state), c.look);
}

TEST(LevelCompleteUiState, EachStepChangesOnlyItsParts) {
    // An empty optional in a look means "leave that part as it is", which lets the steps build on
    // each other: Initial sets gift, coins and level, and ProgressAnimationEnd later changes none
    // of them. GiftClaim sets the gift to 0 with its flag off, and LevelBonusClaim replaces only
    // the coins, here with 450.
    const struct {
        LC state;
        LevelCompleteUiState look;
    } cases[] = {
        {LC{LC::Initial{{2, true}, 150, 7}}, {GiftProgressState{2, true}, 150, 7, false, true}},
        {LC{LC::ProgressAnimationEnd{}}, {std::nullopt, std::nullopt, std::nullopt, true, false}},
        {LC{LC::GiftClaim{}}, {GiftProgressState{0, false}, std::nullopt, std::nullopt, true, false}},
        {LC{LC::LevelBonusClaim{450}}, {std::nullopt, 450, std::nullopt, false, false}},
        {LC{LC::NoButtons{}}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(GetLevelCompleteUiState(c.state), c.look);
    // The line break is followed by a space that belongs to the text, so the expected strings here
    // and below must keep it.
    EXPECT_EQ(LevelCompleteScreenController::GetTitle(12), "LEVEL 12\n COMPLETE");
}

class ScreensTest : public GameUiTest {
  protected:
    // Wraps one step in the interface's state. Steps are sent one after another without hiding the
    // screen, as each changes only its own parts.
    void Complete(LC step) { Ui().SetState(UiState{UiState::LevelComplete{step}}); }
};

TEST_F(ScreensTest, TheContinueButtonComesAfterItsDelayOfRealTimeWhilePaused) {
    const float delay = content.screens.levelComplete.continueButtonShowDelay;
    // Game time stands still from here on, so a button that appears can only have been waiting in
    // real time.
    engine::Time::SetTimeScale(0.0f);
    Complete(LC{LC::Initial{{1, true}, 100, 3}});
    EXPECT_EQ(Get("LevelCompleteScreen", "LevelCompleteTitle").GetComponent<engine::gui::Text>()->GetText(),
              "LEVEL 3\n COMPLETE");
    // Longer than the whole delay, to show that Initial does not even start the wait; it begins
    // with ProgressAnimationEnd.
    Seconds(delay + 0.5);
    EXPECT_FALSE(Active("LevelCompleteScreen", "ClaimBonusButton")) << "Initial shows no buttons";
    EXPECT_FALSE(Active("LevelCompleteScreen", "ContinueButton"));
    Complete(LC{LC::ProgressAnimationEnd{}});
    EXPECT_TRUE(Active("LevelCompleteScreen", "ClaimBonusButton"));
    // The two waits bracket the moment: at delay - 0.1 s the button is still away, and 0.15 s
    // later, at delay + 0.05 s, it is there. The margins are several frames wide, so rounding to
    // whole frames does not matter.
    Seconds(delay - 0.1);
    EXPECT_FALSE(Active("LevelCompleteScreen", "ContinueButton"));
    Seconds(0.15);
    EXPECT_TRUE(Active("LevelCompleteScreen", "ContinueButton"));
    // NoButtons hides both and keeps the rest.
    Complete(LC{LC::NoButtons{}});
    EXPECT_FALSE(Active("LevelCompleteScreen", "ClaimBonusButton"));
    EXPECT_FALSE(Active("LevelCompleteScreen", "ContinueButton"));
    // The title was set by Initial alone. Two steps later it must still read the same, as neither
    // of them carries a level.
    EXPECT_EQ(Get("LevelCompleteScreen", "LevelCompleteTitle").GetComponent<engine::gui::Text>()->GetText(),
              "LEVEL 3\n COMPLETE");
    engine::Time::SetTimeScale(1.0f);
}

// A claim taken before the continue button's delay: the button stays away during the coin count
// (a tap on it there would leave the next level too).
TEST_F(ScreensTest, AClaimBeforeTheContinueButtonsDelayKeepsItAway) {
    const float delay = content.screens.levelComplete.continueButtonShowDelay;
    engine::Time::SetTimeScale(0.0f);
    Complete(LC{LC::Initial{{1, true}, 100, 3}});
    Complete(LC{LC::ProgressAnimationEnd{}});
    Seconds(delay * 0.5);
    // The claim comes halfway through the delay, with the continue button's show still pending.
    Complete(LC{LC::LevelBonusClaim{300}});
    // By the end of this wait one and a half delays and 0.5 s have passed since the button was
    // asked for, so a show that had survived the claim would have come.
    Seconds(delay + 0.5);
    EXPECT_FALSE(Active("LevelCompleteScreen", "ClaimBonusButton"));
    EXPECT_FALSE(Active("LevelCompleteScreen", "ContinueButton"));
    // Shown again later, the screen waits its delay afresh.
    Ui().SetState(UiState{UiState::HideGameUI{}});
    Complete(LC{LC::ProgressAnimationEnd{}});
    Seconds(delay + 0.1);
    EXPECT_TRUE(Active("LevelCompleteScreen", "ContinueButton"));
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(ScreensTest, TheGiftBarFillsReportsItsEndAndAGiftClaimEmptiesItSilently) {
    std::vector<int32_t> ends;
    // Keeps every reported value, so comparing the whole list checks the number of reports as well
    // as what they carried.
    Ui().events.OnCompleteScreenGiftProgressAnimationEnd.Add([&](int32_t v) { ends.push_back(v); });
    engine::Time::SetTimeScale(0.0f);
    Complete(LC{LC::Initial{{3, true}, 100, 3}});
    Seconds(1.5);
    EXPECT_EQ(ends, std::vector<int32_t>{3});
    // The bar goes from 3 back to 0 and is given the same 1.5 s that was enough to report the
    // fill. The list must not grow, while the label does follow to "0/3".
    Complete(LC{LC::GiftClaim{}});
    Seconds(1.5);
    EXPECT_EQ(ends, std::vector<int32_t>{3});
    EXPECT_EQ(Get("LevelCompleteScreen", "GiftProgressLabel").GetComponent<engine::gui::Text>()->GetText(), "0/3");
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(ScreensTest, AClaimStopsTheFireworksBeforeItsEvent) {
    std::vector<std::string> order;
    // The handler looks at the last recorded sound at the moment the event is raised, which turns
    // the order of the two calls into a string that can be compared.
    Ui().events.OnCompleteScreenClaimBonusClick.Add([&] { order.push_back("event after " + sound.played.back()); });
    Complete(LC{LC::ProgressAnimationEnd{}});
    Frames(2);
    // Drops the sounds of opening the screen, so the one the handler reads is due to the tap.
    sound.played.clear();
    Tap("LevelCompleteScreen", "ClaimBonusButton");
    EXPECT_EQ(order, std::vector<std::string>{"event after stop"});
}

TEST_F(ScreensTest, TheRestartButtonWaitsForItsOwnShowsDelay) {
    const float delay = content.screens.levelComplete.continueButtonShowDelay;
    engine::Time::SetTimeScale(0.0f);
    Ui().SetState(UiState{UiState::LevelFailed{Wave::FIRST}});
    // Only the restart button waits; the other button of this screen is there as soon as the state
    // is set.
    EXPECT_TRUE(Active("LevelFailedScreen", "FailedContinueButton"));
    Seconds(delay * 0.5);
    Ui().SetState(UiState{UiState::CommonLevel{WaveLabelState::FIRST, 2}});  // left before the delay
    // Lets the first show's deadline pass while another state is up: half a delay before leaving
    // and a whole one after.
    Seconds(delay);
    Ui().SetState(UiState{UiState::LevelFailed{Wave::FIRST}});
    // The second show must wait its own full delay. A button left over from the first would be
    // seen here, 0.1 s too early.
    Seconds(delay - 0.1);
    EXPECT_FALSE(Active("LevelFailedScreen", "RestartButton"));
    Seconds(0.15);
    EXPECT_TRUE(Active("LevelFailedScreen", "RestartButton"));
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(ScreensTest, TheBonusEndShowsItsCoinsAndTheContinueButtonAsAsked) {
    Ui().SetState(UiState{UiState::BonusLevelEnd{false, 120}});
    EXPECT_EQ(Get("BonusLevelEndScreen", "BonusCollectedCoinsLabel").GetComponent<engine::gui::Text>()->GetText(), "120");
    EXPECT_FALSE(Active("BonusLevelEndScreen", "BonusContinueButton"));
    // Set straight over the previous end state, with no hide between: the label must change from
    // 120 to "0" and not go blank, and the button must appear.
    Ui().SetState(UiState{UiState::BonusLevelEnd{true, 0}});
    EXPECT_EQ(Get("BonusLevelEndScreen", "BonusCollectedCoinsLabel").GetComponent<engine::gui::Text>()->GetText(), "0");
    EXPECT_TRUE(Active("BonusLevelEndScreen", "BonusContinueButton"));
}

TEST_F(ScreensTest, TheBonusIntroAndItsDragPanelWaitInGameTime) {
    BonusLevelStartScreenController& intro = *Ui().bonusLevelStartScreenController;
    // Hidden while never shown: only the controllers' hide values, nothing activated.
    Ui().SetState(UiState{UiState::HideGameUI{}});
    EXPECT_FALSE(Active("BonusLevelStartScreen", "BonusLevelStartScreen"));
    const float delay = content.screens.ui.delayBeforeBonusLevelScreenShow;
    // The intro's root and the drag panel are active at once; only the title and its burst wait
    // for the delay.
    Ui().SetState(UiState{UiState::BonusLevelStart{}});
    EXPECT_TRUE(Active("BonusLevelStartScreen", "BonusLevelStartScreen"));
    EXPECT_TRUE(Active("DragToStartPanel", "DragToStartPanel")) << "the panel takes a drag at once";
    EXPECT_FALSE(Active("GameScreen", "CollectedHumans"));
    Seconds(delay - 0.1);
    EXPECT_EQ(intro.Bursts(), 0);
    EXPECT_FALSE(IsShowing(intro.title->State()));
    // Now at delay + 0.05 s: the burst has played once and the title and the badge have both
    // switched to shown.
    Seconds(0.15);
    EXPECT_EQ(intro.Bursts(), 1);
    EXPECT_EQ(intro.title->State(), B::SHOW);
    EXPECT_EQ(Get("BonusLevelStartScreen", "X2Badge").GetComponent<engine::Animator>()->GetInteger("State"), 1);
    // Hidden: both play their hide, and the intro goes a frame after the title's hide ends.
    Ui().SetState(UiState{UiState::BonusLevel{30.0f}});
    EXPECT_EQ(intro.title->State(), B::HIDE);
    // Thirty frames leave room for the title's hide and for the frame after it in which the root
    // is switched off.
    Seconds(0.5);
    EXPECT_FALSE(Active("BonusLevelStartScreen", "BonusLevelStartScreen"));
}

TEST_F(ScreensTest, ADragDuringTheIntrosDelayLeavesNoTitleOverTheLevel) {
    BonusLevelStartScreenController& intro = *Ui().bonusLevelStartScreenController;
    Ui().SetState(UiState{UiState::BonusLevelStart{}});
    Seconds(0.2);
    // Guards the test's premise: if the show were no longer pending, the checks after the drag
    // would pass without having tested anything.
    ASSERT_TRUE(intro.HasPendingShow());
    Ui().SetState(UiState{UiState::BonusLevel{30.0f}});  // the player dragged before the intro came
    EXPECT_FALSE(intro.HasPendingShow());
    Seconds(1.5);
    EXPECT_EQ(intro.Bursts(), 0);
    // Asks only that the title is not showing. Since it never came in, which of the hidden states
    // it rests in does not matter here.
    EXPECT_NE(intro.title->State(), B::SHOW);
    EXPECT_NE(Get("BonusLevelStartScreen", "X2Badge").GetComponent<engine::Animator>()->GetInteger("State"), 1);
}

TEST_F(ScreensTest, TheDragPanelsTitleWaitsButAHideDropsIt) {
    int shows = 0;
    Ui().events.OnDragToStartShow.Add([&] { ++shows; });
    Ui().SetState(UiState{UiState::BonusLevelStart{}});
    Seconds(0.3);
    // Comes 0.3 s into the panel's wait. The second that follows would let a title that was still
    // due raise its event.
    Ui().SetState(UiState{UiState::HideGameUI{}});
    Seconds(1.0);
    EXPECT_EQ(shows, 0);
    // The start screen's panel raises the event within this very call, with no frame run, so its
    // show has no delay. The total of one also confirms that the dropped show added nothing.
    Ui().SetState(UiState{UiState::GameStart{true, 1, false}});
    EXPECT_EQ(shows, 1);
}

TEST_F(ScreensTest, TheHandShowsWhenAskedAndStaysPutWhileItHides) {
    HandController& hand = *Ui().startGameScreenController->hand;
    engine::gui::RectTransform& rect = *hand.rectTransform;
    // The last flag asks for the hand, but the first one selects the standard start, whose look
    // has no hand whatever is asked.
    Ui().SetState(UiState{UiState::GameStart{false, 2, true}});
    Frames(10);
    EXPECT_EQ(hand.animator->GetInteger("State"), 0) << "the standard start never shows the hand";
    Ui().SetState(UiState{UiState::GameStart{true, 1, true}});
    Seconds(0.7);  // into its swipe
    EXPECT_EQ(hand.animator->CurrentStateName(), "Swipe");
    const engine::Vector2 where = rect.anchoredPosition;
    // The hand must already have left its origin, or a reset to zero could not be told from
    // staying put.
    ASSERT_NE(where, engine::Vector2(0.0f));
    Ui().SetState(UiState{UiState::CommonLevel{WaveLabelState::FIRST, 1}});
    for (int i = 0; i < 10; ++i) {
        Frame();
        // Compared exactly and in every frame: neither the rest of the swipe nor a jump back to
        // the start may move the hand while it goes out.
        EXPECT_EQ(rect.anchoredPosition, where) << "frame " << i;
    }
}

}  // namespace
}  // namespace pellimo::uitest
