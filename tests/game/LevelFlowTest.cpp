// The level controller's flows on a headless scene: start, wave outcomes, coins, bonus cycling,
// the crash path, restarts and launches.
#include "LevelFixture.h"

namespace pellimo::testing {
namespace {

using Flow = LevelFixture;

// Plays waves on the headless scene and checks the states the controller asks for, the counts it
// keeps and what reaches the fakes. A typical test creates the controller, waits two frames for
// the wave, catches humans or lets them escape, then runs 30 frames so that the delayed outcome
// shows up in requests. The fixture performs a request for a next wave by itself, while a complete
// or failed state stays recorded until the test acts on it. Flow is an alias of the fixture, so
// each test starts with its own scene, storage and recorders.
bool IsFailed(const LevelState& s) {
    return s.uiState && s.uiState->Is<UiState::LevelFailed>();
}
bool IsComplete(const LevelState& s) {
    return s.uiState && s.uiState->Is<UiState::LevelComplete>();
}

TEST_F(Flow, StartRequestsTheFirstStateAndTheWaveFollowsTwoFramesAfterItIsPerformed) {
    Create(MakeConfig({MakeLevel(0, {MakeWave(4, 2)})}));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0],
              LevelState(std::nullopt, true, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(ladle.resets, 1);
    EXPECT_EQ(controller->CurrentWave(), nullptr);
    // Create has already run the frame that performed the request; the wave takes two more, so the
    // field is still empty after this one.
    Frames(1);
    EXPECT_EQ(controller->CurrentWave(), nullptr) << "one frame is not enough";
    Frames(1);
    ASSERT_NE(controller->CurrentWave(), nullptr);
    EXPECT_EQ(controller->HumansCountAtStart(), 4);
    EXPECT_EQ(controller->HumanCount(), 4);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], requests[0]);
    // Waves are logged from 1: the wave with id 0 is number 1.
    EXPECT_EQ(analytics.wavesSpawned, std::vector<int32_t>{1});
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0);
}

TEST_F(Flow, ANewWaveShowsItsLevelsBackgroundAndLogsTheItemsInUseAndTheLevel) {
    storage.SetLastUsed(HumanSkinAsset{HumanSkin::DEVIL});
    storage.SetLastUsed(LadleShapeAsset{LadleShape::HORNS});
    // This is the position in the config's list, not the level's own levelId: position 1 is the
    // level made with id 11.
    storage.SetLevelId(1);
    auto second = MakeLevel(11, {MakeWave(1, 1)});
    second->backgroundTexture = "textures/Desert.png";
    Create(MakeConfig({MakeLevel(10, {MakeWave(1, 1)}), second}));
    EXPECT_TRUE(background.shown.empty()) << "shown when the wave is created";
    WaitForWave();
    EXPECT_EQ(background.shown, std::vector<std::string>{"textures/Desert.png"});
    EXPECT_EQ(analytics.lastHumanSkin, HumanSkin::DEVIL);
    EXPECT_EQ(analytics.lastLadleShape, LadleShape::HORNS);
    // The level number is the position plus one, 1 + 1 = 2, while the id beside it is the level's
    // own.
    EXPECT_EQ(analytics.lastLevel, 2);
    EXPECT_EQ(analytics.lastLevelId, 11);
}

TEST_F(Flow, ABonusLevelStartsWithItsTimerOnScreen) {
    auto bonus = MakeLevel(0, {MakeWave(3, 1)}, true);
    bonus->mainTime = 25.0f;
    Create(MakeConfig({bonus}));
    ASSERT_EQ(requests.size(), 1u);
    // The full 25 s are in the first request, before StartBonusLevel is called.
    EXPECT_EQ(requests[0].uiState, UiState{UiState::BonusLevel{25.0f}});
}

