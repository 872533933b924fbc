// GameController: pause state, the level handshake, the start of a run, caught humans and the
// ladle crash.
#include "game/GameController.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/LevelController.h"
#include "game/WaveController.h"

namespace pellimo {

void GameController::SetState(GameState value) {
    state_ = value;
    engine::Time::SetTimeScale(value == GameState::PLAY ? 1.0f : 0.0f);
}

Wave GameController::GetWave() const {
    const LevelController* levels = Levels();
    return levels && levels->CurrentWaveId() != 0 ? Wave::SECOND : Wave::FIRST;
}

void GameController::Start() {
    if (!setup_.levelController)
        setup_.levelController = engine::Runtime::Current().FindObjectOfType<LevelController>();
    levels_ = setup_.levelController;
    if (LevelController* levels = Levels()) {
        levels->OnLevelStateChange.Add(*this, [this](LevelState s) { OnLevelStateChange(s); });
        levels->OnRequestChangeLevelState.Add(
            *this, [this](LevelState s) { OnRequestChangeLevelState(s); });
    }
    if (setup_.ladle) setup_.ladle->LadleCrashEvent().Add(*this, [this] { OnLadleCrash(); });
    SetState(GameState::PLAY);
    if (setup_.screens) {
        setup_.screens->SetCoins(StoredCoins(), false, std::nullopt);
        setup_.screens->SetPoints(0, 0, Wave::FIRST);
    }
}

// ---- the handshake ----

void GameController::OnRequestChangeLevelState(const LevelState& state) {
    const bool result = state.uiState && (state.uiState->Is<UiState::LevelComplete>() ||
                                          state.uiState->Is<UiState::LevelFailed>());
    if (result) {
        Vibrate("Vibration_WinScreen");
        SetState(GameState::PAUSE);
        pendingResult_ = state;
        if (setup_.screens) setup_.screens->SetState(*state.uiState);
        return;
    }
    if (LevelController* levels = Levels()) levels->ChangeLevelState(state);
}

void GameController::OnLevelStateChange(const LevelState& state) {
    if (!setup_.screens) {
        if (state.uiState && state.uiState->Is<UiState::BonusLevelStart>())
            Vibrate("Vibration_BonusLevelStart");
        return;
    }
    if (state.uiState) setup_.screens->SetState(*state.uiState);
    const WaveController* wave = Levels() ? Levels()->CurrentWave() : nullptr;
    setup_.screens->SetPoints(0, wave ? wave->successCount : 0, GetWave());
    if (state.uiState && state.uiState->Is<UiState::BonusLevelStart>())
        Vibrate("Vibration_BonusLevelStart");
}

// ---- play ----

void GameController::SetRunStartedIfNeed() {
    LevelController* levels = Levels();
    if (!levels || levels->IsRunStarted() || state_ != GameState::PLAY) return;
    if (levels->IsBonusLevel()) StartBonusLevelIfNeed();
    levels->StartRun();
}

void GameController::StartBonusLevelIfNeed() {
    LevelController* levels = Levels();
    if (levels->IsBonusLevelStarted()) return;
    if (setup_.screens)
        setup_.screens->SetState(UiState{UiState::BonusLevel{levels->GetCurrentLevelBonusTime()}});
    levels->StartBonusLevel();
    SetState(GameState::PLAY);
}

void GameController::OnHumanTargetReached(IWaveHuman& human, engine::GameObject* target) {
    LevelController* levels = Levels();
    if (!levels) return;
    // A human of no current wave (or one already counted) is only taken away: no counter, no
    // coin, no vibration for it, however many of its bodies reach the target.
    if (!levels->IsWaveHuman(human.HumanObject())) {
        levels->OnHumanTargetReached(human, target);
        return;
    }
    const WaveController* wave = levels->CurrentWave();
    const engine::Vector3 where =
        target ? target->transform.Position() : human.HumanObject().transform.Position();
    if (setup_.screens) {
        // The count including this human, before the level controller counts it.
        setup_.screens->SetPoints(levels->CurrentWavePointsCount() + 1,
                                  wave ? wave->successCount : 0, GetWave());
    }
    if (human.HumanCurrency() == Currency::COIN) {
        Vibrate("Vibration_GoldHumanCollect");
        if (setup_.screens) {
            setup_.screens->SetCoins(StoredCoins() + levels->CurrentLevelCoinsCount() + 1, true,
                                     where);
        }
    } else {
        Vibrate("Vibration_HumamCollect");
        if (setup_.screens && setup_.worldToViewport)
            setup_.screens->SpawnHumansCounter(setup_.worldToViewport(where));
    }
    levels->OnHumanTargetReached(human, target);
}

void GameController::OnLadleCrash() {
    LevelController* levels = Levels();
    if (levels && levels->IsLadleCrashed()) return;
    Vibrate("Vibration_LadleExplosion");
    if (setup_.cameraShake) setup_.cameraShake->Shake();
    if (setup_.screens) setup_.screens->ShowLightningOnGameScreen();
    if (setup_.feedback) setup_.feedback->PlayLadleCrashed();
    if (levels) levels->SetIsLadleCrashed(true);
    if (setup_.spawnLadleExplosion && setup_.ladle)
        setup_.spawnLadleExplosion(setup_.ladle->LadlePosition());
    if (setup_.screens) setup_.screens->SetState(UiState{UiState::HideGameUI{}});
}

void GameController::OnExplosionEffectFinish() {
    LevelController* levels = Levels();
    // An explosion that outlived its wave (the level moved on meanwhile) must not clear the
    // riders of the wave now playing, nor fail it. But a wreck left lying must not outlive its
    // wave either: a new wave can be set up without a reset (a bonus level's next wave) and
    // nobody could touch it. Its riders were the old wave's (a wrecked ladle catches nobody).
    if (levels && !levels->HasCrashOutcomeToRequest()) {
        if (setup_.ladle && setup_.ladle->IsCrashed() && !levels->IsLadleCrashed()) {
            setup_.ladle->DestroyAllHumansInLadle();
            setup_.ladle->ResetLadle();
        }
        return;
    }
    if (setup_.ladle) setup_.ladle->DestroyAllHumansInLadle();
    if (levels) levels->ExplosionEffectEnded();
}

}  // namespace pellimo
