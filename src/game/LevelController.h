// LevelController: the progression of play. It owns which level and wave are current, the wave's
// human count and points, the level's coins, the bonus-level countdown and the gift progress, and
// decides what follows when a wave's field is empty. Every change is a handshake: it raises
// OnRequestChangeLevelState with a LevelState; the game controller performs it through
// ChangeLevelState (or shows a result screen and later calls StartNextLevel, RestartWave or
// RestartLevel); two frames after a performed change the new wave is on the field and
// OnLevelStateChange follows.
//
// Beyond the plain flow, four rules keep one outcome per wave:
//  - a human counts once: the first catch or escape report about a human of the current wave
//    wins; later reports about it, or reports about a human of no current wave, do nothing;
//  - each performed change starts a new wave generation: a delayed request, or a crash outcome,
//    for a wave already decided or replaced does nothing, and a newer change cancels a wave
//    instantiation still pending (never two waves on the field);
//  - the coin bonus the level complete screen offers is drawn once per completion and is the
//    one credited (plain or multiplied);
//  - leaving a level pauses the bonus countdown, so it never runs on into the next level.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/platform/CountdownClock.h"
#include "game/CoinBonusConfig.h"
#include "game/DebugSettings.h"
#include "game/GiftConfig.h"
#include "game/LevelManagerConfig.h"
#include "game/LevelPorts.h"
#include "game/LevelState.h"
#include "game/UiState.h"
#include "storage/IPlayerProgressRepository.h"

namespace pellimo {

class WaveController;

enum class BonusLevelTimerType : int32_t { MAIN = 0, ADDITIONAL = 1 };

// The scene's references for a level controller (what an editor would assign). Ports left null
// are skipped; without a savingSystem the level index lives in memory only.
struct LevelControllerSetup {
    std::shared_ptr<LevelManagerConfig> config;
    std::shared_ptr<const GiftConfig> giftConfig;
    std::shared_ptr<const CoinBonusConfig> defaultCoinBonus;
    std::optional<DebugSettings> debugSettings;
    IPlayerProgressRepository* savingSystem = nullptr;
    IHumanManager* humanManager = nullptr;
    ILevelLadle* ladle = nullptr;
    ILevelSound* soundManager = nullptr;
    ILevelAnalytics* analyticsManager = nullptr;
    ILevelBackground* background = nullptr;
    engine::Transform* waveParent = nullptr;  // waves are built under it (a scene root when null)
    engine::Vector2 leftBottomBorder{-4.0f, 0.0f};  // field corner, smallest x and z (y holds z)
    engine::Vector2 rightTopBorder{4.0f, 14.0f};    // field corner, largest x and z
    engine::Vector2 ladleHalfSize{1.0f, 1.0f};      // scene data; nothing reads it
};

class LevelController : public engine::Singleton<LevelController> {
  public:
    // The largest level index: the numbers shown for it and for the level after it (index + 1,
    // index + 2) still fit in 32 bits. Play stays on it once reached; --level N allows N - 1.
    static constexpr int32_t kMaxLevelIndex = 2147483645;

    LevelController() = default;
    explicit LevelController(LevelControllerSetup setup) : setup_(std::move(setup)) {}

    // Events; each starts with a do-nothing callback.
    engine::Event<> OnRunStart;
    engine::Event<float> OnTimerSecondsChanged;  // seconds left, to one decimal
    engine::Event<> OnBonusLevelTimeExpired;
    engine::Event<LevelState> OnLevelStateChange;
    engine::Event<LevelState> OnRequestChangeLevelState;

    // Progress and counters.
    int32_t CurrentLevelId() const;         // the level index (stored)
    void SetCurrentLevelId(int32_t value);  // written to the stored progress at once
    int32_t TotalCoinsCount() const;        // the stored coin balance
    void SetTotalCoinsCount(int32_t value);
    int32_t CurrentWaveId() const { return currentWaveId_; }
    int32_t CurrentWavePointsCount() const { return currentWavePointsCount_; }
    // The current wave's humans removed and counted but not caught: exits, falls off the field,
    // no place to stand. Kept where they are removed, so caught + escaped + HumanCount() equals
    // HumansCountAtStart() while the ladle has not crashed (after a crash removals are silent).
    int32_t CurrentWaveEscapedCount() const { return currentWaveEscapedCount_; }
    int32_t CurrentLevelCoinsCount() const { return currentLevelCoinsCount_; }
    int32_t HumansCountAtStart() const { return humansCountAtStart_; }
    int32_t HumanCount() const { return humanCount_; }  // humans of the wave still on the field
    int32_t GiftProgress() const { return giftProgress_; }
    bool IsRunStarted() const { return isRunStarted_; }
    bool IsBonusLevelStarted() const { return isBonusLevelStarted_; }
    bool IsLadleCrashed() const { return isLadleCrashed_; }
    void SetIsLadleCrashed(bool value) { isLadleCrashed_ = value; }
    int32_t CurrentAdsWatchTimes() const { return currentAdsWatchTimes_; }
    std::optional<BonusLevelTimerType> CurrentBonusLevelTimerType() const {
        return bonusLevelTimerType_;
    }
    WaveController* CurrentWave() const;
    engine::CountdownClock& Clock() { return clock_; }
    const LevelControllerSetup& Setup() const { return setup_; }
    // The analytics the level flow reports to, wired by the scene assembly once it exists.
    void SetAnalyticsManager(ILevelAnalytics* analytics) { setup_.analyticsManager = analytics; }