// A wave succeeds when at its end at least successCount humans were caught.
TEST_F(Flow, TheWaveOutcomeDependsOnTheCatchesWhenTheLastHumanLeaves) {
    struct Case {
        int humans, success, caught;
        bool complete;
    };
    // With 3 needed, 3 caught is the lowest win and 2 the highest loss. In the last case all 3
    // humans are needed, so a single escape loses the wave.
    for (Case c :
         {Case{5, 3, 3, true}, Case{5, 3, 5, true}, Case{5, 3, 2, false}, Case{3, 3, 2, false}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.humans << " humans, " << c.caught << " caught of " << c.success);
        requests.clear();
        auto level = MakeLevel(0, {MakeWave(c.humans, c.success)});
        // The cases share one fixture, so the previous controller has to go first; the frame after
        // it lets the destruction take place before a new one is created.
        if (controller) engine::Destroy(&controller->gameObject());
        Frames(1);
        Create(MakeConfig({level}));
        WaitForWave();
        // Drops the launch request, so that the outcome is the one entry counted below.
        requests.clear();
        FinishWave(c.caught);
        EXPECT_EQ(controller->HumanCount(), 0);
        EXPECT_EQ(controller->CurrentWavePointsCount(), c.caught);
        EXPECT_TRUE(requests.empty()) << "a regular wave's outcome waits delayBeforeLaunchNewWave";
        Frames(30);  // 0.5 s of real time
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(IsComplete(requests[0]), c.complete);
        EXPECT_EQ(IsFailed(requests[0]), !c.complete);
        if (!c.complete) {
            EXPECT_EQ(requests[0].uiState, UiState{UiState::LevelFailed{Wave::FIRST}});
            ASSERT_EQ(analytics.failed.size(), 1u);
            // Removed means caught or escaped: with 2 of 5 caught the count is still 5.
            EXPECT_EQ(analytics.failed[0].humansRemoved, c.humans);
            // The recorder outlives the case, and the next failure again expects exactly one
            // entry.
            analytics.failed.clear();
        } else {
            // The complete state already names the next level and its first wave. It is recorded
            // but not performed, so the second won case starts from level 0 again and expects the
            // same numbers.
            EXPECT_EQ(requests[0].levelId, 1);
            EXPECT_EQ(requests[0].waveId, 0);
            EXPECT_EQ(requests[0].giftProgress, 1);
        }
    }
}

TEST_F(Flow, AWonWaveThatIsNotTheLastLeadsToTheNextWave) {
    Create(MakeConfig({MakeLevel(0, {MakeWave(2, 1), MakeWave(3, 1)})}));
    WaitForWave();
    FinishWave(1);
    Frames(30);
    // The launch request and the next wave. The fixture performed the second one as it arrived, so
    // waiting for the wave is enough.
    ASSERT_EQ(requests.size(), 2u);
    // The wave index counts from 0 and the level number in the ui state from 1, so this is wave
    // index 1 of level number 1.
    EXPECT_EQ(requests[1], LevelState(UiState{UiState::CommonLevel{WaveLabelState::SECOND, 1}},
                                      true, 1, std::nullopt, std::nullopt));
    WaitForWave();
    EXPECT_EQ(controller->CurrentWaveId(), 1);
    EXPECT_EQ(controller->HumanCount(), 3);
    EXPECT_EQ(controller->CurrentWavePointsCount(), 0);
    EXPECT_EQ(WavesOnField(), 1);
}

TEST_F(Flow, AGoldHumanEarnsAPointAndALevelCoinAnOrdinaryOneOnlyAPoint) {
    Create(MakeConfig({MakeLevel(0, {MakeWave(4, 1, 2), MakeWave(2, 0)})}));
    WaitForWave();
    auto wave = Humans();  // the first two are gold
    Catch(*wave[0]);
    EXPECT_EQ(controller->CurrentWavePointsCount(), 1);
    EXPECT_EQ(controller->CurrentLevelCoinsCount(), 1);
    Catch(*wave[2]);
    EXPECT_EQ(controller->CurrentWavePointsCount(), 2);
    EXPECT_EQ(controller->CurrentLevelCoinsCount(), 1);
    Escape(*wave[1]);  // an escaped gold human earns nothing
    Escape(*wave[3]);
    EXPECT_EQ(controller->CurrentLevelCoinsCount(), 1);
    // Two escapes, two sounds: the catches made none.
    EXPECT_EQ(sound.exitSounds, 2);
    // The two catches passed the first wave's threshold of 1, so the delay ends in a request for
    // the second wave.
    Frames(30);
    WaitForWave();
    EXPECT_EQ(controller->CurrentWaveId(), 1);
    EXPECT_EQ(controller->CurrentLevelCoinsCount(), 1) << "level coins survive wave changes";
}

TEST_F(Flow, AnOptimisedWaveTakesItsHumansFromItsGroupsAndGoldFromGoldHumansParent) {
    // Zero humans leave the plain list empty, so whoever appears on the field came from the groups
    // below.
    auto wave = MakeWave(0, 2);
    wave->isOptimised = true;
    // Two entries in one group and one in the other make three humans. The entries hold no gold
    // flag; the group they are in decides it.
    wave->humanParents = {{"HumansParent", {{0, 0, 1}, {1, 0, 1}}},
                          {"GoldHumansParent", {{0, 0, 3}}}};
    Create(MakeConfig({MakeLevel(0, {wave})}));
    WaitForWave();
    EXPECT_EQ(controller->HumansCountAtStart(), 3);
    int gold = 0;
    for (IWaveHuman* h : Humans()) gold += h->HumanCurrency() == Currency::COIN ? 1 : 0;
    EXPECT_EQ(gold, 1);
    for (IWaveHuman* h : Humans()) Catch(*h);
    EXPECT_EQ(controller->CurrentLevelCoinsCount(), 1);
}

