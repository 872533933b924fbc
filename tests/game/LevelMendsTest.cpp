// One outcome per wave and per human, the offered coin bonus credited, and no bonus countdown
// running into the next level.
#include "LevelFixture.h"

namespace pellimo::testing {
namespace {

using Mends = LevelFixture;

// A human in an exit is reported every physics step it stays there; a human leaving a destroyer
// zone once per body part. Only its first report counts.
TEST_F(Mends, AHumanCountsOnceHoweverOftenItIsReported) {
    Create(MakeConfig({MakeLevel(0, {MakeWave(3, 1)})}));
    WaitForWave();
    auto wave = Humans();
    for (int step = 0; step < 3; ++step) Escape(*wave[0]);
    EXPECT_EQ(controller->HumanCount(), 2);
    EXPECT_EQ(sound.exitSounds, 1);
    Catch(*wave[0]);
    EXPECT_EQ(controller->CurrentWavePointsCount(), 0) << "an escaped human cannot be caught after";
    Catch(*wave[1]);
    Catch(*wave[1]);
    EXPECT_EQ(controller->CurrentWavePointsCount(), 1);
    EXPECT_EQ(controller->HumanCount(), 1);

    engine::GameObject& strayObject = runtime.ActiveScene().CreateGameObject("Stray");
    StrayHuman& stray = strayObject.AddComponent<StrayHuman>();
    Catch(stray);
    controller->OnHumanExitReached(stray, strayObject);
    EXPECT_EQ(controller->CurrentWavePointsCount(), 1) << "a human of no current wave is ignored";
    EXPECT_EQ(controller->HumanCount(), 1);
    Frames(30);
    EXPECT_EQ(requests.size(), 1u) << "the wave is not over";

    Escape(*wave[2]);
    Escape(*wave[2]);
    EXPECT_EQ(controller->HumanCount(), 0);
    Frames(30);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(LastRequest().uiState->Is<UiState::LevelComplete>());
}

// Caught, escaped and remaining are three counts kept as humans go: exits, falls off the field
// (a counted removal with no target) and catches each land in one, once, whatever the order, and
// a new wave starts them again.
TEST_F(Mends, CaughtEscapedAndRemainingAccountForEveryHumanOnce) {
    Create(MakeConfig({MakeLevel(0, {MakeWave(5, 1), MakeWave(2, 1)})}));
    WaitForWave();
    auto wave = Humans();
    auto expectCounts = [this](int caught, int escaped, int remaining) {
        EXPECT_EQ(controller->CurrentWavePointsCount(), caught);
        EXPECT_EQ(controller->CurrentWaveEscapedCount(), escaped);
        EXPECT_EQ(controller->HumanCount(), remaining);
        EXPECT_EQ(caught + escaped + remaining, controller->HumansCountAtStart());
    };
    expectCounts(0, 0, 5);
    Escape(*wave[0]);
    Escape(*wave[0]);
    expectCounts(0, 1, 4);
    controller->DestroyHumanObject(wave[1]->HumanObject(), true, false, nullptr);  // fell off
    Catch(*wave[1]);
    expectCounts(0, 2, 3);
    Catch(*wave[2]);
    Escape(*wave[2]);
    expectCounts(1, 2, 2);
    Escape(*wave[3]);
    Catch(*wave[4]);
    expectCounts(2, 3, 0);
    Frames(30);
    ASSERT_FALSE(requests.empty());
    WaitForWave();
    EXPECT_EQ(controller->CurrentWaveEscapedCount(), 0) << "a new wave starts its own count";
}

TEST_F(Mends, ACrashAfterTheLastHumanLeftDoesNotAddASecondOutcome) {
    Create(MakeConfig({MakeLevel(0, {MakeWave(2, 1)})}));
    WaitForWave();
    FinishWave(2);
    Frames(6);  // 0.1 s into delayBeforeLaunchNewWave
    controller->SetIsLadleCrashed(true);
    EXPECT_FALSE(controller->HasCrashOutcomeToRequest());
    controller->ExplosionEffectEnded();
    Frames(30);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].uiState->Is<UiState::LevelComplete>());
    EXPECT_TRUE(analytics.failed.empty());
    controller->ExplosionEffectEnded();
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(Mends, ACrashOutcomeIsRequestedOncePerWave) {
    Create(MakeConfig({MakeLevel(0, {MakeWave(2, 1)})}));
    WaitForWave();
    controller->ExplosionEffectEnded();
    EXPECT_EQ(requests.size(), 1u) << "no crash, no crash outcome";
    controller->SetIsLadleCrashed(true);
    EXPECT_TRUE(controller->HasCrashOutcomeToRequest());
    controller->SetIsLadleCrashed(true);
    controller->ExplosionEffectEnded();
    controller->ExplosionEffectEnded();
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(analytics.failed.size(), 1u);
}

TEST_F(Mends, ACrashOfAWaveAlreadyReplacedDoesNotFailTheNextOne) {
    Create(MakeConfig({MakeLevel(0, {MakeWave(1, 1), MakeWave(2, 1)})}));
    WaitForWave();
    FinishWave(1);
    for (int i = 0; i < 30 && requests.size() < 2; ++i)
        Frames(1);  // the next wave is requested, performed
    ASSERT_EQ(requests.size(), 2u);
    ASSERT_EQ(controller->CurrentWave(), nullptr);
    controller->SetIsLadleCrashed(true);  // the ladle hits an obstacle between the waves
    WaitForWave();
    controller->ExplosionEffectEnded();
    EXPECT_EQ(controller->CurrentWaveId(), 1);
    for (const LevelState& s : requests)
        EXPECT_FALSE(s.uiState && s.uiState->Is<UiState::LevelFailed>());
}

TEST_F(Mends, TwoChangesWithinTwoFramesPutOneWaveOnTheField) {
    Create(MakeConfig({MakeLevel(0, {MakeWave(1, 1), MakeWave(2, 1), MakeWave(3, 1)})}));
    WaitForWave();
    changes.clear();
    const LevelState second(std::nullopt, false, 1, std::nullopt, std::nullopt);
    const LevelState third(std::nullopt, false, 2, std::nullopt, std::nullopt);
    controller->ChangeLevelState(second);
    Frames(1);
    controller->ChangeLevelState(third);
    Frames(4);
    EXPECT_EQ(WavesOnField(), 1);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], third);
    EXPECT_EQ(controller->CurrentWaveId(), 2);
    EXPECT_EQ(controller->HumanCount(), 3);
    EXPECT_EQ(analytics.wavesSpawned, (std::vector<int32_t>{1, 3}));
}

