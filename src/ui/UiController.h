// UiController: the single entry point of the 2D interface. The game hands it UiState records;
// it maps each, without side effects, to the look of every screen (PanelVisibilityState) and
// applies that to all screens in a fixed order. It forwards the counters to the game screen,
// places catch counters, starts the fade, switches the canvas, and republishes the screens'
// buttons and animation ends as one flat set of events (UiEvents) for the game controller.
//
// It keeps no state between calls besides its references and getRewardReturnScreen: every
// SetState re-applies all ten parts from the new record alone. A screen reference left null (its
// screen is not in this build of the interface) is skipped.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "game/IGameScreens.h"
#include "game/PanelVisibilityState.h"
#include "game/UiConfig.h"
#include "game/UiEvents.h"
#include "ui/UiLayout.h"

namespace engine::gui {
class Canvas;
class RectTransform;
}  // namespace engine::gui

namespace pellimo {

class AdsButtonController;
class BonusLevelEndScreenController;
class BonusLevelStartScreenController;
class DragToStartPanelController;
class FadeInOutScreenController;
class GameScreenController;
class GetRewardScreenController;
class GiftPreviewScreenController;
class LevelCompleteScreenController;
class LevelFailedScreenController;
class StartGameScreenController;

// The banner advertisement at the bottom of the screen, as the interface asks for it.
class IBannerAds {
  public:
    virtual ~IBannerAds() = default;
    virtual void ShowBannerAd() = 0;
    virtual void HideBannerAd() = 0;
};

// Where catch counters go: a canvas position (units from the canvas's centre).
class IHumansCounterSpawner {
  public:
    virtual ~IHumansCounterSpawner() = default;
    virtual void Spawn(const engine::Vector2& canvasPosition) = 0;
};

class UiController : public engine::Singleton<UiController>, public IGameScreens {
  public:
    std::shared_ptr<const UiConfig> config = std::make_shared<UiConfig>();
    DragToStartPanelController* dragToStartPanelController = nullptr;
    GameScreenController* gameScreenController = nullptr;
    StartGameScreenController* startGameScreenController = nullptr;
    BonusLevelEndScreenController* bonusLevelEndScreenController = nullptr;
    BonusLevelStartScreenController* bonusLevelStartScreenController = nullptr;
    LevelCompleteScreenController* levelCompleteScreenController = nullptr;
    LevelFailedScreenController* levelFailedScreenController = nullptr;
    GiftPreviewScreenController* giftPreviewScreenController = nullptr;
    GetRewardScreenController* getRewardScreenController = nullptr;
    FadeInOutScreenController* fadeInOutScreenController = nullptr;
    AdsButtonController* adsButtonController = nullptr;
    IHumansCounterSpawner* pellimoCounterSpawner = nullptr;
    engine::gui::Canvas* canvas = nullptr;
    engine::gui::RectTransform* canvasRect = nullptr;
    GetRewardReturnScreen getRewardReturnScreen = GetRewardReturnScreen::LEVEL_COMPLETE;
    UiEvents events;
    IBannerAds* adsController = nullptr;  // null: no banner in this build
    std::shared_ptr<const void> contentHold;  // the assets the screens point into
    std::map<std::string, UiLayoutObjects> layouts;  // the screens' elements, by layout name

    // IGameScreens.
    using IGameScreens::SetState;
    void SetState(const std::optional<UiState>& state, std::optional<float> delay) override;
    void SetPoints(int32_t points, int32_t pointsMax, Wave wave) override;
    void SetCoins(int32_t coins, bool shouldPlayCoinCollectAnimation,
                  std::optional<engine::Vector3> emissionPos) override;
    void SetCoinsWithAnimation(int32_t coin) override;
    void ResetLevelCompleteBonusAmount() override;
    void SetBonusLevelTimeLeft(float timeLeft) override;
    void SpawnHumansCounter(const engine::Vector3& position) override;
    void ShowLightningOnGameScreen() override;
    void PlayBonusLevelStartBurst() override;
    void OnShouldExclamateShopButton() override;
    void OnDeactivateExclamateShopButton() override;
    void Fade(bool isOut) override;
    void SetActive(bool active) override;
    float DelayBeforeGameScreenShow() const override { return config->delayBeforeGameScreenShow; }
    GetRewardReturnScreen GetRewardReturn() const override { return getRewardReturnScreen; }
    void SetGetRewardReturn(GetRewardReturnScreen s) override { getRewardReturnScreen = s; }
    void OnHourlyBonusReceived() override;

    // The canvas position of a viewport point (x, y in 0..1 from the top-left, as the camera
    // gives it; (0.5, 0.5) is the centre (0, 0), y up).
    engine::Vector2 ViewportToCanvas(const engine::Vector3& position) const;
    // The look last applied (none before the first SetState), for reports and the overlay.
    const std::optional<UiState>& LastState() const { return lastState_; }
    const std::optional<PanelVisibilityState>& LastLook() const { return lastLook_; }
    // Catch counters asked for so far.
    int CountersLaunched() const { return countersLaunched_; }

    // Initialises every screen under the controller's object once (inactive ones included),
    // subscribes to their events and keeps the object across scene loads.
    void Start() override;
    bool Started() const { return started_; }

  private:
    void Apply(const PanelVisibilityState& look, std::optional<float> delay);
    void Subscribe();

    std::optional<UiState> lastState_;
    std::optional<PanelVisibilityState> lastLook_;
    bool started_ = false;
    int countersLaunched_ = 0;
};

}  // namespace pellimo