TEST_F(Flow, ExitsAndTargetsPlayTheirEffectWhereTheHumanVanished) {
    Create(MakeConfig({MakeLevel(0, {MakeWave(3, 1)})}));
    WaitForWave();
    auto wave = Humans();
    // The recorder sits on the second exit's own object, since the controller is handed the object
    // and has to find the effect's receiver on it.
    engine::GameObject& exitObject =
        controller->CurrentWave()->exitControllerParent->transform.GetChild(1).gameObject();
    RecordingExit& exit = exitObject.AddComponent<RecordingExit>();
    engine::GameObject& targetObject = runtime.ActiveScene().CreateGameObject("Target");
    RecordingExit& target = targetObject.AddComponent<RecordingExit>();
    controller->OnHumanExitReached(*wave[0], exitObject);
    controller->OnHumanTargetReached(*wave[1], &targetObject);
    controller->OnHumanTargetReached(*wave[2], nullptr);  // a destroyer zone: no effect
    // The effect is placed where the human stood, (0, 0, 2) for the first one, and not at the
    // exit, which is at x = 4, z = 10.
    EXPECT_EQ(exit.effects, std::vector<engine::Vector3>{engine::Vector3(0, 0, 2)});
    EXPECT_EQ(target.effects, std::vector<engine::Vector3>{engine::Vector3(1, 0, 2)});
    // Both target reports score, with or without a target object; the exit report does not.
    EXPECT_EQ(controller->CurrentWavePointsCount(), 2);
}

TEST_F(Flow, BonusWavesCycleAtOnceWithoutResettingTheLadle) {
    Create(MakeConfig({MakeLevel(0, {MakeWave(2, 1), MakeWave(1, 1)}, true)}));
    WaitForWave();
    // Taken after the start, so that resets made by the launch do not count against the cycling.
    const int resetsAtStart = ladle.resets;
    // From wave 0 the level goes to 1, wraps to 0 and goes to 1 again.
    for (int expectedNext : {1, 0, 1}) {
        const size_t before = requests.size();
        FinishWave(0);  // bonus waves never fail
        ASSERT_EQ(requests.size(), before + 1) << "a bonus level asks at once";
        // The false is the ladle reset: the ladle keeps its place while bonus waves change.
        EXPECT_EQ(requests.back(),
                  LevelState(std::nullopt, false, expectedNext, std::nullopt, std::nullopt));
        WaitForWave();
        EXPECT_EQ(controller->CurrentWaveId(), expectedNext);
    }
    EXPECT_EQ(ladle.resets, resetsAtStart);
    // Four calls for four waves played: the first one and the three of the loop.
    EXPECT_EQ(ladle.scales, 4);
    EXPECT_EQ(WavesOnField(), 1);
}

TEST_F(Flow, AfterACrashRemovalsAreSilentAndOnlyTheCrashFailsTheLevel) {
    Create(MakeConfig({MakeLevel(0, {MakeWave(4, 1)})}));
    WaitForWave();
    auto wave = Humans();
    Catch(*wave[0]);
    controller->SetIsLadleCrashed(true);
    Catch(*wave[1]);
    Escape(*wave[2]);
    Escape(*wave[3]);
    // Long enough for an ordinary outcome to arrive; none may, although all four humans have been
    // reported gone.
    Frames(30);
    EXPECT_EQ(controller->HumanCount(), 3) << "removals after the crash do not count down";
    EXPECT_EQ(controller->CurrentWavePointsCount(), 2) << "a catch still earns its point";
    EXPECT_EQ(requests.size(), 1u);
    controller->ExplosionEffectEnded();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1], LevelState(UiState{UiState::LevelFailed{Wave::FIRST}}, true,
                                      std::nullopt, std::nullopt, std::nullopt));
    ASSERT_EQ(analytics.failed.size(), 1u);
    // The removal before the crash is the one that counts: 4 at the start less 3 remaining is 1.
    EXPECT_EQ(analytics.failed[0].humansRemoved, 1);
    // The failed state was only recorded, so the test has to ask for the restart itself.
    controller->RestartWave();
    WaitForWave();
    EXPECT_FALSE(controller->IsLadleCrashed()) << "the next wave starts uncrashed";
}