TEST_F(Mends, ADelayedOutcomeOfAReplacedWaveNeverArrives) {
    Create(MakeConfig({MakeLevel(0, {MakeWave(2, 1)}), MakeLevel(1, {MakeWave(4, 1)})}));
    WaitForWave();
    FinishWave(2);  // its outcome waits 0.4 s
    controller->StartNextLevel(UiState{UiState::GameStart{false, 2, false}},
                               false);  // skipped meanwhile
    WaitForWave();
    Frames(30);
    for (const LevelState& s : requests)
        EXPECT_FALSE(s.uiState && s.uiState->Is<UiState::LevelComplete>());
    EXPECT_EQ(controller->CurrentLevelId(), 1);
    EXPECT_EQ(controller->HumanCount(), 4);
    EXPECT_NE(controller->CurrentWave(), nullptr);
}

// The level complete screen offers a bonus from 10..30; claiming or continuing credits exactly it.
TEST_F(Mends, TheOfferedCoinBonusIsTheOneCredited) {
    defaultBonus->minCoinBonus = 10;
    defaultBonus->maxCoinBonus = 30;
    storage.SetCoins(0);
    Create(MakeConfig({MakeLevel(0, {MakeWave(1, 1)})}));
    WaitForWave();
    int32_t expectedTotal = 0;
    for (int completion = 0; completion < 12; ++completion) {
        const float multiplier = completion % 2 == 0 ? 1.0f : 3.0f;
        FinishWave(1);
        Frames(30);
        const auto* complete = LastRequest().uiState->As<UiState::LevelComplete>();
        ASSERT_NE(complete, nullptr);
        const int32_t offered = std::get<LevelCompleteState::Initial>(complete->state.value).bonus;
        EXPECT_EQ(controller->GetBonusToReceive(multiplier),
                  static_cast<int32_t>(offered * multiplier));
        EXPECT_EQ(controller->FlushLevelBonus(multiplier),
                  static_cast<int32_t>(offered * multiplier));
        expectedTotal += static_cast<int32_t>(offered * multiplier);
        EXPECT_EQ(storage.Coins(), expectedTotal);
        controller->StartNextLevel(std::nullopt, false);
        WaitForWave();
    }
}

TEST_F(Mends, LeavingABonusLevelEarlyStopsItsCountdown) {
    auto bonus = MakeLevel(0, {MakeWave(2, 1)}, true);
    bonus->mainTime = 1.0f;
    Create(MakeConfig({bonus, MakeLevel(1, {MakeWave(2, 1)})}));
    WaitForWave();
    controller->StartBonusLevel();
    Frames(10);
    controller->StartNextLevel(UiState{UiState::GameStart{false, 2, false}},
                               false);  // the skip button
    WaitForWave();
    Frames(120);
    EXPECT_EQ(expirations, 0);
    EXPECT_TRUE(controller->Clock().IsPaused());
    EXPECT_FALSE(controller->IsBonusLevel());
}

// A human of no current wave reported at an exit or a target only goes: it counts nothing, and it
// does not stay there to be reported every step.
TEST_F(Mends, AHumanOfNoCurrentWaveReportedAtAnExitOrTargetOnlyGoes) {
    Create(MakeConfig({MakeLevel(0, {MakeWave(2, 1)})}));
    WaitForWave();
    engine::GameObject& a = runtime.ActiveScene().CreateGameObject("StrayA");
    engine::GameObject& b = runtime.ActiveScene().CreateGameObject("StrayB");
    engine::Ref<engine::GameObject> refA(&a), refB(&b);
    controller->OnHumanExitReached(
        a.AddComponent<StrayHuman>(),
        controller->CurrentWave()->exitControllerParent->transform.GetChild(0).gameObject());
    controller->OnHumanTargetReached(b.AddComponent<StrayHuman>(), nullptr);
    Frames(1);
    EXPECT_FALSE(refA.Get());
    EXPECT_FALSE(refB.Get());
    EXPECT_EQ(controller->HumanCount(), 2);
    EXPECT_EQ(controller->CurrentWavePointsCount(), 0);
}

}  // namespace
}  // namespace pellimo::testing
