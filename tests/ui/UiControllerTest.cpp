// The UI controller over the shipped screens: the apply order of a look (and its delay), the
// banner, the Init sweep, the screens' events, and where catch counters land.
#include <gtest/gtest.h>

#include "GameUiKit.h"
#include "engine/core/Errors.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/UiFactory.h"
#include "game/IScreenController.h"
#include "ui/BonusLevelStartScreenController.h"

namespace pellimo::uitest {
namespace {

// Adds nothing to the kit's fixture; it only gives these tests their own suite name.
class UiControllerTest : public GameUiTest {};

TEST_F(UiControllerTest, ADelayHoldsBackOnlyTheGameScreenInGameTime) {
    Ui().SetState(UiState{UiState::GameStart{false, 4, false}});
    Frames(30);  // the start screen's show animation has played
    ASSERT_TRUE(Active("StartGameScreen", "StartGameScreen"));
    ASSERT_TRUE(Active("DragToStartPanel", "DragToStartPanel"));
    // Forgets what the start look asked for, so the next check sees only the calls made by the
    // level look.
    banner.shown.clear();

    // The second argument is the delay in seconds. Only the game screen waits for it; the other
    // screens and the banner change within this call or the few frames their hide needs.
    Ui().SetState(UiState{UiState::CommonLevel{WaveLabelState::FIRST, 4}}, 0.4f);
    // At once: the drag panel goes, the start screen hides, the banner is asked for.
    EXPECT_FALSE(Active("DragToStartPanel", "DragToStartPanel"));
    EXPECT_EQ(banner.shown, std::vector<bool>{true});
    Frames(3);
    EXPECT_FALSE(Active("StartGameScreen", "StartGameScreen"));  // its hide without animation ended
    // The game screen still shows the start's look (no counter) until 0.4 s of game time.
    EXPECT_FALSE(Active("GameScreen", "CollectedHumans"));
    // One real second is far longer than the 0.4 s delay, so a delay counted in real time would
    // have run out here.
    engine::Time::SetTimeScale(0.0f);
    Seconds(1.0);
    EXPECT_FALSE(Active("GameScreen", "CollectedHumans")) << "a paused game holds the delay";
    engine::Time::SetTimeScale(1.0f);
    Seconds(0.3);
    EXPECT_FALSE(Active("GameScreen", "CollectedHumans"));
    // Game time since the call is 0.05 s from the three frames plus 0.3 s, so 0.35 s at the check
    // above and still too early. These 0.15 s bring it to about 0.5 s, past the delay.
    Seconds(0.15);
    EXPECT_TRUE(Active("GameScreen", "CollectedHumans"));
    EXPECT_TRUE(Active("GameScreen", "LevelProgressView"));
}

TEST_F(UiControllerTest, TheBannerShowsOnlyForTheStandardStartAndPlay) {
    const Gift coins{Gift::Coins{50}};
    const struct {
        UiState state;
        bool banner;
    } cases[] = {
        {UiState{UiState::GameStart{false, 2, false}}, true},
        {UiState{UiState::GameStart{true, 1, true}}, false},
        {UiState{UiState::HideGameUI{}}, false},
        {UiState{UiState::CommonLevel{WaveLabelState::NONE, 2}}, true},
        {UiState{UiState::BonusLevel{30.0f}}, true},
        {UiState{UiState::BonusLevelStart{}}, false},
        {UiState{UiState::BonusLevelEnd{true, 5}}, false},
        {UiState{UiState::LevelComplete{LevelCompleteState{LevelCompleteState::NoButtons{}}}}, false},
        {UiState{UiState::LevelFailed{Wave::FIRST}}, false},
        {UiState{UiState::GiftPreview{}}, false},
        {UiState{UiState::GetReward{coins}}, false},
    };
    for (const auto& c : cases) {
        banner.shown.clear();
        Ui().SetState(c.state);
        EXPECT_EQ(banner.shown, std::vector<bool>{c.banner}) << ToString(c.state);
    }
}

TEST_F(UiControllerTest, HideGameUiHidesEveryScreenAndEveryPartOfTheGameScreen) {
    // Two looks in a row give the hide something to do: the level turns on parts of the game
    // screen, and the failed look brings up a result screen.
    Ui().SetState(UiState{UiState::CommonLevel{WaveLabelState::NONE, 3}});
    Ui().SetState(UiState{UiState::LevelFailed{Wave::FIRST}});
    Frames(2);
    ASSERT_TRUE(Active("LevelFailedScreen", "LevelFailedScreen"));
    Ui().SetState(UiState{UiState::HideGameUI{}});
    Frames(2);
    for (const char* screen : {"LevelFailedScreen", "LevelCompleteScreen", "BonusLevelEndScreen",
                               "DragToStartPanel", "StartGameScreen"}) {
        EXPECT_FALSE(Active(screen, screen)) << screen;
    }
    for (const char* part : {"LevelProgressView", "CollectedHumans", "MaxCollectedHumans",
                             "CoinsView", "BonusLevelTimer"}) {
        EXPECT_FALSE(Active("GameScreen", part)) << part;
    }
}

TEST_F(UiControllerTest, NoStateDoesNothingAndAStateOfNoKindChangesNothing) {
    Ui().SetState(UiState{UiState::CommonLevel{WaveLabelState::NONE, 3}});
    banner.shown.clear();
    // With no state there is nothing to apply, so even the banner, which is told on every real
    // look, hears nothing.
    Ui().SetState(std::nullopt, std::nullopt);
    EXPECT_TRUE(banner.shown.empty());
    // Builds a state that holds no kind at all. The conversion throws while emplace is replacing
    // the held value, which can leave a variant without a value, and no ordinary construction gets
    // there.
    struct Boom {
        operator UiState::GetReward() const { throw std::runtime_error("boom"); }
    };
    UiState broken{UiState::HideGameUI{}};
    try {
        broken.value.emplace<UiState::GetReward>(Boom{});
    } catch (const std::runtime_error&) {
    }
    // The error must come before anything is changed: the banner hears nothing, and the counter
    // from the earlier level look is still active.
    EXPECT_THROW(Ui().SetState(broken), engine::ArgumentOutOfRangeError);
    EXPECT_TRUE(banner.shown.empty());
    EXPECT_TRUE(Active("GameScreen", "CollectedHumans"));
}

// Counts its Init calls.
struct InitProbe : engine::Component, IScreenController {
    // The probe is both a component and a screen controller, so the controller's sweep can find it
    // in the hierarchy through the interface.
    int inits = 0;
    void Init() override { ++inits; }
};

TEST(UiControllerSweep, InitReachesInactiveScreensOnceAndNotOtherCanvases) {
    engine::Screen::SetSize(1080, 1920);
    // Called before this test builds its own controller, because the other tests in the program
    // use one too.
    UiController::ResetForTests();
    engine::Runtime runtime;
    engine::gui::Canvas& canvas = engine::gui::CreateCanvas(runtime.ActiveScene(), "UiCanvas");
    engine::GameObject& hidden = canvas.gameObject().CreateChild("Hidden");
    InitProbe& deep = hidden.CreateChild("Deep").AddComponent<InitProbe>();
    // Switched off after the probe is added, so Deep is inactive only through its parent. A search
    // that skips inactive objects would miss it.
    hidden.SetActive(false);
    // Sits on the same object as the controller, which shows that the sweep takes in its own
    // object as well as the children.
    InitProbe& own = canvas.gameObject().AddComponent<InitProbe>();
    engine::gui::Canvas& settings = engine::gui::CreateCanvas(runtime.ActiveScene(), "Settings", 5);
    InitProbe& outside = settings.gameObject().AddComponent<InitProbe>();
    UiController& ui = canvas.gameObject().AddComponent<UiController>();
    // More than one frame, so an Init repeated on later frames would raise the counts above 1.
    for (int i = 0; i < 3; ++i) runtime.Frame(1.0 / 60.0);
    EXPECT_TRUE(ui.Started());
    EXPECT_EQ(deep.inits, 1);
    EXPECT_EQ(own.inits, 1);
    EXPECT_EQ(outside.inits, 0) << "the settings canvas initialises its own screens";
}

TEST_F(UiControllerTest, EveryButtonReachesItsEventOnce) {
    std::vector<std::string> heard;
    // The name is captured by value because the parameter is gone once this call returns, while
    // the list is shared by reference and gathers all events in one order.
    auto listen = [&](engine::Event<>& e, const char* name) { e.Add([&heard, name] { heard.push_back(name); }); };
    UiEvents& ev = Ui().events;
    listen(ev.OnDrag, "drag");
    listen(ev.OnSettingsButtonClick, "settings");
    listen(ev.OnShopButtonClick, "shop");
    listen(ev.OnShopOpenButtonClick, "shopOpen");
    listen(ev.OnAdsButtonClick, "ads");
    listen(ev.OnGameScreenSkipLevelButtonClick, "skip");
    listen(ev.OnCompleteScreenClaimBonusClick, "claim");
    listen(ev.OnCompleteScreenContinueButtonClick, "continue");
    listen(ev.OnLevelFailedScreenContinueButtonClick, "failedContinue");
    listen(ev.OnLevelFailedScreenRestartButtonClick, "restart");
    listen(ev.OnBonusLevelEndScreenContinueButtonClick, "bonusContinue");
    listen(ev.OnBonusLevelEndScreenNextLevelButtonClick, "bonusNext");

    // The walk sets one look after another, because a button can be tapped only while its screen
    // shows it. The frames after each look let its animation or wait finish before the tap.
    Ui().SetState(UiState{UiState::GameStart{false, 2, false}});
    Frames(30);
    Tap("StartGameScreen", "SettingsButton");
    Tap("StartGameScreen", "ShopButton");
    // The start look gets four gestures, three taps and a drag, but the expected list opens with
    // five events, so one gesture raises two.
    Tap("StartGameScreen", "HourlyBonusButton");
    Drag({540, 1200}, {540, 1000});  // on the field: the drag panel
    Ui().SetState(UiState{UiState::CommonLevel{WaveLabelState::NONE, 2}});
    Frames(30);
    Tap("GameScreen", "LevelSkipButton");
    Ui().SetState(UiState{UiState::LevelComplete{LevelCompleteState{LevelCompleteState::ProgressAnimationEnd{}}}});
    engine::Time::SetTimeScale(0.0f);  // result screens wait in real time
    Seconds(2.1);
    Tap("LevelCompleteScreen", "ClaimBonusButton");
    Tap("LevelCompleteScreen", "ContinueButton");
    Ui().SetState(UiState{UiState::LevelFailed{Wave::FIRST}});
    Seconds(2.1);
    Tap("LevelFailedScreen", "FailedContinueButton");
    Tap("LevelFailedScreen", "RestartButton");
    Ui().SetState(UiState{UiState::BonusLevelEnd{true, 40}});
    Frames(2);
    Tap("BonusLevelEndScreen", "BonusContinueButton");
    Tap("BonusLevelEndScreen", "BonusNextLevelButton");
    // The time scale is set through a static call, so it is put back to normal once the result
    // screens are done.
    engine::Time::SetTimeScale(1.0f);
    const std::vector<std::string> expected = {
        "settings", "shop",     "shopOpen",       "ads",     "drag",          "skip", "claim",
        "continue", "failedContinue", "restart", "bonusContinue", "bonusNext"};
    // Comparing the whole list in order catches a missing event, a doubled one and one wired to
    // the wrong button.
    EXPECT_EQ(heard, expected);
}

TEST_F(UiControllerTest, TheSkipButtonTakesNoTapWhileHidden) {
    int skips = 0;
    Ui().events.OnGameScreenSkipLevelButtonClick.Add([&] { ++skips; });
    Ui().SetState(UiState{UiState::LevelFailed{Wave::FIRST}});  // no skip button
    // Hides the game screen's parts as well, so the tap below falls where the button would be
    // while it is not shown.
    Ui().SetState(UiState{UiState::HideGameUI{}});
    Frames(5);
    Tap("GameScreen", "LevelSkipButton");
    EXPECT_EQ(skips, 0);
}

TEST_F(UiControllerTest, ViewportPointsBecomeCanvasPositionsFromTheCentre) {
    // The engine's viewport counts y down from the top; the canvas counts it up from the centre.
    EXPECT_EQ(Ui().ViewportToCanvas({1.0f, 1.0f, 5.0f}), engine::Vector2(540.0f, -960.0f));
    EXPECT_EQ(Ui().ViewportToCanvas({0.0f, 0.0f, 0.0f}), engine::Vector2(-540.0f, 960.0f));
    EXPECT_EQ(Ui().ViewportToCanvas({0.5f, 0.5f, 0.0f}), engine::Vector2(0.0f, 0.0f));
}

TEST_F(UiControllerTest, SetActiveHidesTheCanvasAndTheScreensRunOn) {
    // The 0.2 s delay is still pending when the canvas is hidden, and it runs out during the 0.3 s
    // below.
    Ui().SetState(UiState{UiState::CommonLevel{WaveLabelState::NONE, 3}}, 0.2f);
    Ui().SetActive(false);
    // Hiding works on the canvas as a whole and leaves the screens under it running, so a look
    // given while hidden is in place once the canvas comes back.
    EXPECT_FALSE(ui.canvas->IsShown());
    Seconds(0.3);
    Ui().SetActive(true);
    EXPECT_TRUE(ui.canvas->IsShown());
    EXPECT_TRUE(Active("GameScreen", "CollectedHumans")) << "the delayed show ran while hidden";
}

}  // namespace
}  // namespace pellimo::uitest
