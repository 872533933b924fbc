// GameController: start-up, the pause state and panels, the level handshake, the start of a run,
// caught humans and the ladle crash. The level-end flows are in GameControllerFlows.cpp.
#include "game/GameController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/WallClock.h"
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

const GiftConfig& GameController::Gifts() const {
    static const GiftConfig defaults;
    return setup_.giftConfig ? *setup_.giftConfig : defaults;
}

int32_t GameController::StoredCoins() const {
    if (setup_.storage) return setup_.storage->Coins();
    return setup_.storedCoins ? setup_.storedCoins() : 0;
}

void GameController::SetStoredCoins(int32_t value) {
    if (setup_.storage) setup_.storage->SetCoins(value);
}

int32_t GameController::LevelNumber() const {
    const LevelController* levels = Levels();
    return levels ? levels->CurrentLevelId() + 1 : 1;
}

int32_t GameController::LevelCoins() const {
    const LevelController* levels = Levels();
    return levels ? levels->CurrentLevelCoinsCount() : 0;
}

// ---- start-up ----

bool GameController::IsSevenDaysGiftDue() const {
    if (!setup_.storage) return false;
    const int64_t due = setup_.storage->SevenDaysPushLaunchTime();
    // Unix seconds against Unix seconds: no calendar conversion can shift the instant.
    return due != 0 && !setup_.storage->IsSevenDaysGiftGranted() &&
           engine::WallClock::UnixSeconds() >= due;
}

void GameController::Start() {
    if (!setup_.levelController)
        setup_.levelController = engine::Runtime::Current().FindObjectOfType<LevelController>();
    levels_ = setup_.levelController;
    if (setup_.analytics) setup_.analytics->LogGameLaunch(LevelNumber(), StoredCoins());
    SubscribeToEvents();
    const bool giftDue = IsSevenDaysGiftDue();
    SetState(giftDue || setup_.shouldWaitForFadeOut ? GameState::PAUSE : GameState::PLAY);
    if (giftDue) {
        // The level's first state (a bonus level's intro) waits for the reward's touch.
        holdFirstStateForReward_ = true;
        sevenDaysGiftShown_ = true;
        ShowGetRewardScreen(GetRewardReturnScreen::GAME_START,
                            Gift{Gift::Coins{Gifts().sevenDaysCoinsGiftAmount}}, "sevenDays");
        setup_.storage->SetIsSevenDaysGiftGranted(true);
    } else if (Levels() && !Levels()->IsBonusLevel()) {
        ShowState(UiState{UiState::GameStart{true, LevelNumber(), Levels()->ShouldShowTutorialHand()}});
    }
    if (setup_.screens) {
        setup_.screens->SetCoins(StoredCoins(), false, std::nullopt);
        setup_.screens->SetPoints(0, 0, Wave::FIRST);
    }
}

