// The game controller's flows with recording fakes: start-up with and without the seven-days
// gift, the run's start, the level complete course (gift bar, claim, continue, interstitials,
// bonus effects), level failed, bonus level end, skipping, gifts and the screens they return to,
// and the mends (one touch per reward screen, the launch reward over a bonus level's first state,
// no skip once a wave is decided).
#include <gtest/gtest.h>

#include "GameFlowFixture.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/platform/WallClock.h"

namespace pellimo::testing {
namespace {

// Plays whole flows through the game controller by raising interface events, answering the fake
// advertisements and stepping frames, then checks the recorded screens, stored coins, game state
// and log lines. A test usually calls Launch, ends a wave with FinishWave, and walks through the
// level complete screen to the fade out and in. Storage and the advertisement counters survive a
// second Launch within a test, whereas the recorded screens do not, so expected counts depend on
// which of them is read. The small predicates here tell recorded screen states apart.
bool IsGameStart(const UiState& s) {
    return s.Is<UiState::GameStart>();
}
bool IsGetReward(const UiState& s) {
    return s.Is<UiState::GetReward>();
}

// As gives null for any other screen, so the predicate is false there and can be handed to
// CountStates over a mixed history.
template <class Step>
bool IsStep(const UiState& s) {
    const auto* lc = s.As<UiState::LevelComplete>();
    return lc && std::holds_alternative<Step>(lc->state.value);
}

class GameFlowTest : public GameFlowFixture {
  protected:
    // The wall clock is global and several tests set it with StartAt; putting the system clock
    // back keeps a fixed time from reaching the next test.
    ~GameFlowTest() override { engine::WallClock::UseSystemClock(); }
};

// ---- start-up ----

struct StartCase {
    const char* name;
    int64_t storedOffset;  // seven-days time relative to now; 0 = none stored
    bool granted;
    bool waitForFade;
    bool giftShown;
    GameState state;
};

// The rows share one fixture, so each clears the saves and launches again. The moment of the
// stored second counts as due, and one second before it does not.
TEST_F(GameFlowTest, StartUpShowsTheSevenDaysGiftWhenDueOrTheStartScreen) {
    constexpr int64_t kNow = 1'800'000'000;
    const StartCase cases[] = {
        {"none stored", 0, false, false, false, GameState::PLAY},
        {"due at the stored second", 1, false, false, true, GameState::PAUSE},
        {"a second early", 2, false, false, false, GameState::PLAY},
        {"due long ago", -86400, false, false, true, GameState::PAUSE},
        {"already granted", -86400, true, false, false, GameState::PLAY},
        {"not due, waiting for the fade", 2, false, true, false, GameState::PAUSE},
        {"due, waiting for the fade", 1, false, true, true, GameState::PAUSE},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        storage.Clear();
        storage.SetCoins(10);
        // storedOffset 1 means "stored at now", 2 "one second after now".
        const int64_t offset = c.storedOffset > 0 ? c.storedOffset - 1 : c.storedOffset;
        // Zero is kept as the mark for nothing stored, which is why the moment of now is written
        // as 1 in the table. Negative offsets are used as they are: -86400 stores 1799913600, one
        // day before now.
        storage.SetSevenDaysPushLaunchTime(c.storedOffset == 0 ? 0 : kNow + offset);
        storage.SetIsSevenDaysGiftGranted(c.granted);
        // The clock is set before Launch because the gift is decided during start-up.
        engine::WallClock::StartAt(kNow);
        Launch(1, c.waitForFade);
        EXPECT_EQ(game->State(), c.state);
        // The time scale must follow the state: 1 in play, 0 in pause.
        EXPECT_EQ(engine::Time::TimeScale(), c.state == GameState::PLAY ? 1.0f : 0.0f);
        // This has to stop the test, since front() on an empty vector is undefined.
        ASSERT_FALSE(screens.states.empty());
        SCOPED_TRACE(ToString(screens.states.front()));
        if (c.giftShown) {
            EXPECT_EQ(screens.states.front(),
                      (UiState{UiState::GetReward{Gift{Gift::Coins{500}}}}));
            EXPECT_EQ(storage.Coins(), 510) << "credited";
            EXPECT_TRUE(storage.IsSevenDaysGiftGranted());
            EXPECT_EQ(CountStates(IsGameStart), 0) << "the gift instead of the start screen";
            EXPECT_EQ(screens.returnScreen, GetRewardReturnScreen::GAME_START);
        } else {
            // The first field is true on the start screen of a launch; the later tests expect
            // false when that screen comes back after a gift or with the next level.
            EXPECT_EQ(screens.states.front(),
                      (UiState{UiState::GameStart{true, 1, levels->ShouldShowTutorialHand()}}));
            EXPECT_EQ(storage.Coins(), 10);
            EXPECT_EQ(storage.IsSevenDaysGiftGranted(), c.granted);
        }
        // With shouldWaitForFadeOut the game stays paused after start-up until this call. The last
        // row expects play to follow even though its reward screen has not been touched.
        if (c.waitForFade) {
            game->OnFadingOutFinished();
            EXPECT_EQ(game->State(), GameState::PLAY) << "the loading screen has gone";
        }
    }
}

TEST_F(GameFlowTest, TheSevenDaysGiftIsGrantedOnceAcrossRelaunches) {
    engine::WallClock::StartAt(2'000'000'000);
    // The stored time lies 1000000 seconds before now, so the gift is due on both launches and
    // only the granted flag can hold back the second.
    storage.SetSevenDaysPushLaunchTime(1'999'000'000);
    Launch();
    ASSERT_EQ(CountStates(IsGetReward), 1);
    ui.OnGetRewardScreenTouch.Raise();
    EXPECT_EQ(screens.Last(), (UiState{UiState::GameStart{false, 1, false}}));
    EXPECT_EQ(game->State(), GameState::PLAY);
    Launch();
    EXPECT_EQ(CountStates(IsGetReward), 0) << "relaunched";
    // One grant makes 500; a second one would have made 1000.
    EXPECT_EQ(storage.Coins(), 500);
}

TEST_F(GameFlowTest, LaunchAndQuitAreLoggedWithLevelAndCoins) {
    storage.SetCoins(42);
    Launch(2);
    ASSERT_FALSE(analytics.lines.empty());
    EXPECT_EQ(analytics.lines.front(), "launch 2 42");
    runtime->Quit();
    // Quitting is what writes the last line, so the Runtime must still exist here; resetting it is
    // left to the fixture.
    EXPECT_EQ(analytics.lines.back(), "quit 2 42");
}

// ---- the start of play ----

TEST_F(GameFlowTest, TheDragShowsTheLevelAfterADelayOrStartsABonusLevelAtOnce) {
    Launch(1);
    ui.OnDrag.Raise();
    EXPECT_EQ(screens.Last(), (UiState{UiState::CommonLevel{WaveLabelState::FIRST, 1}}));
    // The delays are recorded side by side with the states, so back() of one belongs to Last() of
    // the other.
    EXPECT_EQ(screens.delays.back(), std::optional<float>(0.4f));
    EXPECT_FALSE(levels->IsRunStarted()) << "the drag shows the level; a human's touch starts it";
    // Level 3 is the bonus level of FourLevels, where the drag itself starts the run.
    Launch(3);
    ui.OnDrag.Raise();
    EXPECT_TRUE(screens.Last().Is<UiState::BonusLevel>());
    EXPECT_FALSE(screens.delays.back().has_value());
    EXPECT_TRUE(levels->IsBonusLevelStarted());
}

// A paused game refuses the start and shows nothing. In play, an ordinary level starts without a
// new screen, while a bonus level adds exactly one.
TEST_F(GameFlowTest, SetRunStartedIfNeedStartsOnceInPlayOnly) {
    struct Case {
        int32_t level;
        bool paused;
        bool started, bonusStarted;
    } cases[] = {{1, true, false, false},
                 {1, false, true, false},
                 {3, false, true, true},
                 {3, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << (c.paused ? " paused" : ""));
        Launch(c.level);
        if (c.paused) game->SetState(GameState::PAUSE);
        // Counted after the pause, so that only screens shown by the two calls below make a
        // difference.
        const size_t before = screens.states.size();
        game->SetRunStartedIfNeed();
        // The second call must change nothing; on level 3 a repeated start would add two states
        // instead of one.
        game->SetRunStartedIfNeed();
        EXPECT_EQ(levels->IsRunStarted(), c.started);
        EXPECT_EQ(levels->IsBonusLevelStarted(), c.bonusStarted);
        EXPECT_EQ(screens.states.size(), before + (c.bonusStarted ? 1 : 0));
        if (c.bonusStarted) {
            EXPECT_TRUE(screens.Last().Is<UiState::BonusLevel>());
        }
    }
}

// ---- the level complete course ----

TEST_F(GameFlowTest, ACompletedLevelCreditsItsCoinsOnceAndMovesOn) {
    storage.SetCoins(100);
    Launch(1);
    FinishWave(3);  // the gold one too: one level coin
    ASSERT_TRUE(screens.Last().Is<UiState::LevelComplete>());
    EXPECT_TRUE(IsStep<LevelCompleteState::Initial>(screens.Last()));
    EXPECT_EQ(game->State(), GameState::PAUSE);
    // The result stays pending through the whole screen and is cleared at the fade out, when the
    // level is switched.
    ASSERT_TRUE(game->PendingResult().has_value());
    // The bar fills to 1 of 2: no gift yet.
    ui.OnCompleteScreenGiftProgressAnimationEnd.Raise(1);
    EXPECT_TRUE(IsStep<LevelCompleteState::ProgressAnimationEnd>(screens.Last()));
    // Claim: the bonus 20 × 3 and the level's coin, once, when the advertisement is watched.
    ui.OnCompleteScreenClaimBonusClick.Raise();
    // The 61 is the default bonus 20 times 3 plus the one coin earned in the level.
    EXPECT_EQ(analytics.lines.back(), "claim 1 61 1");
    EXPECT_EQ(storage.Coins(), 100) << "nothing before the advertisement ends";
    ads.Complete();
    EXPECT_EQ(storage.Coins(), 161);
    // The level's coin has moved into the stored 161, so the counter must be empty or it could be
    // credited again.
    EXPECT_EQ(levels->CurrentLevelCoinsCount(), 0);
    EXPECT_EQ(screens.slides, std::vector<int32_t>{161});
    // The state carries the multiplied bonus alone, 60, without the level's coin that is part of
    // the 161.
    EXPECT_EQ(screens.Last(), (UiState{UiState::LevelComplete{
                                  LevelCompleteState{LevelCompleteState::LevelBonusClaim{60}}}}));
    ads.Complete();  // a second completion notice of the same advertisement
    EXPECT_EQ(storage.Coins(), 161);
    // The coins landed: the fade covers, the next level starts without an interstitial.
    ui.OnCoinsSlidingAnimationEnd.Raise();
    EXPECT_EQ(screens.fades, std::vector<bool>{true});
    ui.OnFadeOut.Raise();
    EXPECT_EQ(ads.interstitials, 0) << "the first switch of a launch";
    EXPECT_EQ(screens.fades, (std::vector<bool>{true, false}));
    EXPECT_GE(shop.updates, 1);
    EXPECT_FALSE(game->PendingResult().has_value());
    // The next level's start screen needs these frames to appear, so the state is checked only
    // after them.
    Frames(3);
    EXPECT_EQ(levels->CurrentLevelId(), 1);
    EXPECT_EQ(screens.Last(), (UiState{UiState::GameStart{false, 2, false}}));
    EXPECT_EQ(game->State(), GameState::PAUSE) << "until the fade has gone";
    ui.OnFadeIn.Raise();
    EXPECT_EQ(game->State(), GameState::PLAY);
    // The second level: continue credits ×1; its switch shows an interstitial.
    FinishWave(2);
    ui.OnCompleteScreenGiftProgressAnimationEnd.Raise(1);
    ui.OnCompleteScreenContinueButtonClick.Raise();
    // Two caught humans include the gold one, so this level adds 20 and 1, giving 182.
    EXPECT_EQ(storage.Coins(), 161 + 20 + 1);
    EXPECT_TRUE(IsStep<LevelCompleteState::NoButtons>(screens.Last()));
    ui.OnCoinsSlidingAnimationEnd.Raise();
    ui.OnFadeOut.Raise();
    // This is the second switch since Launch, and the count was still 0 after the first.
    EXPECT_EQ(ads.interstitials, 1);
}

TEST_F(GameFlowTest, TheGiftBarFullOpensThePreviewAndItsGiftReturnsToTheLevelCompleteScreen) {
    Launch(1);
    FinishWave(2);
    ui.OnCompleteScreenGiftProgressAnimationEnd.Raise(2);  // levelsAmountToGetGift
    EXPECT_TRUE(screens.Last().Is<UiState::GiftPreview>());
    EXPECT_EQ(sounds.giftPreviews, 1);
    // Continue declines the gift.
    ui.OnGiftPreviewScreenContinueButtonClick.Raise();
    EXPECT_TRUE(IsStep<LevelCompleteState::GiftClaim>(screens.Last()));
    // Open: a gift after the advertisement, back to the level complete screen on the touch.
    ui.OnCompleteScreenGiftProgressAnimationEnd.Raise(2);
    // Without a queued gift the fake would hand out 55 coins and no item would be applied.
    gifts.queue.push_back(Gift{Gift::LadleSkin{"icon", LadleSkin::COW}});
    ui.OnGiftPreviewScreenOpenGiftButtonClick.Raise();
    // The gift is drawn when the advertisement ends, not at the button, so a skipped one uses up
    // no gift.
    EXPECT_EQ(gifts.draws, 0);
    ads.Complete();
    EXPECT_EQ(gifts.draws, 1);
    EXPECT_EQ(items.applied, std::vector<std::string>{"ladle COW"});
    EXPECT_EQ(screens.Last(),
              (UiState{UiState::GetReward{Gift{Gift::LadleSkin{"icon", LadleSkin::COW}}}}));
    ui.OnGetRewardScreenTouch.Raise();
    EXPECT_TRUE(IsStep<LevelCompleteState::GiftClaim>(screens.Last()));
    EXPECT_EQ(game->State(), GameState::PAUSE) << "still on the level complete screen";
    ASSERT_EQ(game->GiftsShown().size(), 1u);
    EXPECT_EQ(game->GiftsShown()[0].source, "giftBar");
}

TEST_F(GameFlowTest, TheHourlyBonusGiftReturnsToTheStartScreenAndTakesOneTouch) {
    storage.SetCoins(5);
    Launch(1);
    ui.OnAdsButtonClick.Raise();
    EXPECT_EQ(analytics.lines.back(), "hourly 1");
    ads.Skip();
    EXPECT_EQ(CountStates(IsGetReward), 0) << "a skipped advertisement gives nothing";
    EXPECT_EQ(screens.hourlyReceived, 0);
    // The skip left the hourly bonus on offer, so the same button can ask again.
    ui.OnAdsButtonClick.Raise();
    ads.Complete();
    EXPECT_EQ(screens.Last(), (UiState{UiState::GetReward{Gift{Gift::Coins{55}}}}));
    // The empty queue yields the fake's default of 55 coins, added to the stored 5.
    EXPECT_EQ(storage.Coins(), 60);
    EXPECT_EQ(screens.hourlyReceived, 1) << "the cooldown starts after the gift";
    const size_t before = screens.states.size();
    ui.OnGetRewardScreenTouch.Raise();
    EXPECT_EQ(screens.Last(), (UiState{UiState::GameStart{false, 1, false}}));
    EXPECT_EQ(game->State(), GameState::PLAY);
    // A second touch before the screen is gone must not open the level complete screen.
    ui.OnGetRewardScreenTouch.Raise();
    // The count was taken before the first touch, so two touches together may add only the one
    // start screen.
    EXPECT_EQ(screens.states.size(), before + 1);
    EXPECT_EQ(CountStates(IsStep<LevelCompleteState::GiftClaim>), 0);
}

// Each row must throw before anything changes: coins, applied items, shown screens and the return
// screen are compared after each attempt.
TEST_F(GameFlowTest, AGiftOfNoKnownKindIsRefusedNamingGiftAndNothingApplied) {
    storage.SetCoins(5);
    Launch(1);
    const size_t states = screens.states.size();
    struct Case {
        const char* name;
        std::optional<Gift> gift;
        bool noSource;
    } cases[] = {
        {"no gift and no gift manager", std::nullopt, true},
        {"a human skin of no member", Gift{Gift::HumanSkin{"", static_cast<HumanSkin>(99)}}, false},
        {"a ladle shape of no member", Gift{Gift::LadleShape{"", static_cast<LadleShape>(-1)}},
         false},
        {"negative coins", Gift{Gift::Coins{-5}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With no gift passed in, the controller would draw one from the source, so the first row
        // takes the source away too. The other rows put it back.
        game->Setup().gifts = c.noSource ? nullptr : &gifts;
        try {
            game->ShowGetRewardScreen(GetRewardReturnScreen::GAME_START, c.gift);
            // ADD_FAILURE does not throw, so an accepted gift is reported here and the checks
            // below still run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ArgumentOutOfRangeError& e) {
            EXPECT_NE(std::string(e.what()).find("gift"), std::string::npos) << e.what();
        }
        EXPECT_EQ(storage.Coins(), 5);
        EXPECT_TRUE(items.applied.empty());
        EXPECT_EQ(screens.states.size(), states);
        // The call asked for GAME_START; finding LEVEL_COMPLETE shows that it was refused before
        // the return screen was set.
        EXPECT_EQ(screens.returnScreen, GetRewardReturnScreen::LEVEL_COMPLETE);
    }
}

// ---- level failed ----

TEST_F(GameFlowTest, AFailedWaveRestartsAfterTheAdvertisementOrTheLevelAtOnce) {
    Launch(1);
    // One caught of the two needed fails the wave.
    FinishWave(1);
    ASSERT_TRUE(screens.Last().Is<UiState::LevelFailed>());
    EXPECT_EQ(game->State(), GameState::PAUSE);
    ui.OnLevelFailedScreenContinueButtonClick.Raise();
    EXPECT_EQ(game->State(), GameState::PAUSE) << "waiting for the advertisement";
    ads.Complete();
    EXPECT_EQ(game->State(), GameState::PLAY);
    Frames(3);
    EXPECT_EQ(screens.Last(), (UiState{UiState::CommonLevel{WaveLabelState::FIRST, 1}}));
    EXPECT_EQ(Humans().size(), 3u) << "the wave again";
    FinishWave(0);
    ASSERT_TRUE(screens.Last().Is<UiState::LevelFailed>());
    // An unready fake returns false and keeps no callback, so the continue button has nothing to
    // wait for.
    ads.ready = false;
    ui.OnLevelFailedScreenContinueButtonClick.Raise();
    EXPECT_EQ(game->State(), GameState::PAUSE) << "no advertisement: the screen stays";
    // Restart needs no advertisement and returns to play within the event itself, before any frame
    // is stepped.
    ui.OnLevelFailedScreenRestartButtonClick.Raise();
    EXPECT_EQ(game->State(), GameState::PLAY);
    EXPECT_FALSE(game->PendingResult().has_value());
    Frames(3);
    EXPECT_EQ(Humans().size(), 3u);
    // The id is still 0: neither the retried wave nor the restart moved on to another level.
    EXPECT_EQ(levels->CurrentLevelId(), 0);
}

// ---- bonus level end ----

TEST_F(GameFlowTest, ABonusLevelEndsOnItsTimeContinuesForAnAdvertisementAndMovesOn) {
    storage.SetCoins(7);
    Launch(3);
    ui.OnDrag.Raise();
    ASSERT_TRUE(levels->IsBonusLevelStarted());
    game->OnHumanTargetReached(*Humans()[0], nullptr);  // the gold one: a level coin
    // The level's clock is advanced directly, far beyond its time, so no frames need to be stepped
    // for it to run out.
    levels->Clock().Update(1000.0f);                    // the time is up
    EXPECT_EQ(game->State(), GameState::PAUSE);
    EXPECT_EQ(screens.Last(), (UiState{UiState::BonusLevelEnd{true, 1}}));
    // The line holds the level's 1 coin, the stored 7 and level 3: the coin is not yet in storage
    // when the end screen opens.
    EXPECT_EQ(analytics.lines.back(), "bonusEnd 1 7 3");
    ui.OnBonusLevelEndScreenContinueButtonClick.Raise();
    EXPECT_EQ(analytics.lines.back(), "bonusContinue 1 7 3");
    ads.Complete();
    EXPECT_EQ(game->State(), GameState::PLAY);
    // Continuing gives the level 30 more seconds, which the next clock update uses up so that the
    // end screen can be left by its other button.
    EXPECT_EQ(screens.Last(), (UiState{UiState::BonusLevel{30.0f}}));
    levels->Clock().Update(1000.0f);
    ui.OnBonusLevelEndScreenNextLevelButtonClick.Raise();
    EXPECT_EQ(storage.Coins(), 8) << "the level's coin, with no multiplied bonus";
    EXPECT_EQ(screens.fades, std::vector<bool>{true});
    EXPECT_EQ(game->State(), GameState::PAUSE) << "until the fade has gone";
    FadeOutAndIn();
    // Ids count from 0, so 3 is the fourth level, the one after the bonus level.
    EXPECT_EQ(levels->CurrentLevelId(), 3);
    EXPECT_EQ(game->State(), GameState::PLAY);
}

// ---- skipping ----

TEST_F(GameFlowTest, TheSkipButtonAsksForAnAdvertisementOnlyWhenOneIsReady) {
    struct Case {
        const char* name;
        bool ready;
        bool watched;  // else skipped
        int32_t levelAfter;
    } cases[] = {
        {"unready", false, false, 0}, {"watched", true, true, 1}, {"skipped", true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage.Clear();
        Launch(1);
        // The advertisement counters outlive Launch, so they are cleared for each row. Assigning
        // in place keeps the object the controller already points at.
        ads = FlowAds{};
        ads.ready = c.ready;
        game->SetRunStartedIfNeed();
        ui.OnGameScreenSkipLevelButtonClick.Raise();
        EXPECT_EQ(game->State(), c.ready ? GameState::PAUSE : GameState::PLAY);
        // In the unready row no callback was stored, so Skip does nothing and the game is simply
        // still in play.
        if (c.watched)
            ads.Complete();
        else
            ads.Skip();
        if (c.watched) {
            EXPECT_EQ(screens.fades, std::vector<bool>{true});
            FadeOutAndIn();
        }
        EXPECT_EQ(game->State(), GameState::PLAY);
        EXPECT_EQ(levels->CurrentLevelId(), c.levelAfter);
        EXPECT_EQ(ads.interstitials, 0);
    }
}

// The wave is ended by hand because FinishWave also steps two frames, and by then the result
// screen would be up. Two caught meet the need, and the third human's escape leaves none to wait
// for.
TEST_F(GameFlowTest, ADecidedWaveCannotBeSkipped) {
    Launch(1);
    game->SetRunStartedIfNeed();
    std::vector<IWaveHuman*> wave = Humans();
    game->OnHumanTargetReached(*wave[0], nullptr);
    game->OnHumanTargetReached(*wave[1], nullptr);
    levels->OnHumanExitReached(
        *wave[2], levels->CurrentWave()->exitControllerParent->transform.GetChild(0).gameObject());
    // The outcome is decided; the skip pressed before its screen shows does nothing.
    ui.OnGameScreenSkipLevelButtonClick.Raise();
    // No rewarded advertisement was even asked for, so the press stopped at the controller.
    EXPECT_EQ(ads.rewarded, 0);
    // These frames let the level controller's request through, and the completed level shows its
    // screen as usual.
    Frames(2);
    EXPECT_TRUE(screens.Last().Is<UiState::LevelComplete>());
}

// Three launches reach the bonus level by different ways: as the first switch, as the second
// switch, and by skipping. Each Launch starts the count of switches again.
TEST_F(GameFlowTest, BonusEffectsPlayOnTheFirstSwitchAfterTheInterstitialLaterAndNeverAfterASkip) {
    // Level 2 is followed by the bonus level 3.
    Launch(2);
    FinishWave(2);
    LeaveCompletedLevel(false);
    EXPECT_EQ(levels->CurrentLevelId(), 2);
    EXPECT_EQ(screens.bursts, 1) << "first switch: effects at the fade-in";
    EXPECT_EQ(sounds.ladleBursts, 1);
    EXPECT_EQ(ladle.bursts, 1);
    // A second launch: level 1 then 2 then (the second switch) into the bonus level.
    Launch(1);
    screens.bursts = 0;
    FinishWave(2);
    // This spends the launch's first switch on going from level 1 to the ordinary level 2, so the
    // one into the bonus level will show an interstitial.
    LeaveCompletedLevel(false);
    FinishWave(2);
    ui.OnCompleteScreenGiftProgressAnimationEnd.Raise(1);
    ui.OnCompleteScreenContinueButtonClick.Raise();
    ui.OnCoinsSlidingAnimationEnd.Raise();
    // The steps are written out here because LeaveCompletedLevel would answer the interstitial
    // itself, and the moment before its end could not be checked.
    ui.OnFadeOut.Raise();
    EXPECT_EQ(screens.bursts, 0) << "not before the interstitial ends";
    ads.Complete();
    EXPECT_EQ(screens.bursts, 1);
    Frames(3);
    ui.OnFadeIn.Raise();
    // The effects have already played when the interstitial ended, so the fade-in must not play
    // them again.
    EXPECT_EQ(screens.bursts, 1);
    // A third launch: level 1, then skip level 2 into the bonus level.
    Launch(1);
    screens.bursts = 0;
    FinishWave(2);
    LeaveCompletedLevel(false);
    game->SetRunStartedIfNeed();
    ui.OnGameScreenSkipLevelButtonClick.Raise();
    // Watching to the end is what allows the skip; the level then changes during the fade below.
    ads.Complete();
    FadeOutAndIn();
    EXPECT_EQ(levels->CurrentLevelId(), 2);
    EXPECT_EQ(screens.bursts, 0) << "a skipped level's bonus successor";
}

TEST_F(GameFlowTest, TheLaunchRewardIntoABonusLevelStaysUntilTouchedThenShowsItsFirstState) {
    engine::WallClock::StartAt(2'000'000'000);
    storage.SetSevenDaysPushLaunchTime(1'999'000'000);
    Launch(3);
    // The extra frames give the bonus level time to present its first state, which must not
    // replace the untouched reward.
    Frames(5);
    ASSERT_TRUE(screens.Last().Is<UiState::GetReward>()) << "the bonus level's first state waits";
    EXPECT_EQ(game->State(), GameState::PAUSE);
    ui.OnGetRewardScreenTouch.Raise();
    // The touch brings up the state that was held back, although a launch reward on an ordinary
    // level returns to the start screen.
    EXPECT_TRUE(screens.Last().Is<UiState::BonusLevel>());
    EXPECT_EQ(CountStates(IsGameStart), 0) << "a bonus level has no start screen";
    EXPECT_EQ(game->State(), GameState::PLAY);
}

// ---- panels ----

TEST_F(GameFlowTest, TheShopPausesHidesTheInterfaceAndTheBannerAndGivesThemBack) {
    Launch(1);
    ui.OnShopOpenButtonClick.Raise();
    EXPECT_EQ(game->State(), GameState::PAUSE);
    EXPECT_EQ(shop.opens, 1);
    EXPECT_EQ(ads.bannerHides, 1);
    EXPECT_EQ(screens.active, std::vector<bool>{false});
    // A purchase changes the coins while the interface is hidden, and the new amount must still
    // reach it.
    shop.coins.Raise(77);
    EXPECT_EQ(screens.coins.back(), 77);
    shop.close.Raise();
    EXPECT_EQ(game->State(), GameState::PLAY);
    EXPECT_EQ(shop.closes, 1);
    EXPECT_EQ(ads.bannerShows, 1);
    // One hide and one show are recorded: closing the shop undoes exactly what opening it did.
    EXPECT_EQ(screens.active, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace pellimo::testing
