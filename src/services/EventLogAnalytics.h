// EventLogAnalytics: the event-log service's form of the seventeen events. Each sends exactly
// one event with the catalogue's parameters in order: integers as 64-bit integers, booleans as
// 1/0, enumerations by member name, "date_time" the clock's Unix seconds, the wave of
// "wave_spawn" as decimal text. The launch event takes the service's app-open name; "ads_watched"
// and "ads_show_failed" take "player_level" from the saved level.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/sdk/EventLogService.h"
#include "services/Analytics.h"
#include "storage/IPlayerProgressRepository.h"

namespace pellimo {

class EventLogAnalytics final : public Analytics {
  public:
    using Clock = std::function<int64_t()>;  // Unix seconds now
    EventLogAnalytics(const IPlayerProgressRepository* storage, engine::sdk::EventLogService& service, Clock now);

    static engine::sdk::EventParameter GetPurchasedHumansSkinsCountParameter(int32_t count);
    static engine::sdk::EventParameter GetPurchasedLadleSkinsCountParameter(int32_t count);
    static engine::sdk::EventParameter GetPurchasedLadleShapesCountParameter(int32_t count);

    void LogGameLaunch(int32_t level, int32_t coinsEarned, int32_t humanSkins, int32_t ladleSkins,
                       int32_t ladleShapes) override;
    void LogGameQuit(int32_t level, int32_t coinsEarned, int32_t humanSkins, int32_t ladleSkins,
                     int32_t ladleShapes) override;
    void LogAdsLaunch(AdsType type) override;
    void LogShopOpen(int32_t level, int32_t coinsEarned, int32_t humanSkins, int32_t ladleSkins,
                     int32_t ladleShapes) override;
    void LogSettingsOpen(bool isSoundEnabled, bool isVibrationEnabled) override;
    void LogClaimX3ButtonClick(int32_t level, int32_t levelWithBonusCoinsEarned, int32_t levelCoinsEarned) override;
    void LogHourlyBonusButtonClick(int32_t level, int32_t humanSkins, int32_t ladleSkins, int32_t ladleShapes) override;
    void LogCoinsUnlockRandomButtonClick(int32_t level, int32_t coinsEarned, ItemType itemType, int32_t humanSkins,
                                         int32_t ladleSkins, int32_t ladleShapes) override;
    void LogAdsUnlockRandomButtonClick(int32_t level, int32_t coinsEarned, ItemType itemType, int32_t humanSkins,
                                       int32_t ladleSkins, int32_t ladleShapes) override;
    void LogBonusLevelEndScreenOpen(int32_t levelCoinsEarned, int32_t totalCoins, int32_t level) override;
    void LogBonusLevelContinueButtonClick(int32_t levelCoinsEarned, int32_t totalCoins, int32_t level) override;
    void LogLevelCompleteScreenOpen(int32_t levelCoinsEarned, int32_t totalCoins, int32_t level, int32_t humanSkins,
                                    int32_t ladleSkins, int32_t ladleShapes, int32_t levelId) override;
    void LogLevelFailedScreenOpen(int32_t totalCoins, int32_t level, int32_t collectedHumansAmount, int32_t wave,
                                  int32_t levelId) override;
    void LogWaveSpawned(int32_t wave, HumanSkin humanSkin, LadleSkin ladleSkin, LadleShape ladleShape, int32_t level,
                        int32_t levelId) override;
    void LogUserWatchedAds(AdsType type) override;
    void LogAdsShowFailed(AdsType type) override;
    void LogLadleShapePurchase(int32_t level, int32_t coinsEarned, int32_t ladleShapes) override;

  private:
    void Send(std::string_view name);
    int32_t SavedLevel() const;

    const IPlayerProgressRepository* storage_;
    engine::sdk::EventLogService& service_;
    Clock now_;
    std::vector<engine::sdk::EventParameter> params_;  // reused: one event at a time
};

}  // namespace pellimo