void GameController::SubscribeToEvents() {
    if (IGameSettings* settings = setup_.settings) {
        settings->OnFromSettingsToHomeButtonClicked().Add(*this, [this] { OnFromSettingsToHomeButtonClicked(); });
        settings->OnChangeVibrationOnOff().Add(*this, [this](bool on) { OnChangeVibrationOnOff(on); });
        settings->Init();
    }
    if (UiEvents* ui = setup_.uiEvents) {
        ui->OnCompleteScreenClaimBonusClick.Add(*this, [this] { OnCompleteScreenClaimBonusClick(); });
        ui->OnCompleteScreenContinueButtonClick.Add(*this, [this] { OnCompleteScreenContinueButtonClick(); });
        ui->OnLevelFailedScreenRestartButtonClick.Add(*this, [this] { OnLevelFailedScreenRestartButtonClick(); });
        ui->OnLevelFailedScreenContinueButtonClick.Add(*this, [this] { OnLevelFailedScreenContinueButtonClick(); });
        ui->OnDrag.Add(*this, [this] { OnUiDrag(); });
        ui->OnBonusLevelEndScreenNextLevelButtonClick.Add(*this, [this] { OnBonusLevelEndScreenNextLevelButtonClick(); });
        ui->OnBonusLevelEndScreenContinueButtonClick.Add(*this, [this] { OnBonusLevelEndScreenContinueButtonClick(); });
        ui->OnGameScreenSkipLevelButtonClick.Add(*this, [this] { OnGameScreenSkipLevelButtonClick(); });
        ui->OnAdsButtonClick.Add(*this, [this] { OnAdsButtonClick(); });
        ui->OnSettingsButtonClick.Add(*this, [this] { OnSettingsButtonClick(); });
        ui->OnCoinsSlidingAnimationEnd.Add(*this, [this] { OnCoinsSlidingAnimationEnd(); });
        ui->OnShopOpenButtonClick.Add(*this, [this] { OnShopOpen(); });
        ui->OnGiftPreviewScreenContinueButtonClick.Add(*this, [this] { OnGiftPreviewScreenContinueButtonClick(); });
        ui->OnGiftPreviewScreenOpenGiftButtonClick.Add(*this, [this] { OnGiftPreviewScreenOpenGiftButtonClick(); });
        ui->OnCompleteScreenGiftProgressAnimationEnd.Add(
            *this, [this](int32_t p) { OnCompleteScreenGiftProgressAnimationEnd(p); });
        ui->OnGetRewardScreenTouch.Add(*this, [this] { OnGetRewardScreenTouch(); });
        ui->OnCoinsOnWinScreenCharged.Add(*this, [this] { OnCoinsOnWinScreenCharged(); });
        ui->OnFadeIn.Add(*this, [this] { OnFadeIn(); });
        ui->OnFadeOut.Add(*this, [this] { OnFadeOut(); });
    }
    if (IGameShop* shop = setup_.shop) {
        shop->OnShopCloseButtonClick().Add(*this, [this] { OnShopClose(); });
        shop->OnCoinsAmountChanged().Add(*this, [this](int32_t c) { OnCoinsAmountChangedInShop(c); });
        shop->OnShouldExclamateShopButton().Add(*this, [this] { OnShouldExclamateShopButton(); });
        shop->OnDeactivateExclamateShopButton().Add(*this, [this] { OnDeactivateExclamateShopButton(); });
    }
    if (LevelController* levels = Levels()) {
        levels->OnTimerSecondsChanged.Add(*this, [this](float s) { OnBonusLevelTimerSecondsChanged(s); });
        levels->OnBonusLevelTimeExpired.Add(*this, [this] { OnBonusLevelTimeOver(); });
        levels->OnLevelStateChange.Add(*this, [this](LevelState s) { OnLevelStateChange(s); });
        levels->OnRequestChangeLevelState.Add(*this, [this](LevelState s) { OnRequestChangeLevelState(s); });
    }
    if (setup_.ladle) setup_.ladle->LadleCrashEvent().Add(*this, [this] { OnLadleCrash(); });
}

void GameController::OnApplicationQuit() {
    if (setup_.analytics) setup_.analytics->LogGameQuit(LevelNumber(), StoredCoins());
}

// ---- pause and panels ----

void GameController::OnFadingOutFinished() { SetState(GameState::PLAY); }

void GameController::OnSettingsButtonClick() {
    // No settings screen in the scene: nothing to open, and nothing could close it again.
    if (!setup_.settings) return;
    if (setup_.screens) setup_.screens->SetActive(false);
    SetState(GameState::PAUSE);
    setup_.settings->SetVisible(true);
    if (setup_.analytics) {
        setup_.analytics->LogSettingsOpen(setup_.storage ? setup_.storage->IsSoundEnabled() : true,
                                          setup_.storage ? setup_.storage->IsVibrationEnabled() : true);
    }
}

void GameController::OnFromSettingsToHomeButtonClicked() {
    if (setup_.screens) setup_.screens->SetActive(true);
    SetState(GameState::PLAY);
    if (setup_.settings) setup_.settings->SetVisible(false);
}

void GameController::OnChangeVibrationOnOff(bool active) {
    if (setup_.setVibrationActive) setup_.setVibrationActive(active);
}

void GameController::OnShopOpen() {
    // No shop in the scene: the shop button opens nothing (nothing could close it again).
    if (!setup_.shop) return;
    SetState(GameState::PAUSE);
    if (setup_.ads) setup_.ads->HideBannerAd();
    setup_.shop->ShopOpen();
    if (setup_.screens) setup_.screens->SetActive(false);
}

