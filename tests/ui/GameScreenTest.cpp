// The game screen: its look per state, the counters and bars, the size pulse (and that cancelling
// it leaves a delayed show and the flash alone), the timer's hurry-up and the crash flash.
#include <gtest/gtest.h>

#include "GameUiKit.h"
#include "engine/animation/Animator.h"
#include "engine/core/Errors.h"
#include "engine/gui/Image.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "ui/GameScreenController.h"

namespace pellimo::uitest {
namespace {

using GS = GameScreenState;

// Checks the pure mapping from state to look, with no interface built. Each row names one state
// and the whole look expected of it, so a part that shows when it should not fails the row as
// surely as one that is missing.
TEST(GameScreenUiState, EachStateShowsItsParts) {
    struct Case {
        std::optional<GS> state;
        GameScreenUiState look;
    };
    // The four flags come first and in a fixed order: strip, coins, skip, humans. They are all
    // bool, so swapping two of them in a row still compiles and only the comparison would tell.
    auto look = [](bool strip, bool coins, bool skip, bool humans, std::optional<float> timer,
                   WaveLabelState banner, std::optional<ResetWaveState> reset, std::optional<int32_t> level) {
        return GameScreenUiState{strip, coins, skip, humans, timer, banner, reset, level};
    };
    const WaveLabelState N = WaveLabelState::NONE;
    // An empty {} in an optional place means the look carries no value there. BonusLevel with 12
    // seconds gives a timer of 12 and no level number, while CommonLevel with level 7 gives level
    // 7 and no timer. With no state at all, every part is off.
    const Case cases[] = {
        {std::nullopt, look(false, false, false, false, {}, N, {}, {})},
        {GS{GS::BonusLevel{12.0f}}, look(false, true, false, true, 12.0f, N, {}, {})},
        {GS{GS::CommonLevel{WaveLabelState::FIRST, 7}}, look(true, true, true, true, {}, WaveLabelState::FIRST, {}, 7)},
        {GS{GS::StartGameStandard{4}}, look(true, true, false, false, {}, N, {}, 4)},
        {GS{GS::StartGameSimple{}}, look(false, false, false, true, {}, N, {}, {})},
        {GS{GS::LevelComplete{}}, look(false, true, false, true, {}, N, ResetWaveState::ALL, {})},
        {GS{GS::LevelFailed{Wave::FIRST}}, look(false, false, false, true, {}, N, ResetWaveState::FIRST, {})},
        {GS{GS::LevelFailed{Wave::SECOND}}, look(false, false, false, true, {}, N, ResetWaveState::SECOND, {})},
    };
    for (const Case& c : cases) EXPECT_EQ(GetGameScreenUiState(c.state), c.look);
    // The cast makes a wave that is neither FIRST nor SECOND. The mapping must refuse it with an
    // exception rather than fall through to some reset.
    EXPECT_THROW(GetGameScreenUiState(GS{GS::LevelFailed{static_cast<Wave>(7)}}), engine::ArgumentOutOfRangeError);
}

// Shorthands over the fixture that builds the whole interface. They follow the controller's
// pointers at each call, so a test reads the live widgets and not a copy taken earlier.
class GameScreenTest : public GameUiTest {
  protected:
    GameScreenController& Screen() { return *Ui().gameScreenController; }
    engine::gui::Text& Caught() { return *Screen().collectedHumans; }
    float Value(engine::gui::Slider* s) { return s->Value(); }
};

TEST_F(GameScreenTest, BarsTakeTheirMaximumFirst) {
    Ui().SetState(UiState{UiState::CommonLevel{WaveLabelState::SECOND, 2}});
    Ui().SetPoints(3, 10, Wave::SECOND);
    // Value first would clamp 3 to the old maximum of 1 and show 1 of 10.
    EXPECT_EQ(Screen().secondWaveProgress->Value(), 3.0f);
    EXPECT_EQ(Screen().secondWaveProgress->MaxValue(), 10.0f);
    // During the second wave the first bar reads as full, which is stored as 1 of 1 and not as the
    // first wave's real numbers.
    EXPECT_EQ(Screen().firstWaveProgress->Value(), 1.0f);
    EXPECT_EQ(Screen().firstWaveProgress->MaxValue(), 1.0f);
    EXPECT_EQ(Caught().GetText(), "3");
    EXPECT_EQ(Screen().maxCollectedHumans->GetText(), "/10");
    // Points for the first wave work the other way round: the first bar takes 2 of 25 and the
    // second, which held 3, goes back to 0.
    Ui().SetPoints(2, 25, Wave::FIRST);
    EXPECT_EQ(Screen().firstWaveProgress->Value(), 2.0f);
    EXPECT_EQ(Screen().firstWaveProgress->MaxValue(), 25.0f);
    EXPECT_EQ(Screen().secondWaveProgress->Value(), 0.0f);
    // The level failed look empties only the failed wave's bar.
    Ui().SetState(UiState{UiState::LevelFailed{Wave::SECOND}});
    // The 2 is left from the SetPoints call above: failing the second wave must not touch the
    // first wave's count.
    EXPECT_EQ(Screen().firstWaveProgress->Value(), 2.0f);
    EXPECT_FALSE(Active("GameScreen", "CoinsView"));
    Ui().SetState(UiState{UiState::LevelComplete{LevelCompleteState{LevelCompleteState::NoButtons{}}}});
    // Completing the level resets both waves, so the 2 that outlived the failed state is gone now.
    EXPECT_EQ(Screen().firstWaveProgress->Value(), 0.0f);
    EXPECT_TRUE(Active("GameScreen", "CoinsView"));
    EXPECT_THROW(Ui().SetPoints(1, 2, static_cast<Wave>(3)), engine::ArgumentOutOfRangeError);
}

TEST_F(GameScreenTest, MoreThanNeededPulsesTheCountOnceAndBackToRest) {
    Ui().SetState(UiState{UiState::CommonLevel{WaveLabelState::NONE, 2}});
    // 26 of 25 is over the need, and that is what starts the pulse. The flag is up at once, before
    // any frame has run.
    Ui().SetPoints(26, 25, Wave::FIRST);
    EXPECT_TRUE(Screen().isCollectedHumansTextSizeChanging);
    float peak = 0.0f;
    for (int i = 0; i < 12; ++i) {
        Frame();
        // The need is still exceeded at every frame, so each call would be a reason to start
        // again. The running flag has to hold them off, or the size could be thrown back before it
        // reaches its peak.
        Ui().SetPoints(27, 25, Wave::FIRST);  // no second pulse while one runs
        peak = std::max(peak, Caught().fontSize);
    }
    // The size is sampled once a frame for 12 frames, 0.2 s, and one of the samples must be
    // exactly the peak of 25.
    EXPECT_EQ(peak, 25.0f);
    Seconds(0.4);
    EXPECT_FALSE(Screen().isCollectedHumansTextSizeChanging);
    EXPECT_EQ(Caught().fontSize, 15.0f);
    // A count within the need stops a running pulse and rests at once.
    Ui().SetPoints(30, 25, Wave::FIRST);
    // Nine frames, 0.15 s, stop in the middle of the pulse. The ASSERT below makes sure the text
    // is really enlarged, since otherwise the return to 15 would prove nothing.
    Frames(9);
    ASSERT_GT(Caught().fontSize, 15.0f);
    Ui().SetPoints(5, 25, Wave::FIRST);
    EXPECT_EQ(Caught().fontSize, 15.0f);
    EXPECT_FALSE(Screen().isCollectedHumansTextSizeChanging);
    // A step of the stopped pulse that still ran would write the size again within these frames.
    Frames(20);
    EXPECT_EQ(Caught().fontSize, 15.0f);
}

TEST_F(GameScreenTest, StoppingThePulseKeepsADelayedShowAndTheFlash) {
    Ui().SetState(UiState{UiState::HideGameUI{}});
    // The interface is hidden first so that this show has something to bring back. Its 0.3 s delay
    // is 18 frames, still pending when SetPoints is called after three.
    Ui().SetState(UiState{UiState::CommonLevel{WaveLabelState::NONE, 2}}, 0.3f);
    Ui().ShowLightningOnGameScreen();
    Frames(3);
    Ui().SetPoints(1, 5, Wave::FIRST);  // stops the pulse, and only the pulse
    Frames(3);
    EXPECT_TRUE(Active("GameScreen", "CrashLightning")) << "the flash goes on";
    EXPECT_GT(Screen().CrashLightning->color.a, 0.0f);
    // 3 + 3 + 18 frames make 24, past the 18 of the delay, so the show must have come if it
    // survived.
    Seconds(0.3);
    EXPECT_TRUE(Active("GameScreen", "LevelProgressView")) << "the delayed show came";
}

TEST_F(GameScreenTest, TheFlashIsWhiteRunsInRealTimeAndEnds) {
    Ui().SetState(UiState{UiState::CommonLevel{WaveLabelState::NONE, 2}});
    // With game time stopped, only an animation that counts real time can advance.
    engine::Time::SetTimeScale(0.0f);
    Ui().ShowLightningOnGameScreen();
    float brightest = 0.0f;
    const float length = content.screens.gameScreen.lightningValue.Length();
    // The loop ends two frames short of the curve's length and the flash must be active in each of
    // them. The four frames after it cross the end, which leaves two frames of slack on either
    // side for rounding.
    for (int i = 0; i < static_cast<int>(length * 60.0f) - 2; ++i) {
        Frame();
        const engine::Vector4 c = Screen().CrashLightning->color;
        // Only the alpha follows the curve; red, green and blue stay at 1 throughout.
        EXPECT_EQ(engine::Vector3(c), engine::Vector3(1.0f));
        brightest = std::max(brightest, c.a);
        ASSERT_TRUE(Active("GameScreen", "CrashLightning")) << "frame " << i;
    }
    EXPECT_GT(brightest, 0.8f);
    Frames(4);
    EXPECT_FALSE(Active("GameScreen", "CrashLightning"));
    // A failed ASSERT in the loop returns before this line; the fixture's destructor sets the
    // scale back in that case.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(GameScreenTest, TheTimerHurriesAtItsThresholdAndOnlyAShowCalmsIt) {
    engine::Animator& timer = *Screen().bonusLevelTimerAnimator;
    Ui().SetState(UiState{UiState::BonusLevel{30.0f}});
    Frame();
    EXPECT_EQ(Screen().bonusLevelTimeLeftLabel->GetText(), "30:0");
    // The two calls fix the edge: 5.01 is still calm and exactly 5.0 already hurries, so the
    // threshold itself counts as running out.
    Ui().SetBonusLevelTimeLeft(5.01f);
    EXPECT_FALSE(timer.GetBool("isTimeOut"));
    Ui().SetBonusLevelTimeLeft(5.0f);
    EXPECT_TRUE(timer.GetBool("isTimeOut"));
    // Whole seconds are padded to two digits, so 5 reads "05" where 30 needed no padding.
    EXPECT_EQ(Screen().bonusLevelTimeLeftLabel->GetText(), "05:0");
    Ui().SetBonusLevelTimeLeft(20.0f);  // more time does not calm it
    EXPECT_TRUE(timer.GetBool("isTimeOut"));
    // Leaving for another level state clears the flag, which a larger time left alone, so the next
    // bonus level does not begin in a hurry.
    Ui().SetState(UiState{UiState::CommonLevel{WaveLabelState::NONE, 2}});
    EXPECT_FALSE(timer.GetBool("isTimeOut"));
    EXPECT_FALSE(Active("GameScreen", "BonusLevelTimer"));
}

TEST_F(GameScreenTest, ALevelShowsItsNumbersAndItsWaveBanner) {
    engine::Animator& banner = *Screen().nextLevelLabelAnimator;
    Ui().SetState(UiState{UiState::CommonLevel{WaveLabelState::FIRST, 7}});
    EXPECT_EQ(Screen().currentLevelLabel->GetText(), "7");
    EXPECT_EQ(Screen().nextLevelLabel->GetText(), "8");
    // No frame has run since the state was set, so the trigger can still be seen waiting. Once
    // frames pass, the animator's current state is what tells that the banner was started.
    EXPECT_TRUE(banner.IsTriggerSet("Show"));
    EXPECT_EQ(Screen().waveLabel->texture->Name(), content.screens.gameScreen.firstWave);
    Frames(20);
    EXPECT_EQ(banner.CurrentStateName(), "Banner");
    EXPECT_GT(Get("GameScreen", "WaveLabel").GetComponent<engine::gui::RectTransform>()->alpha, 0.5f);
    Seconds(2.2);
    EXPECT_EQ(banner.CurrentStateName(), "Hidden") << "the banner hides by itself";
}

TEST_F(GameScreenTest, CoinsShowAtOnceOrSlideAndTheSlideReportsItsEnd) {
    int ends = 0;
    Ui().events.OnCoinsSlidingAnimationEnd.Add([&] { ++ends; });
    Ui().SetState(UiState{UiState::CommonLevel{WaveLabelState::NONE, 2}});
    // Forgets whatever the state change played, so that the list holds only the sound of SetCoins.
    sound.played.clear();
    Ui().SetCoins(120, true, engine::Vector3(0.0f));
    EXPECT_EQ(Get("GameScreen", "CoinsLabel").GetComponent<engine::gui::Text>()->GetText(), "120");
    EXPECT_EQ(sound.played, std::vector<std::string>{"gold"});
    engine::Time::SetTimeScale(0.0f);  // the slide runs in real time
    Ui().SetCoinsWithAnimation(300);
    Seconds(3.0);
    EXPECT_EQ(Get("GameScreen", "CoinsLabel").GetComponent<engine::gui::Text>()->GetText(), "300");
    // The counter was attached before SetCoins, so a total of one covers both calls: the immediate
    // change reports no end and the slide reports exactly one.
    EXPECT_EQ(ends, 1);
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace pellimo::uitest
