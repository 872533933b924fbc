// ProgressionAnalytics: the game-progression service's form. Six events send something (three
// advertising events, level complete and failed, wave spawned); the other eleven send nothing.
#pragma once

#include "engine/sdk/ProgressionService.h"
#include "services/Analytics.h"

namespace pellimo {

// Receives the analytics events and forwards a few of them to the progression service, dropping
// the rest in empty bodies. The advertising overrides meet in the private AdEvent, while the level
// and wave overrides call the service directly. The object keeps no state besides the service
// reference, so the calls need no particular order.
class ProgressionAnalytics final : public Analytics {
  public:
    // The service is held by reference and not owned, so it must outlive this object.
    explicit ProgressionAnalytics(engine::sdk::ProgressionService& service) : service_(service) {}

    // Parameters are unnamed in the empty overrides because nothing reads them; `override` still
    // makes the compiler check each signature against Analytics.
    void LogGameLaunch(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void LogGameQuit(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void LogAdsLaunch(AdsType type) override;
    void LogShopOpen(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void LogSettingsOpen(bool, bool) override {}
    void LogClaimX3ButtonClick(int32_t, int32_t, int32_t) override {}
    void LogHourlyBonusButtonClick(int32_t, int32_t, int32_t, int32_t) override {}
    void LogCoinsUnlockRandomButtonClick(int32_t, int32_t, ItemType, int32_t, int32_t, int32_t) override {}
    void LogAdsUnlockRandomButtonClick(int32_t, int32_t, ItemType, int32_t, int32_t, int32_t) override {}
    void LogBonusLevelEndScreenOpen(int32_t, int32_t, int32_t) override {}
    void LogBonusLevelContinueButtonClick(int32_t, int32_t, int32_t) override {}
    void LogLevelCompleteScreenOpen(int32_t levelCoinsEarned, int32_t totalCoins, int32_t level, int32_t humanSkins,
                                    int32_t ladleSkins, int32_t ladleShapes, int32_t levelId) override;
    void LogLevelFailedScreenOpen(int32_t totalCoins, int32_t level, int32_t collectedHumansAmount, int32_t wave,
                                  int32_t levelId) override;
    // The skins and the shape are accepted to fit the interface but are not sent.
    void LogWaveSpawned(int32_t wave, HumanSkin humanSkin, LadleSkin ladleSkin, LadleShape ladleShape, int32_t level,
                        int32_t levelId) override;
    void LogUserWatchedAds(AdsType type) override;
    void LogAdsShowFailed(AdsType type) override;
    void LogLadleShapePurchase(int32_t, int32_t, int32_t) override {}

  private:
    void AdEvent(engine::sdk::AdAction action, AdsType type);
    engine::sdk::ProgressionService& service_;
};

}  // namespace pellimo
