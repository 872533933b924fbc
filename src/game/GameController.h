// GameController: the game scene's hub. It keeps the pause state (GameState, through the engine's
// time scale), performs the level controller's state handshake, starts the run when a human first
// meets the ladle, counts caught humans on the screens, turns a ladle crash into the explosion
// sequence that fails the level, and runs the flows after a level ends: the result screens,
// rewarded advertisements, gifts, the hourly and seven-days rewards, skipping, and the fade with
// which one level gives way to the next (GameControllerFlows.cpp). Everything it calls is a port
// set by the scene assembly; a null port is skipped.
//
// Beyond the plain flows it keeps three rules:
//  - a reward screen takes one touch: a second touch before it is gone does nothing (it would
//    open the level complete screen over the start screen);
//  - the seven-days reward shown at launch stays until it is touched, even when the level's first
//    state (a bonus level's intro) arrives meanwhile: that state is shown on the touch;
//  - the skip button, like an unready advertisement, does nothing once the wave is decided.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "game/GameServices.h"
#include "game/GiftConfig.h"
#include "game/IGameScreens.h"
#include "game/LevelPorts.h"
#include "game/LevelState.h"
#include "game/UiEvents.h"
#include "game/UiState.h"
#include "storage/IPlayerProgressRepository.h"

namespace pellimo {

class LevelController;

enum class GameState : int32_t { PLAY = 0, STOP = 1, PAUSE = 2 };

// The player's ladle as the game controller uses it.
class IGameLadle {
  public:
    virtual ~IGameLadle() = default;
    // Raised once per crash into a deadly obstacle.
    virtual engine::Event<>& LadleCrashEvent() = 0;
    virtual void DestroyAllHumansInLadle() = 0;
    virtual engine::Vector3 LadlePosition() const = 0;
    // Wrecked by a deadly obstacle, until ResetLadle.
    virtual bool IsCrashed() const = 0;
    virtual void ResetLadle() = 0;
    // The burst the ladle plays as a bonus level begins.
    virtual void PlayBonusLevelStartBurst() = 0;
};

class ICameraShake {
  public:
    virtual ~ICameraShake() = default;
    virtual void Shake() = 0;
};

// Haptics and sound the game controller plays; vibrations are named by their configuration
// ("Vibration_HumamCollect", "Vibration_GoldHumanCollect", "Vibration_WinScreen",
// "Vibration_BonusLevelStart", "Vibration_GiftOpen", "Vibration_LadleExplosion",
// "Vibration_CoinsOnWinScreen").
class IGameFeedback {
  public:
    virtual ~IGameFeedback() = default;
    virtual void Vibrate(const std::string& vibration) = 0;
    virtual void PlayLadleCrashed() = 0;
};

// The scene's references for a game controller (what an editor would assign).
struct GameControllerSetup {
    LevelController* levelController = nullptr;  // null: the first one in the scene, at start
    IGameLadle* ladle = nullptr;
    ICameraShake* cameraShake = nullptr;
    IGameScreens* screens = nullptr;
    UiEvents* uiEvents = nullptr;  // the interface's buttons and animation ends (null: none)
    IGameFeedback* feedback = nullptr;
    IGameSounds* sounds = nullptr;
    IGameAds* ads = nullptr;
    IGameAnalytics* analytics = nullptr;
    IGameShop* shop = nullptr;
    IGameSettings* settings = nullptr;
    IGiftSource* gifts = nullptr;
    IGiftItems* giftItems = nullptr;
    // The saved progress: coins and the seven-days gift (null: no seven-days gift, coins from
    // storedCoins).
    IPlayerProgressRepository* storage = nullptr;
    std::shared_ptr<const GiftConfig> giftConfig;  // null: the asset's defaults
    // The loading screen fades out over the scene: play waits for OnFadingOutFinished.
    bool shouldWaitForFadeOut = false;
    // Creates the explosion at the crashed ladle's position (the LadleExplosionEffect template)
    // and returns its object (null when none was made).
    std::function<engine::GameObject*(const engine::Vector3&)> spawnLadleExplosion;
    // The main camera's world-to-viewport projection (x, y in 0..1 from the top-left).
    std::function<engine::Vector3(const engine::Vector3&)> worldToViewport;
    // The vibration controller's switch (the settings screen's vibration toggle).
    std::function<void(bool)> setVibrationActive;
    // The stored coin balance when no storage is set.
    std::function<int32_t()> storedCoins;
};

// What the flows did, for a run's report and for tests: each gift shown with where it came from.
struct GiftRecord {
    std::string source;  // "sevenDays", "hourly", "giftBar"
    Gift gift;
};

class GameController : public engine::Singleton<GameController> {
  public:
    GameController() = default;
    explicit GameController(GameControllerSetup setup) : setup_(std::move(setup)) {}

    GameState State() const { return state_; }
    // PLAY sets the engine's time scale to 1, anything else to 0 (physics, animation, game-time
    // waits stop; frame and real-time waits go on).
    void SetState(GameState value);