    // Queries.
    const Level& CurrentLevel() const;
    bool IsBonusLevel() const;
    bool IsNextLevelBonus() const;
    bool IsOutOfWaves() const;
    static WaveLabelState GetWaveLabelState(int32_t waveId);
    Wave GetWave() const;
    // Where a running human heads: a fresh random field point when the level's humans run
    // randomly, else the current wave's nearest exit.
    engine::Vector3 GetTargetToRun(const engine::Vector3& position) const;
    // The level's extra ladle placement asset (content path); empty when it has none.
    const std::string& GetExtraPositionConfig() const;
    bool ShouldShowTutorialHand() const;

    // Commands of the play.
    void StartRun();
    // A human was caught (target: the "Target" object it touched, or null from a destroyer zone).
    void OnHumanTargetReached(IWaveHuman& human, engine::GameObject* target);
    // A human stands in an exit.
    void OnHumanExitReached(IWaveHuman& human, engine::GameObject& exit);
    void DestroyHumanObject(engine::GameObject& human, bool shouldCheckLevelState,
                            bool shouldDestroySilently, IHumanExit* exit);
    // Requests the level-failed state of the crashed wave on the field, once.
    void ExplosionEffectEnded();
    // ExplosionEffectEnded would request an outcome: the wave on the field crashed and has none
    // yet. The game controller asks before it clears the ladle of a finished explosion, so a
    // late explosion never clears the humans of the wave now playing.
    bool HasCrashOutcomeToRequest() const;
    // The current wave's result has been requested (or is pending since its wave is still being
    // put on the field): nothing the player does can change it any more.
    bool IsWaveOutcomeDecided() const { return outcomeDecided_ || instantiatePending_; }
    // One of the current wave's humans still in play (not removed, not of an earlier wave).
    bool IsWaveHuman(const engine::GameObject& human) const;
    void ChangeLevelState(const LevelState& state);
    void StartNextLevel(std::optional<UiState> uiState, bool isCurrentLevelSkipped);
    void RestartWave();
    void RestartLevel();
    // The outcome of the current wave once its field is empty (absent while humans remain).
    std::optional<LevelState> GetNewLevelState();

    // Bonus levels and rewards.
    float GetCurrentLevelBonusTime() const;
    void StartBonusLevel();
    float ContinueBonusLevel();
    bool ShouldShowContinueButton() const;
    int32_t GetCoinBonusCount() const;  // a fresh draw for the current level
    int32_t GetBonusToReceive(float multiplier);
    int32_t FlushLevelBonus(float multiplier);
    LevelCompleteState GetLevelCompleteState();
    void CycleGiftCount();
    // The bonus the level complete screen offered, until it is credited or the level is left.
    std::optional<int32_t> OfferedCoinBonus() const { return offeredCoinBonus_; }

    // Lifecycle.
    void Awake() override;   // the start level and wave
    void Start() override;   // the first state request
    void Update() override;  // the bonus countdown, on game time

  private:
    void SetInitialLevelAndWave();
    void RequestChangeStateIfNeed(std::optional<LevelState> state, bool shouldDelayRequest);
    engine::Routine DelayedRequest(LevelState state, uint64_t generation);
    engine::Routine InstantiateWave(LevelState state, uint64_t generation);
    void SpawnWave();
    // DestroyHumanObject's work; `caught` says which count a counted removal goes to.
    void RemoveHuman(engine::GameObject& human, bool shouldCheckLevelState,
                     bool shouldDestroySilently, IHumanExit* exit, bool caught);
    int32_t NextLevelIndex() const;
    int32_t LevelBonusForOffer();

    LevelControllerSetup setup_;
    engine::CountdownClock clock_;
    int32_t levelIdInMemory_ = 0;  // the level index when no savingSystem is set
    int32_t currentWaveId_ = 0;
    int32_t currentWavePointsCount_ = 0;
    int32_t currentWaveEscapedCount_ = 0;
    int32_t currentLevelCoinsCount_ = 0;
    int32_t humansCountAtStart_ = 0;
    int32_t humanCount_ = 0;
    int32_t giftProgress_ = 0;
    int32_t currentAdsWatchTimes_ = 0;
    bool isRunStarted_ = false;
    bool isBonusLevelStarted_ = false;
    bool isLadleCrashed_ = false;
    std::optional<BonusLevelTimerType> bonusLevelTimerType_;
    engine::Ref<WaveController> currentWave_;

    // One outcome per wave.
    uint64_t waveGeneration_ = 0;  // bumped by every performed change
    bool outcomeDecided_ = false;  // the current wave's result has been requested
    bool instantiatePending_ = false;
    engine::RoutineHandle instantiateRoutine_;
    std::set<uint64_t> waveHumans_;  // object ids of the current wave's humans still unreported
    std::optional<int32_t> offeredCoinBonus_;
};

}  // namespace pellimo