TEST_F(Flow, RestartsGoBackOneWaveOrRepeatTheWave) {
    struct Case {
        int wave;
        bool wholeLevel;
        int expectedWave;
        WaveLabelState label;
    };
    auto config = MakeConfig({MakeLevel(0, {MakeWave(1, 1), MakeWave(1, 1), MakeWave(1, 1)})});
    Create(config);
    // RestartLevel steps back one wave but not below the first: 0 to 0, 1 to 0, 2 to 1.
    // RestartWave keeps the index. The label does not follow the index alone: stepping back from
    // wave 2 lands on wave 1 with FIRST, while repeating wave 2 carries SECOND.
    for (Case c :
         {Case{0, true, 0, WaveLabelState::FIRST}, Case{1, true, 0, WaveLabelState::FIRST},
          Case{2, true, 1, WaveLabelState::FIRST}, Case{0, false, 0, WaveLabelState::FIRST},
          Case{2, false, 2, WaveLabelState::SECOND}}) {
        SCOPED_TRACE(::testing::Message()
                     << "wave " << c.wave << (c.wholeLevel ? " RestartLevel" : " RestartWave"));
        // Jumps straight to the case's wave without a request, so one controller serves all the
        // cases.
        controller->ChangeLevelState(
            LevelState(std::nullopt, false, c.wave, std::nullopt, std::nullopt));
        WaitForWave();
        if (c.wholeLevel) {
            controller->RestartLevel();
        } else {
            controller->RestartWave();
        }
        EXPECT_EQ(requests.back().uiState, (UiState{UiState::CommonLevel{c.label, 1}}));
        EXPECT_TRUE(requests.back().shouldResetLadleTransform);
        // No level in the state: a restart stays in the current one.
        EXPECT_FALSE(requests.back().levelId.has_value());
        WaitForWave();
        EXPECT_EQ(controller->CurrentWaveId(), c.expectedWave);
    }
}

TEST_F(Flow, ALaunchStartsAtTheSavedLevelOrAtTheDebugLevelAndWave) {
    // Just the last level has a second wave, and that wave has two humans where the others have
    // one, so the human count at the end tells which wave was launched.
    auto config = MakeConfig({MakeLevel(0, {MakeWave(1, 1)}), MakeLevel(1, {MakeWave(1, 1)}),
                              MakeLevel(2, {MakeWave(1, 1), MakeWave(2, 1)})});
    storage.SetLevelId(2);
    Create(config);
    // The level and wave are known right after the launch, before a wave is on the field.
    EXPECT_EQ(controller->CurrentLevelId(), 2);
    EXPECT_EQ(controller->CurrentWaveId(), 0);
    EXPECT_EQ(controller->GiftProgress(), 0);
    engine::Destroy(&controller->gameObject());
    Frames(1);
    // Debug levels and waves count from 1: level 2 is stored as 1, and further down level 3, wave
    // 2 becomes level 2, wave 1.
    Create(config, {}, DebugSettings{2, 1});
    EXPECT_EQ(storage.LevelId(), 1) << "the debug level is stored";
    engine::Destroy(&controller->gameObject());
    Frames(1);
    Create(config, {}, DebugSettings{3, 2});
    WaitForWave();
    EXPECT_EQ(controller->CurrentLevelId(), 2);
    EXPECT_EQ(controller->CurrentWaveId(), 1);
    EXPECT_EQ(controller->HumanCount(), 2);
}

TEST_F(Flow, LevelsPastTheListComeFromTheReplayOrder) {
    auto config = MakeConfig({MakeLevel(0, {MakeWave(1, 1)}), MakeLevel(1, {MakeWave(2, 1)})});
    // Skipping the first level leaves one level to replay, so position 1000 can lead to no other:
    // 1000 mod 1 is entry 0, the level with id 1.
    config->skipFirstLevels = 1;
    storage.SetLevelId(1000);
    Create(config);
    WaitForWave();
    EXPECT_EQ(controller->CurrentLevel().levelId, 1);
    EXPECT_EQ(controller->HumanCount(), 2);
}

TEST_F(Flow, RunningHumansHeadForTheNearestExitOrARandomFieldPoint) {
    // Kept in a variable because the test changes the level while the controller is using it.
    auto level = MakeLevel(0, {MakeWave(1, 1)});
    Create(MakeConfig({level}));
    WaitForWave();
    // From x = 3 the exit at x = 4 is about 10.0 away and the one at x = -4 about 12.2.
    EXPECT_EQ(controller->GetTargetToRun({3.0f, 0.0f, 0.0f}), engine::Vector3(4.0f, 0.0f, 10.0f));
    controller->StartRun();
    EXPECT_TRUE(controller->IsRunStarted());
    // The config shares this level object, so the controller sees the change on its next call.
    level->shouldHumansRunRandomly = true;
    // The points are random, so twenty draws are checked against the field's bounds. The height is
    // not drawn: it stays the 1.5 that was passed in.
    for (int i = 0; i < 20; ++i) {
        engine::Vector3 p = controller->GetTargetToRun({0.0f, 1.5f, 0.0f});
        EXPECT_GE(p.x, -4.0f);
        EXPECT_LE(p.x, 4.0f);
        EXPECT_GE(p.z, 0.0f);
        EXPECT_LE(p.z, 14.0f);
        EXPECT_EQ(p.y, 1.5f);
    }
}

}  // namespace
}  // namespace pellimo::testing
