// The widgets and reward screens added to the game's interface: the controller's operations and
// states reach them, and their news comes out as the interface's events.
#include <gtest/gtest.h>

#include "engine/gui/Text.h"
#include "engine/gui/UiParticles.h"
#include "shop/GetRewardScreenController.h"
#include "shop/GiftPreviewScreenController.h"
#include "ui/CoinCollectAnimationController.h"
#include "ui/FadeInOutScreenController.h"
#include "ui/BonusLevelStartScreenController.h"
#include "ui/GameScreenController.h"
#include "ui/LevelCompleteScreenController.h"
#include "ui/PellimoCounterSpawner.h"
#include "ui/UiController.h"
#include "ui/WidgetScreens.h"

#include "GameUiKit.h"

namespace pellimo::uitest {
namespace {

// The game's interface with this folder's widgets added before the controller starts.
class WidgetScreensInGame : public ::testing::Test {
  protected:
    // The screen size is set and the controller reset before anything is built, so the screens are
    // laid out for 1080 x 1920 with no state from an earlier test. The widgets go in after
    // BuildGameUi and before the first frame runs.
    WidgetScreensInGame() {
        engine::Screen::SetSize(1080, 1920);
        UiController::ResetForTests();
        ContentErrors errors;
        content = ReadGameUiContent(ShippedContent(), GiftConfig{}, errors);
        // ADD_FAILURE marks the test as failed without stopping it, so one run lists all the
        // content errors.
        for (const ContentError& e : errors) ADD_FAILURE() << e.ToLine();
        GameUiPorts ports;
        ports.sound = &sound;
        ports.storage = &progress;
        ui = BuildGameUi(runtime.ActiveScene(), content, ShippedContent(), ports);
        AddWidgetScreens(ui, content, ShippedContent(), &sound);
        Frames(1);
    }
    // The size is set through a static call and outlives the fixture; without this line later
    // tests in the same process would run at 1080 x 1920.
    ~WidgetScreensInGame() override { engine::Screen::SetSize(540, 960); }
    // Time moves in fixed steps and not by the clock: 30 frames are half a second of game time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.0 / 60.0);
    }
    UiController& Ui() { return *ui.controller; }

    // Order matters here. The folder must exist before the repository takes its path, and the
    // runtime before the two systems that refer to it. The interface comes last, so it is
    // destroyed first, while the sound and storage it points to still exist.
    testing_support::TempFolder data;
    PlayerProgressRepository progress{data.Path()};
    engine::Runtime runtime;
    engine::gui::EventSystem events{&runtime};
    engine::AnimationSystem animation{runtime};
    SoundLog sound;
    GameUiContent content;
    GameUi ui;
};

TEST_F(WidgetScreensInGame, TheFadeCoversAndUncoversThroughTheControllerWhilePaused) {
    int out = 0, in = 0;
    Ui().events.OnFadeOut.Add([&] { ++out; });
    Ui().events.OnFadeIn.Add([&] { ++in; });
    // At a time scale of 0, a fade that counted scaled time would not finish within the 30 frames.
    engine::Time::SetTimeScale(0.0f);
    Ui().Fade(true);
    Frames(30);
    EXPECT_EQ(out, 1);
    Ui().Fade(false);
    Frames(30);
    EXPECT_EQ(in, 1);
}

TEST_F(WidgetScreensInGame, TheRewardStatesShowTheirScreensAndATapIsReported) {
    int touches = 0;
    Ui().events.OnGetRewardScreenTouch.Add([&] { ++touches; });
    Ui().SetState(UiState{UiState::GiftPreview{}});
    EXPECT_TRUE(Ui().giftPreviewScreenController->gameObject().ActiveSelf());
    Ui().SetState(UiState{UiState::GetReward{Gift{Gift::Coins{55}}}});
    EXPECT_FALSE(Ui().giftPreviewScreenController->gameObject().ActiveSelf());
    EXPECT_TRUE(Ui().getRewardScreenController->gameObject().ActiveSelf());
    EXPECT_EQ(Ui().getRewardScreenController->coinsTitle->GetText(), "+55 COINS");
    EXPECT_EQ(sound.played.back(), "reward");
    // No frame has run since the state change, so the layout is brought up to date here, before
    // the tap arrives as a screen position.
    engine::gui::EventSystem::LayoutAll();
    events.Process({engine::PointerPhase::DOWN, {540, 1500}});
    events.Process({engine::PointerPhase::UP, {540, 1500}});
    Frames(25);
    EXPECT_EQ(touches, 1);
    Ui().SetState(UiState{UiState::HideGameUI{}});
    EXPECT_FALSE(Ui().getRewardScreenController->gameObject().ActiveSelf());
}

TEST_F(WidgetScreensInGame, ACatchRaisesALabelAndAGoldCoinFliesToTheCounter) {
    Ui().SetState(UiState{UiState::CommonLevel{WaveLabelState::NONE, 1}});
    Ui().SpawnHumansCounter({0.5f, 0.5f, 0.0f});
    Frames(2);
    // The cast gives access to LaunchedTotal. The assertion after it ends the test on a null
    // pointer instead of letting the next line use it.
    auto* spawner = dynamic_cast<PellimoCounterSpawner*>(Ui().pellimoCounterSpawner);
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->LaunchedTotal(), 1);
    EXPECT_EQ(sound.played.back(), "human");
    auto* coins = Ui().gameScreenController->targetCoinCollectAnimationController;
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(Ui().levelCompleteScreenController->levelCompleteCoinCollectAnimationController, nullptr);
    ASSERT_NE(Ui().bonusLevelStartScreenController->titleParticleSystem, nullptr);
    // The coin must be alive before a frame has run, and gone one second later.
    coins->PlayCoinCollectedAnimation(std::nullopt);
    EXPECT_EQ(coins->Emitted(), 1);
    EXPECT_EQ(coins->particleSystem->AliveCount(), 1);
    Frames(60);
    EXPECT_EQ(coins->particleSystem->AliveCount(), 0) << "landed on the counter";
}

}  // namespace
}  // namespace pellimo::uitest
