// AnalyticsManager: the one object game code reports analytics events to. It adds the player's
// purchase counts from the saved progress (read again for every back-end call) and fans each
// call out to its back-ends in list order. It is also the level flow's ILevelAnalytics.
#pragma once

#include <memory>
#include <vector>

#include "game/GameServices.h"
#include "game/LevelPorts.h"
#include "services/Analytics.h"
#include "storage/IPlayerProgressRepository.h"

namespace pellimo {

class AnalyticsManager final : public ILevelAnalytics, public IGameAnalytics {
  public:
    // `storage` must outlive the manager; an empty list makes every call a no-op.
    AnalyticsManager(const IPlayerProgressRepository* storage, std::vector<std::shared_ptr<Analytics>> analytics);

    const std::vector<std::shared_ptr<Analytics>>& Backends() const { return analytics_; }

    void LogGameLaunch(int32_t level, int32_t coinsEarned) override;
    void LogGameQuit(int32_t level, int32_t coinsEarned) override;
    void LogAdsLaunch(AdsType type);
    void LogShopOpen(int32_t level, int32_t coinsEarned);
    void LogSettingsOpen(bool isSoundEnabled, bool isVibrationEnabled) override;
    void LogClaimX3ButtonClick(int32_t level, int32_t levelWithBonusCoinsEarned, int32_t levelCoinsEarned) override;
    void LogHourlyBonusButtonClick(int32_t level) override;
    void LogCoinsUnlockRandomButtonClick(int32_t level, int32_t coinsEarned, ItemType itemType);
    void LogAdsUnlockRandomButtonClick(int32_t level, int32_t coinsEarned, ItemType itemType);
    void LogBonusLevelEndScreenOpen(int32_t levelCoinsEarned, int32_t totalCoins, int32_t level) override;
    void LogBonusLevelContinueButtonClick(int32_t levelCoinsEarned, int32_t totalCoins, int32_t level) override;
    void LogLevelCompleteScreenOpen(int32_t levelCoinsEarned, int32_t totalCoins, int32_t level,
                                    int32_t levelId) override;
    void LogLevelFailedScreenOpen(int32_t totalCoins, int32_t level, int32_t collectedHumansAmount, int32_t wave,
                                  int32_t levelId) override;
    void LogWaveSpawned(int32_t wave, HumanSkin humanSkin, LadleSkin ladleSkin, LadleShape ladleShape, int32_t level,
                        int32_t levelId) override;
    void LogUserWatchedAds(AdsType type);
    void LogAdsShowFailed(AdsType type);
    void LogLadleShapePurchase(int32_t level, int32_t coinsEarned);

  private:
    int32_t HumanSkins() const;
    int32_t LadleSkins() const;
    int32_t LadleShapes() const;

    const IPlayerProgressRepository* storage_;
    std::vector<std::shared_ptr<Analytics>> analytics_;
};

}  // namespace pellimo