    // From a human's contact rules whenever it meets the ladle or its zones: starts the run once,
    // in PLAY only (a bonus level's countdown first).
    void SetRunStartedIfNeed();
    // A human touched a "Target" (null: taken by a destroyer zone, counted where the human is):
    // screens and feedback, then the level controller counts it.
    void OnHumanTargetReached(IWaveHuman& human, engine::GameObject* target);
    // The ladle hit a deadly obstacle: once per wave, the explosion sequence.
    void OnLadleCrash();
    // The explosion removed itself: the ladle's riders go, uncounted, and the level fails.
    void OnExplosionEffectFinish();
    // The loading screen's overlay has gone: play resumes.
    void OnFadingOutFinished();

    Wave GetWave() const;
    // The last result (level complete or failed) requested and shown, until the player leaves
    // its screen.
    const std::optional<LevelState>& PendingResult() const { return pendingResult_; }
    GameControllerSetup& Setup() { return setup_; }
    // Every gift shown so far, in order.
    const std::vector<GiftRecord>& GiftsShown() const { return giftsShown_; }
    // The seven-days gift was due at this start and shown.
    bool SevenDaysGiftShown() const { return sevenDaysGiftShown_; }

    // Subscribes to everything and shows the first screen; must start before the level
    // controller, whose start requests the first state at once.
    void Start() override;
    // The application quits: the quit is logged with the level and the coins.
    void OnApplicationQuit() override;

    // ---- the handlers of the interface's, the shop's and the level controller's events ----
    void OnSettingsButtonClick();
    void OnFromSettingsToHomeButtonClicked();
    void OnChangeVibrationOnOff(bool active);
    void OnShopOpen();
    void OnShopClose();
    void OnCoinsAmountChangedInShop(int32_t newCoinsAmount);
    void OnShouldExclamateShopButton();
    void OnDeactivateExclamateShopButton();
    void OnUiDrag();
    void OnBonusLevelTimerSecondsChanged(float timeLeftInSeconds);

    // Level complete.
    void OnCompleteScreenGiftProgressAnimationEnd(int32_t currentProgressLevel);
    void OnCompleteScreenClaimBonusClick();
    void OnClaimX3BonusRewardAdsEnd();
    void OnCompleteScreenContinueButtonClick();
    void OnCoinsOnWinScreenCharged();
    void OnCoinsSlidingAnimationEnd();
    // Gifts.
    void OnGiftPreviewScreenOpenGiftButtonClick();
    void OnGiftPreviewScreenContinueButtonClick();
    void OnGetRewardScreenTouch();
    void OnAdsButtonClick();
    // Shows `reward` (none: the gift manager's next) on the reward screen, applying it first.
    // A missing gift, or one of no known kind or value: ArgumentOutOfRangeError naming "gift",
    // nothing applied or shown.
    void ShowGetRewardScreen(GetRewardReturnScreen returnScreen, std::optional<Gift> reward,
                             const char* source = "giftBar");
    // Level failed.
    void OnLevelFailedScreenContinueButtonClick();
    void OnRestartWaveAdsEnd();
    void OnLevelFailedScreenRestartButtonClick();
    // Bonus level end.
    void OnBonusLevelTimeOver();
    void OnBonusLevelEndScreenContinueButtonClick();
    void ContinueBonusLevel();
    void OnBonusLevelEndScreenNextLevelButtonClick();
    // Skipping.
    void OnGameScreenSkipLevelButtonClick();
    void SkipToNextLevel();
    void CancelRewardAdsDuringGameSkip();
    // The fade.
    void OnFadeOut();
    void OnFadeIn();

  private:
    void StartBonusLevelIfNeed();
    void OnRequestChangeLevelState(const LevelState& state);
    void OnLevelStateChange(const LevelState& state);
    void SubscribeToEvents();
    bool IsSevenDaysGiftDue() const;
    void EndedLevel();
    void SwitchToNextLevel();
    void PlayStartBonusLevelEffectsIfNeed();
    void ApplyGift(const Gift::Coins& coins);
    void ReturnToLevelCompleteScreen();
    void ShowRewarded(std::function<void()> onEnd, std::function<void()> onSkipped = nullptr);
    const GiftConfig& Gifts() const;
    int32_t StoredCoins() const;
    void SetStoredCoins(int32_t value);
    int32_t LevelNumber() const;  // the current level index + 1
    int32_t LevelCoins() const;
    void Vibrate(const char* name) {
        if (setup_.feedback) setup_.feedback->Vibrate(name);
    }
    void ShowState(const UiState& state, std::optional<float> delay = std::nullopt) {
        if (setup_.screens) setup_.screens->SetState(std::optional<UiState>(state), delay);
    }

    LevelController* Levels() const { return levels_.Get(); }

    GameControllerSetup setup_;
    engine::Ref<LevelController> levels_;  // the scene's, as long as it lives
    GameState state_ = GameState::PLAY;
    std::optional<LevelState> pendingResult_;
    bool isFirstLevelCompleteAfterLaunch_ = true;
    bool isSkipped_ = false;
    // A reward screen is up and has not been touched.
    bool rewardScreenUp_ = false;
    // The seven-days reward covers the start: the level's first screen waits for its touch.
    bool holdFirstStateForReward_ = false;
    std::optional<UiState> heldFirstState_;
    bool sevenDaysGiftShown_ = false;
    std::vector<GiftRecord> giftsShown_;
    // The last crash's explosion while it lives: one still alive when a new wave comes onto the
    // field belongs to a wave that is over and is ended then.
    engine::Ref<engine::GameObject> explosion_;
};

}  // namespace pellimo
