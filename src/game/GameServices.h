// The narrow faces through which the game controller meets the services around the game:
// advertisements, analytics, the shop, sounds, the gifts and the asset manager that applies won
// items, and the settings screen. Each is implemented by
// its own subsystem and set by the scene assembly in src/app; a null one is skipped.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Event.h"
#include "game/Gift.h"
#include "storage/HumanSkin.h"
#include "storage/LadleShape.h"
#include "storage/LadleSkin.h"

namespace pellimo {

// Advertisements. Callbacks run once, later, on the main thread: a rewarded one's `onAdsEnd`
// only when it was watched to its end, `onAdsSkipped` when it was not; a rewarded advertisement
// that is not ready calls neither. An interstitial that is not ready calls `onAdsEnd` at once.
class IGameAds {
  public:
    virtual ~IGameAds() = default;
    virtual bool ShowInterstitialAd(std::function<void()> onAdsEnd) = 0;
    virtual bool ShowRewardedAd(std::function<void()> onAdsEnd,
                                std::function<void()> onAdsSkipped) = 0;
    virtual bool IsRewardedAdsReady() const = 0;
    virtual void ShowBannerAd() = 0;
    virtual void HideBannerAd() = 0;
};

// The analytics events the game controller logs; level = index + 1.
class IGameAnalytics {
  public:
    virtual ~IGameAnalytics() = default;
    virtual void LogGameLaunch(int32_t level, int32_t coinsEarned) = 0;
    virtual void LogGameQuit(int32_t level, int32_t coinsEarned) = 0;
    virtual void LogSettingsOpen(bool isSoundEnabled, bool isVibrationEnabled) = 0;
    virtual void LogClaimX3ButtonClick(int32_t level, int32_t levelWithBonusCoinsEarned,
                                       int32_t levelCoinsEarned) = 0;
    virtual void LogHourlyBonusButtonClick(int32_t level) = 0;
    virtual void LogBonusLevelEndScreenOpen(int32_t levelCoinsEarned, int32_t totalCoins,
                                            int32_t level) = 0;
    virtual void LogBonusLevelContinueButtonClick(int32_t levelCoinsEarned, int32_t totalCoins,
                                                  int32_t level) = 0;
};

// The shop as the game controller opens, closes and refreshes it, and its news.
class IGameShop {
  public:
    virtual ~IGameShop() = default;
    virtual void ShopOpen() = 0;
    virtual void ShopClose() = 0;
    // Re-reads coins and purchases (after coins were credited or a level changed).
    virtual void UpdateState() = 0;
    virtual engine::Event<>& OnShopCloseButtonClick() = 0;
    virtual engine::Event<int32_t>& OnCoinsAmountChanged() = 0;
    virtual engine::Event<>& OnShouldExclamateShopButton() = 0;
    virtual engine::Event<>& OnDeactivateExclamateShopButton() = 0;
};

// The sounds of the level-end flows (the crash sound goes through IGameFeedback).
class IGameSounds {
  public:
    virtual ~IGameSounds() = default;
    virtual void PlayBonusLevelLadleBurst() = 0;
    virtual void PlayOpenGiftPreviewScreen() = 0;
    virtual void PlayAddCoinLevelCompleteScreen() = 0;
};

// Draws the next gift and records it (the gift manager).
class IGiftSource {
  public:
    virtual ~IGiftSource() = default;
    virtual Gift GetGift() = 0;
};

// Puts a won item on the scene (the asset manager); the item is already bought and in use.
class IGiftItems {
  public:
    virtual ~IGiftItems() = default;
    virtual void LoadHumanSkinAsset(HumanSkin skin) = 0;
    virtual void LoadLadleShapeAsset(LadleShape shape) = 0;
    virtual void LoadLadleSkinsAssets(LadleSkin skin) = 0;
};

// The settings screen: shown and hidden by the game controller, its two events heard by it.
class IGameSettings {
  public:
    virtual ~IGameSettings() = default;
    virtual void Init() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual engine::Event<>& OnFromSettingsToHomeButtonClicked() = 0;
    virtual engine::Event<bool>& OnChangeVibrationOnOff() = 0;
};

}  // namespace pellimo
