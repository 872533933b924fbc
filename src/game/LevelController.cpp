// LevelController: start, requesting and performing states, waves, removing humans, outcomes and
// the level-end commands. Bonus time and rewards are in LevelRewards.cpp.
#include "game/LevelController.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/WaveController.h"

namespace pellimo {
namespace {

// Puts the index in the upper 32 bits and the generation in the lower: index 5 and generation 2
// give 21474836482. With both kept, an object with the same index but another generation gets a
// different key.
uint64_t ObjectKey(const engine::Object& o) {
    const auto id = o.InstanceId();
    return (static_cast<uint64_t>(id.index) << 32u) | id.generation;
}

}  // namespace

// ---- progress ----

int32_t LevelController::CurrentLevelId() const {
    // A stored index past the largest one (an edited save) plays as the largest: the number
    // shown to the player, index + 1, must stay a 32-bit number.
    return std::min(setup_.savingSystem ? setup_.savingSystem->LevelId() : levelIdInMemory_,
                    kMaxLevelIndex);
}

// Without a saving system the level lives only in memory, and total coins read as 0 and are not
// kept.
void LevelController::SetCurrentLevelId(int32_t value) {
    if (setup_.savingSystem) {
        setup_.savingSystem->SetLevelId(value);
    } else {
        levelIdInMemory_ = value;
    }
}

int32_t LevelController::TotalCoinsCount() const {
    return setup_.savingSystem ? setup_.savingSystem->Coins() : 0;
}

void LevelController::SetTotalCoinsCount(int32_t value) {
    if (setup_.savingSystem) setup_.savingSystem->SetCoins(value);
}

// Null from ChangeLevelState until SpawnWave has built the next wave, two frames later, so callers
// must test it.
WaveController* LevelController::CurrentWave() const {
    return currentWave_.Get();
}

// The level after the current one; the index stops where its number would no longer fit.
int32_t LevelController::NextLevelIndex() const {
    // The limit is applied before adding, so the sum cannot overflow; at kMaxLevelIndex the next
    // level is the same one again.
    return std::min(CurrentLevelId(), kMaxLevelIndex - 1) + 1;
}

// ---- queries ----

const Level& LevelController::CurrentLevel() const {
    if (!setup_.config)
        throw engine::InvalidOperationError("The level controller has no LevelManagerConfig");
    return setup_.config->getLevel(CurrentLevelId());
}

bool LevelController::IsBonusLevel() const {
    return CurrentLevel().isBonus;
}

bool LevelController::IsNextLevelBonus() const {
    return setup_.config->getLevel(NextLevelIndex()).isBonus;
}

bool LevelController::IsOutOfWaves() const {
    // The size is made signed before subtracting: a level without waves gives -1 and the answer is
    // true, where an unsigned size would wrap to a huge number.
    return currentWaveId_ >= static_cast<int32_t>(CurrentLevel().waves.size()) - 1;
}

WaveLabelState LevelController::GetWaveLabelState(int32_t waveId) {
    return waveId == 0 ? WaveLabelState::FIRST : WaveLabelState::SECOND;
}

Wave LevelController::GetWave() const {
    return currentWaveId_ == 0 ? Wave::FIRST : Wave::SECOND;
}

engine::Vector3 LevelController::GetTargetToRun(const engine::Vector3& position) const {
    WaveController* wave = CurrentWave();
    if (CurrentLevel().shouldHumansRunRandomly) {
        // A wave that brings its own field borders runs its humans inside them.
        engine::Vector2 low = setup_.leftBottomBorder;
        engine::Vector2 high = setup_.rightTopBorder;
        if (wave && wave->source && wave->source->borders) {
            low = wave->source->borders->leftBottom;
            high = wave->source->borders->rightTop;
        }
        const float x = engine::Random::Range(low.x, high.x);
        // The borders are 2D, so their y is used as the field's z, while the human's height is
        // kept.
        const float z = engine::Random::Range(low.y, high.y);
        return {x, position.y, z};
    }
    if (!wave) throw engine::InvalidOperationError("No wave is on the field to run to an exit of");
    return wave->GetNearestExitPosition(position);
}

const std::string& LevelController::GetExtraPositionConfig() const {
    return CurrentLevel().extraLadlePositionConfig;
}

bool LevelController::ShouldShowTutorialHand() const {
    return CurrentLevel().shouldShowTutorialHand;
}

// ---- lifecycle ----

void LevelController::Awake() {
    SetInitialLevelAndWave();
}

void LevelController::SetInitialLevelAndWave() {
    if (setup_.debugSettings) {
        // Debug numbers count from 1 and indices from 0: level 3, wave 2 become indices 2 and 1.
        // The level goes to the save when there is one, as with other level changes.
        SetCurrentLevelId(setup_.debugSettings->level - 1);
        currentWaveId_ = setup_.debugSettings->wave - 1;
    } else {
        currentWaveId_ = 0;
    }
}

void LevelController::Start() {
    clock_.OnTimeWithMillisecondsChanged.Add(
        [this](float seconds) { OnTimerSecondsChanged.Raise(seconds); });
    clock_.OnExpired.Add([this] { OnBonusLevelTimeExpired.Raise(); });
    std::optional<UiState> ui;
    if (IsBonusLevel()) ui = UiState{UiState::BonusLevel{CurrentLevel().mainTime}};
    // No wave or level is named, so ChangeLevelState keeps those set in Awake; only a bonus level
    // brings a screen state along.
    RequestChangeStateIfNeed(LevelState(ui, true, std::nullopt, std::nullopt, std::nullopt), false);
}

void LevelController::Update() {
    clock_.Update(engine::Time::DeltaTime());
}

// ---- requesting and performing ----

void LevelController::RequestChangeStateIfNeed(std::optional<LevelState> state,
                                               bool shouldDelayRequest) {
    if (!state) return;
    if (!shouldDelayRequest) {
        OnRequestChangeLevelState.Raise(*state);
        return;
    }
    StartRoutine(DelayedRequest(*state, waveGeneration_));
}

// The state is taken by value because the coroutine goes on after the caller's object is gone. It
// only raises the request; ChangeLevelState carries a state out.
engine::Routine LevelController::DelayedRequest(LevelState state, uint64_t generation) {
    const float delay = setup_.config ? setup_.config->delayBeforeLaunchNewWave : 0.0f;
    co_await engine::WaitForSecondsRealtime{delay};
    // The wave this outcome belongs to was replaced meanwhile: its outcome no longer applies.
    if (generation != waveGeneration_) co_return;
    OnRequestChangeLevelState.Raise(state);
}

void LevelController::ChangeLevelState(const LevelState& state) {
    // Wave and level are set first, since SpawnWave later reads them from the members and not from
    // the state. An empty field keeps the present value.
    if (state.waveId) currentWaveId_ = *state.waveId;
    SetCurrentLevelId(state.levelId ? *state.levelId : CurrentLevelId());
    if (state.giftProgress) giftProgress_ = *state.giftProgress;
    isRunStarted_ = false;
    currentWavePointsCount_ = 0;
    currentWaveEscapedCount_ = 0;
    CycleGiftCount();
    if (state.shouldResetLadleTransform && setup_.ladle) setup_.ladle->ResetLadle();
    if (setup_.ladle) setup_.ladle->ChangeScale();
    if (WaveController* wave = CurrentWave()) engine::Destroy(&wave->gameObject());
    // Cleared at once, so that until SpawnWave runs no outcome can be drawn from the old wave:
    // GetNewLevelState and HasCrashOutcomeToRequest both need a current wave.
    currentWave_ = nullptr;
    waveHumans_.clear();
    // A new generation: what is still pending for the old wave must not reach the new one.
    ++waveGeneration_;
    outcomeDecided_ = false;
    // Two changes in quick succession must spawn one wave, not two, so a spawn still waiting is
    // stopped.
    if (instantiatePending_) StopRoutine(instantiateRoutine_);
    instantiatePending_ = true;
    instantiateRoutine_ = StartRoutine(InstantiateWave(state, waveGeneration_));
}

engine::Routine LevelController::InstantiateWave(LevelState state, uint64_t generation) {
    co_await engine::WaitFor::Frames(2);
    if (generation != waveGeneration_) co_return;
    // Cleared before the spawn and the event, so a listener that calls ChangeLevelState starts a
    // new routine without stopping this one while it runs.
    instantiatePending_ = false;
    // The new wave starts uncrashed; otherwise its catches and exits would be removed silently and
    // not counted down.
    isLadleCrashed_ = false;
    SpawnWave();
    // Raised last, so listeners find the new wave and its humans in place.
    OnLevelStateChange.Raise(state);
}

void LevelController::SpawnWave() {
    const Level& level = CurrentLevel();
    // The lower bound matters too: a debug wave of 0 gives index -1. The message counts waves from
    // 1.
    if (currentWaveId_ < 0 || currentWaveId_ >= static_cast<int32_t>(level.waves.size())) {
        throw engine::ArgumentOutOfRangeError(
            "index", "Level " + level.file + " has no wave " + std::to_string(currentWaveId_ + 1));
    }
    WaveController& wave = BuildWave(gameObject().GetScene(), setup_.waveParent,
                                     level.waves[static_cast<size_t>(currentWaveId_)]);
    currentWave_ = &wave;
    std::vector<IWaveHuman*> humans;
    if (setup_.humanManager) humans = setup_.humanManager->SpawnWaveHumans(wave);
    for (IWaveHuman* human : humans) waveHumans_.insert(ObjectKey(human->HumanObject()));
    // Taken from the set, so a human listed twice counts once. The start value stays fixed, and
    // its difference from humanCount_ is the number gone.
    humansCountAtStart_ = humanCount_ = static_cast<int32_t>(waveHumans_.size());
    if (setup_.background) setup_.background->ShowBackground(level.backgroundTexture);
    if (setup_.analyticsManager) {
        HumanSkin humanSkin = HumanSkin::DEFAULT;
        LadleSkin ladleSkin = LadleSkin::DEFAULT;
        LadleShape ladleShape = LadleShape::DEFAULT;
        if (setup_.savingSystem) {
            const Asset human = setup_.savingSystem->GetLastUsed(ItemType::HUMAN_SKIN);
            const Asset skin = setup_.savingSystem->GetLastUsed(ItemType::LADLE_SKIN);
            const Asset shape = setup_.savingSystem->GetLastUsed(ItemType::LADLE_FORM);
            if (auto* a = human.As<HumanSkinAsset>()) humanSkin = a->humanSkin;
            if (auto* a = skin.As<LadleSkinAsset>()) ladleSkin = a->ladleSkin;
            if (auto* a = shape.As<LadleShapeAsset>()) ladleShape = a->ladleShape;
        }
        setup_.analyticsManager->LogWaveSpawned(currentWaveId_ + 1, humanSkin, ladleSkin,
                                                ladleShape, CurrentLevelId() + 1, level.levelId);
    }
}

// ---- removing humans ----

bool LevelController::IsWaveHuman(const engine::GameObject& human) const {
    return waveHumans_.count(ObjectKey(human)) > 0;
}

void LevelController::StartRun() {
    isRunStarted_ = true;
    OnRunStart.Raise();
}

void LevelController::OnHumanTargetReached(IWaveHuman& human, engine::GameObject* target) {
    if (!IsWaveHuman(human.HumanObject())) {
        // A human of no current wave only goes; one already leaving changes nothing.
        DestroyHumanObject(human.HumanObject(), false, true, nullptr);
        return;
    }
    // Counted before RemoveHuman, which may decide the wave on the spot: if the last human is the
    // eighth catch of eight needed, counting later would fail the wave.
    currentWavePointsCount_ += 1;
    if (human.HumanCurrency() == Currency::COIN) currentLevelCoinsCount_ += 1;
    IHumanExit* exit = target ? target->GetComponent<IHumanExit>() : nullptr;
    // After a crash the removal is silent, so humanCount_ stands still and the failure comes from
    // ExplosionEffectEnded instead.
    RemoveHuman(human.HumanObject(), true, isLadleCrashed_, exit, true);
}

void LevelController::OnHumanExitReached(IWaveHuman& human, engine::GameObject& exit) {
    if (!IsWaveHuman(human.HumanObject())) {
        DestroyHumanObject(human.HumanObject(), false, true, nullptr);
        return;
    }
    DestroyHumanObject(human.HumanObject(), true, isLadleCrashed_, exit.GetComponent<IHumanExit>());
    if (setup_.soundManager) setup_.soundManager->PlayHumanReachExit();
}

void LevelController::DestroyHumanObject(engine::GameObject& human, bool shouldCheckLevelState,
                                         bool shouldDestroySilently, IHumanExit* exit) {
    RemoveHuman(human, shouldCheckLevelState, shouldDestroySilently, exit, false);
}

void LevelController::RemoveHuman(engine::GameObject& human, bool shouldCheckLevelState,
                                  bool shouldDestroySilently, IHumanExit* exit, bool caught) {
    // The erase is both test and removal, so a human reported twice counts once.
    if (waveHumans_.erase(ObjectKey(human)) == 0) {
        // Not (or no longer) one of this wave's humans: take it off the field, count nothing.
        if (!human.IsDestroyQueued() && setup_.humanManager)
            setup_.humanManager->DestroyHuman(human);
        return;
    }
    // Played before DestroyHuman, while the human's position can still be read.
    if (exit) exit->PlayHumanDestructionEffect(human.transform.Position());
    if (setup_.humanManager) setup_.humanManager->DestroyHuman(human);
    if (!shouldDestroySilently) {
        humanCount_ = std::max(humanCount_ - 1, 0);
        if (!caught) ++currentWaveEscapedCount_;
    }
    if (shouldCheckLevelState && !outcomeDecided_) {
        std::optional<LevelState> next = GetNewLevelState();
        // Set before the request: a bonus wave's request is raised at once and may run
        // ChangeLevelState, which clears the flag for the next wave; set afterwards, it would
        // block that wave's outcome.
        if (next) outcomeDecided_ = true;
        RequestChangeStateIfNeed(std::move(next), !IsBonusLevel());
    }
}

// ---- outcomes ----

std::optional<LevelState> LevelController::GetNewLevelState() {
    if (humanCount_ != 0) return std::nullopt;
    WaveController* wave = CurrentWave();
    if (!wave) return std::nullopt;
    const Level& level = CurrentLevel();
    if (level.isBonus) {
        const int32_t last = static_cast<int32_t>(level.waves.size()) - 1;
        // Bonus waves go round: with three waves the indices run 0, 1, 2, 0. No screen state and
        // no ladle reset go with them, so play flows on.
        const int32_t next = currentWaveId_ < last ? currentWaveId_ + 1 : 0;
        return LevelState(std::nullopt, false, next, std::nullopt, std::nullopt);
    }
    // Reaching the count is enough: with a successCount of 8, 7 catches fail and 8 pass.
    if (currentWavePointsCount_ < wave->successCount) {
        if (setup_.analyticsManager) {
            setup_.analyticsManager->LogLevelFailedScreenOpen(
                TotalCoinsCount(), CurrentLevelId() + 1, humansCountAtStart_ - humanCount_,
                currentWaveId_ + 1, level.levelId);
        }
        // No wave index is given, so the failed wave stays current, and RestartWave and
        // RestartLevel count from it.
        return LevelState(UiState{UiState::LevelFailed{GetWave()}}, true, std::nullopt,
                          std::nullopt, std::nullopt);
    }
    if (IsOutOfWaves()) {
        LevelCompleteState complete = GetLevelCompleteState();
        return LevelState(UiState{UiState::LevelComplete{complete}}, true, 0, NextLevelIndex(),
                          giftProgress_ + 1);
    }
    // The level index stays empty, so the level is kept while the wave moves on, for example from
    // index 0 to 1 with the label SECOND.
    return LevelState(
        UiState{UiState::CommonLevel{GetWaveLabelState(currentWaveId_ + 1), CurrentLevelId() + 1}},
        true, currentWaveId_ + 1, std::nullopt, std::nullopt);
}

bool LevelController::HasCrashOutcomeToRequest() const {
    // Not when the crashed wave already has its outcome, or has been replaced by the next one
    // (which starts uncrashed: the crash belonged to the wave before it).
    return !outcomeDecided_ && CurrentWave() && isLadleCrashed_;
}

// A crash fails the wave whatever was caught. The outcome is marked first, so a human removed
// meanwhile cannot decide the wave again, and the request goes out without the delay.
void LevelController::ExplosionEffectEnded() {
    if (!HasCrashOutcomeToRequest()) return;
    outcomeDecided_ = true;
    if (setup_.analyticsManager) {
        setup_.analyticsManager->LogLevelFailedScreenOpen(
            TotalCoinsCount(), CurrentLevelId() + 1, humansCountAtStart_ - humanCount_,
            currentWaveId_ + 1, CurrentLevel().levelId);
    }
    RequestChangeStateIfNeed(LevelState(UiState{UiState::LevelFailed{GetWave()}}, true,
                                        std::nullopt, std::nullopt, std::nullopt),
                             false);
}

// ---- level end ----

void LevelController::StartNextLevel(std::optional<UiState> uiState, bool isCurrentLevelSkipped) {
    bonusLevelTimerType_.reset();
    isBonusLevelStarted_ = false;
    currentAdsWatchTimes_ = 0;
    // A bonus level left before its time ran out (skipped) must not expire in the next level.
    clock_.Pause();
    offeredCoinBonus_.reset();
    std::optional<int32_t> gift;
    // Asked while the level being left is still current, so before the request. A bonus or skipped
    // level leaves the gift value empty, and ChangeLevelState then keeps the progress.
    if (!IsBonusLevel() && !isCurrentLevelSkipped) gift = giftProgress_ + 1;
    RequestChangeStateIfNeed(LevelState(std::move(uiState), true, 0, NextLevelIndex(), gift),
                             false);
}

void LevelController::RestartWave() {
    // The empty wave and level indices repeat the current wave of the current level.
    RequestChangeStateIfNeed(
        LevelState(
            UiState{UiState::CommonLevel{GetWaveLabelState(currentWaveId_), CurrentLevelId() + 1}},
            true, std::nullopt, std::nullopt, std::nullopt),
        false);
}

void LevelController::RestartLevel() {
    // Goes one wave back, from index 1 to 0; the clamp keeps index 0 from becoming -1, which
    // SpawnWave would refuse.
    RequestChangeStateIfNeed(
        LevelState(UiState{UiState::CommonLevel{WaveLabelState::FIRST, CurrentLevelId() + 1}}, true,
                   std::max(currentWaveId_ - 1, 0), std::nullopt, std::nullopt),
        false);
}

}  // namespace pellimo