void GameController::OnShopClose() {
    SetState(GameState::PLAY);
    if (setup_.ads) setup_.ads->ShowBannerAd();
    if (setup_.shop) setup_.shop->ShopClose();
    if (setup_.screens) setup_.screens->SetActive(true);
}

void GameController::OnCoinsAmountChangedInShop(int32_t newCoinsAmount) {
    if (setup_.screens) setup_.screens->SetCoins(newCoinsAmount, false, std::nullopt);
}

void GameController::OnShouldExclamateShopButton() {
    if (setup_.screens) setup_.screens->OnShouldExclamateShopButton();
}

void GameController::OnDeactivateExclamateShopButton() {
    if (setup_.screens) setup_.screens->OnDeactivateExclamateShopButton();
}

// ---- start of play ----

void GameController::OnUiDrag() {
    LevelController* levels = Levels();
    if (!levels) return;
    if (setup_.screens) setup_.screens->SetCoins(StoredCoins() + LevelCoins(), false, std::nullopt);
    if (levels->IsBonusLevel()) {
        StartBonusLevelIfNeed();
        return;
    }
    ShowState(UiState{UiState::CommonLevel{WaveLabelState::FIRST, LevelNumber()}},
              setup_.screens ? std::optional<float>(setup_.screens->DelayBeforeGameScreenShow())
                             : std::nullopt);
}

void GameController::SetRunStartedIfNeed() {
    LevelController* levels = Levels();
    if (!levels || levels->IsRunStarted() || state_ != GameState::PLAY) return;
    if (levels->IsBonusLevel()) StartBonusLevelIfNeed();
    levels->StartRun();
}

void GameController::StartBonusLevelIfNeed() {
    LevelController* levels = Levels();
    if (levels->IsBonusLevelStarted()) return;
    ShowState(UiState{UiState::BonusLevel{levels->GetCurrentLevelBonusTime()}});
    levels->StartBonusLevel();
    SetState(GameState::PLAY);
}

void GameController::OnBonusLevelTimerSecondsChanged(float timeLeftInSeconds) {
    if (setup_.screens) setup_.screens->SetBonusLevelTimeLeft(timeLeftInSeconds);
}

// ---- the handshake ----

void GameController::OnRequestChangeLevelState(const LevelState& state) {
    const bool result = state.uiState && (state.uiState->Is<UiState::LevelComplete>() ||
                                          state.uiState->Is<UiState::LevelFailed>());
    if (result) {
        Vibrate("Vibration_WinScreen");
        SetState(GameState::PAUSE);
        pendingResult_ = state;
        ShowState(*state.uiState);
        return;
    }
    if (LevelController* levels = Levels()) levels->ChangeLevelState(state);
}

void GameController::OnLevelStateChange(const LevelState& state) {
    // A crash in the moments after its wave was decided (the won wave's pause before its result,
    // or its replacement requested) leaves an explosion that the result screen's stopped time keeps
    // alive; it must not burst over the new wave and wreck its first second: it ends now, as its
    // time would have ended it (the wreck is put back).
    if (engine::GameObject* leftover = explosion_.Get()) {
        explosion_ = nullptr;
        engine::Destroy(leftover);
        OnExplosionEffectFinish();
    }
    if (state.uiState) {
        if (holdFirstStateForReward_ && rewardScreenUp_) {
            // The launch reward stays up: its touch shows this state.
            heldFirstState_ = state.uiState;
        } else {
            ShowState(*state.uiState);
        }
    }
    holdFirstStateForReward_ = false;
    if (setup_.screens) {
        const WaveController* wave = Levels() ? Levels()->CurrentWave() : nullptr;
        setup_.screens->SetPoints(0, wave ? wave->successCount : 0, GetWave());
    }
    if (state.uiState && state.uiState->Is<UiState::BonusLevelStart>())
        Vibrate("Vibration_BonusLevelStart");
}

// ---- play ----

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
        explosion_ = setup_.spawnLadleExplosion(setup_.ladle->LadlePosition());
    ShowState(UiState{UiState::HideGameUI{}});
}

void GameController::OnExplosionEffectFinish() {
    explosion_ = nullptr;  // ended: no new wave is to end it again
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
