// Bonus-level countdown and continues, crediting the level's coins, and the gift progress cycle.
#include "LevelFixture.h"

#include "engine/core/Time.h"

namespace pellimo::testing {
namespace {

using Rewards = LevelFixture;

// The bonus level is given a main time of 1 s and an additional time of 0.5 s, so the value alone
// tells which timer is running. The test walks through one pause, two expirations and both
// continues, and each step relies on the state left by the one before.
TEST_F(Rewards, TheBonusCountdownRunsOnGameTimeExpiresOnceAndOffersItsContinues) {
    auto bonus = MakeLevel(0, {MakeWave(3, 1)}, true);
    bonus->mainTime = 1.0f;
    bonus->additionalTime = 0.5f;
    Create(MakeConfig({bonus}));
    WaitForWave();
    controller->StartBonusLevel();
    EXPECT_TRUE(controller->IsBonusLevelStarted());
    EXPECT_EQ(controller->CurrentBonusLevelTimerType(), BonusLevelTimerType::MAIN);
    ASSERT_FALSE(timerValues.empty());
    // Starting the level reports the full time to listeners at once, before a frame has run.
    EXPECT_FLOAT_EQ(timerValues.back(), 1.0f);
    // At scale 0 the 120 frames would be long enough to run the 1 s timer out if it counted real
    // frames, so an unchanged 1.0 shows that it follows scaled time.
    engine::Time::SetTimeScale(0.0f);
    Frames(120);
    EXPECT_EQ(expirations, 0) << "a paused game stops the countdown";
    EXPECT_FLOAT_EQ(controller->Clock().TimeLeft(), 1.0f);
    engine::Time::SetTimeScale(1.0f);
    Frames(30);
    // 30 frames take about half a second, which leaves 0.5 of 1.0. The tolerance of 0.02 allows
    // for roughly one frame of drift.
    EXPECT_NEAR(controller->Clock().TimeLeft(), 0.5f, 0.02f);
    // Only 0.5 s is left but 90 frames last about 1.5 s. The extra second would expose an
    // expiration that is reported again on later frames.
    Frames(90);
    EXPECT_EQ(expirations, 1);
    EXPECT_FLOAT_EQ(timerValues.back(), 0.0f);
    EXPECT_TRUE(controller->ShouldShowContinueButton());
    EXPECT_FLOAT_EQ(controller->ContinueBonusLevel(), 0.5f);
    EXPECT_EQ(controller->CurrentBonusLevelTimerType(), BonusLevelTimerType::ADDITIONAL);
    // A continue restarts the countdown from 0.5 s, so 60 frames run it out and the total of
    // expirations goes from 1 to 2. One of the two continues is still unused, so the button is
    // offered again.
    Frames(60);
    EXPECT_EQ(expirations, 2);
    EXPECT_TRUE(controller->ShouldShowContinueButton());
    controller->ContinueBonusLevel();
    EXPECT_EQ(controller->CurrentAdsWatchTimes(), 2);
    EXPECT_FALSE(controller->ShouldShowContinueButton()) << "two continues with maxAdsWatchTimes 2";
    bonus->maxAdsWatchTimes = 0;
    // Starting a level drops the timer type and the started flag, so neither carries over from the
    // bonus level that was running.
    controller->StartNextLevel(std::nullopt, false);
    EXPECT_FALSE(controller->ShouldShowContinueButton());
    EXPECT_FALSE(controller->CurrentBonusLevelTimerType().has_value());
    EXPECT_FALSE(controller->IsBonusLevelStarted());
}

// Coins credited by FlushLevelBonus: level coins plus the drawn bonus (20..20) times m, or the
// level coins times m; a bonus level pays its coins alone, or nothing.
TEST_F(Rewards, CreditingFollowsShouldUseLevelBonusAndTheMultiplier) {
    // credited is what the stored balance gains, while returned is what FlushLevelBonus reports.
    // They differ when the level bonus is used: 2 coins at x3 store 2 + 20 * 3 = 62 but return 60,
    // because the level's own coins are left out of the result.
    struct Case {
        bool useLevelBonus;
        float multiplier;
        bool bonusLevel;
        int coins;
        int credited;
        int returned;
    };
    // The rows cover both settings of the flag, both multipliers and both kinds of level. Without
    // the level bonus the level coins themselves are multiplied, 7 * 3 = 21, and then the stored
    // and returned amounts agree.
    for (Case c : {Case{true, 1.0f, false, 2, 22, 20}, Case{true, 3.0f, false, 2, 62, 60},
                   Case{false, 1.0f, false, 7, 7, 7}, Case{false, 3.0f, false, 7, 21, 21},
                   Case{true, 1.0f, true, 12, 12, 0}, Case{true, 3.0f, true, 12, 12, 0},
                   Case{false, 1.0f, true, 12, 0, 0}, Case{false, 3.0f, true, 12, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << "shouldUseLevelBonus " << c.useLevelBonus << ", x"
                                          << c.multiplier << (c.bonusLevel ? ", bonus level" : ""));
        // The first row has no controller yet. Later rows destroy the previous one and let a frame
        // pass before Create builds the next.
        if (controller) engine::Destroy(&controller->gameObject());
        Frames(1);
        // The storage outlives the rows, so the balance goes back to 100 and each row measures
        // only its own gain.
        storage.SetCoins(100);
        GiftConfig gift;
        gift.shouldUseLevelBonus = c.useLevelBonus;
        Create(MakeConfig({MakeLevel(0, {MakeWave(c.coins + 1, 1, c.coins)}, c.bonusLevel)}), gift);
        WaitForWave();
        auto wave = Humans();
        for (int i = 0; i < c.coins; ++i) Catch(*wave[static_cast<size_t>(i)]);
        // Each catch is worth one level coin here. The sums below mean nothing if this count is
        // off, so the test stops instead of going on.
        ASSERT_EQ(controller->CurrentLevelCoinsCount(), c.coins);
        // This has to be asked before the flush, which sets the level coins to zero. Asking pays
        // nothing out: the balance below grows by a single credit.
        EXPECT_EQ(controller->GetBonusToReceive(c.multiplier), c.returned);
        EXPECT_EQ(controller->FlushLevelBonus(c.multiplier), c.returned);
        EXPECT_EQ(storage.Coins(), 100 + c.credited);
        EXPECT_EQ(controller->CurrentLevelCoinsCount(), 0);
    }
}

// The balance starts 647 below the 32-bit maximum and the bonus is 1000 * 3 = 3000, so a plain
// addition would overflow.
TEST_F(Rewards, CoinsStopAtTheLargestBalanceInsteadOfWrapping) {
    storage.SetCoins(2147483000);
    // Equal ends leave the random draw a single possible result.
    defaultBonus->minCoinBonus = defaultBonus->maxCoinBonus = 1000;
    Create(MakeConfig({MakeLevel(0, {MakeWave(1, 1)})}));
    WaitForWave();
    controller->FlushLevelBonus(3.0f);
    EXPECT_EQ(storage.Coins(), 2147483647);
}

// With levelsAmountToGetGift 3 the complete screens show 1, 2, 3, 1, 2; bonus levels between
// them and a failed attempt change nothing.
TEST_F(Rewards, GiftProgressCountsCompletedRegularLevelsAndWraps) {
    auto regular = [] { return MakeLevel(0, {MakeWave(1, 1)}); };
    auto bonus = [] { return MakeLevel(0, {MakeWave(1, 1)}, true); };
    // Bonus levels sit at indexes 2 and 5, which leaves five regular levels and so five values in
    // shown.
    Create(MakeConfig({regular(), regular(), bonus(), regular(), regular(), bonus(), regular()}));
    WaitForWave();
    std::vector<int32_t> shown;
    bool failedOnce = false;
    for (int level = 0; level < 7; ++level) {
        ASSERT_EQ(controller->CurrentLevelId(), level);
        // A bonus level is flushed and left without a complete screen, so it adds nothing to
        // shown. The next regular level must continue the count where it stood.
        if (controller->IsBonusLevel()) {
            controller->FlushLevelBonus(1.0f);
            controller->StartNextLevel(UiState{UiState::BonusLevelStart{}}, false);
            WaitForWave();
            continue;
        }
        // Two regular levels are complete at this point. The failed attempt must not count, so the
        // completion that follows still shows 3. The flag keeps the failure to a single attempt.
        if (level == 3 && !failedOnce) {  // a failure and a restart first
            failedOnce = true;
            // Finishing with 0 falls short of the wave's goal and brings up LevelFailed; the call
            // with 1 further down meets it.
            FinishWave(0);
            Frames(30);
            ASSERT_TRUE(LastRequest().uiState->Is<UiState::LevelFailed>());
            controller->RestartLevel();
            WaitForWave();
        }
        FinishWave(1);
        Frames(30);
        const auto* complete = LastRequest().uiState->As<UiState::LevelComplete>();
        ASSERT_NE(complete, nullptr);
        const auto& initial = std::get<LevelCompleteState::Initial>(complete->state.value);
        EXPECT_TRUE(initial.currentGiftProgress.withAnimation);
        // The screen's level number counts from 1 while CurrentLevelId counts from 0. For the same
        // reason the next GameStart is given level + 2.
        EXPECT_EQ(initial.level, level + 1);
        shown.push_back(initial.currentGiftProgress.value);
        controller->FlushLevelBonus(1.0f);
        controller->StartNextLevel(UiState{UiState::GameStart{false, level + 2, false}}, false);
        WaitForWave();
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 3, 1, 2}));
    // The progress is 2 rather than 5, because the count began again at 1 after reaching 3.
    EXPECT_EQ(controller->GiftProgress(), 2);
}

// Only the first level sets the hand and the ladle file. After the move to the second level, false
// and an empty string show that both are read from the current level and not kept from the earlier
// one.
TEST_F(Rewards, TheTutorialHandAndExtraLadlePlacementAreTheCurrentLevels) {
    auto first = MakeLevel(0, {MakeWave(1, 1)});
    first->shouldShowTutorialHand = true;
    first->extraLadlePositionConfig = "ladle/Wide.json";
    Create(MakeConfig({first, MakeLevel(1, {MakeWave(1, 1)})}));
    EXPECT_TRUE(controller->ShouldShowTutorialHand());
    EXPECT_EQ(controller->GetExtraPositionConfig(), "ladle/Wide.json");
    EXPECT_FALSE(controller->IsNextLevelBonus());
    controller->StartNextLevel(std::nullopt, false);
    EXPECT_FALSE(controller->ShouldShowTutorialHand());
    EXPECT_EQ(controller->GetExtraPositionConfig(), "");
}

}  // namespace
}  // namespace pellimo::testing
