// AnalyticsManager: purchase counts per back-end call, then the same call on every back-end.
#include "services/AnalyticsManager.h"

namespace pellimo {

// Passes each game event to every back-end in list order, adding the player's purchase counts
// where the event carries them. Callers give only what they know, such as level and coins; the
// counts are read from storage at the moment of the call. The storage may be null, but otherwise
// must stay valid while events are logged. The back-ends are called without a test, so the list
// must hold no null entries; an empty list makes every event do nothing.
AnalyticsManager::AnalyticsManager(const IPlayerProgressRepository* storage,
                                   std::vector<std::shared_ptr<Analytics>> analytics)
    : storage_(storage), analytics_(std::move(analytics)) {}

// Gives 0 without a storage, so events still go out, with counts of zero. The size is narrowed to
// the int32_t that the back-ends take.
int32_t AnalyticsManager::HumanSkins() const {
    return storage_ ? static_cast<int32_t>(storage_->PurchasedHumansSkins().size()) : 0;
}
int32_t AnalyticsManager::LadleSkins() const {
    return storage_ ? static_cast<int32_t>(storage_->PurchasedLadleSkins().size()) : 0;
}
int32_t AnalyticsManager::LadleShapes() const {
    return storage_ ? static_cast<int32_t>(storage_->PurchasedLadleShapes().size()) : 0;
}

// With 3 human skins, 2 ladle skins and 1 shape bought, a launch at level 12 with 500 coins
// reaches each back-end as (12, 500, 3, 2, 1).
void AnalyticsManager::LogGameLaunch(int32_t level, int32_t coinsEarned) {
    for (const auto& a : analytics_) a->LogGameLaunch(level, coinsEarned, HumanSkins(), LadleSkins(), LadleShapes());
}
void AnalyticsManager::LogGameQuit(int32_t level, int32_t coinsEarned) {
    for (const auto& a : analytics_) a->LogGameQuit(level, coinsEarned, HumanSkins(), LadleSkins(), LadleShapes());
}
// Ad events carry no level or counts, so the storage is not read.
void AnalyticsManager::LogAdsLaunch(AdsType type) {
    for (const auto& a : analytics_) a->LogAdsLaunch(type);
}
void AnalyticsManager::LogShopOpen(int32_t level, int32_t coinsEarned) {
    for (const auto& a : analytics_) a->LogShopOpen(level, coinsEarned, HumanSkins(), LadleSkins(), LadleShapes());
}
void AnalyticsManager::LogSettingsOpen(bool isSoundEnabled, bool isVibrationEnabled) {
    for (const auto& a : analytics_) a->LogSettingsOpen(isSoundEnabled, isVibrationEnabled);
}
void AnalyticsManager::LogClaimX3ButtonClick(int32_t level, int32_t withBonus, int32_t levelCoins) {
    for (const auto& a : analytics_) a->LogClaimX3ButtonClick(level, withBonus, levelCoins);
}
// Adds the counts but no coins, so the stored balance is not part of this event.
void AnalyticsManager::LogHourlyBonusButtonClick(int32_t level) {
    for (const auto& a : analytics_) a->LogHourlyBonusButtonClick(level, HumanSkins(), LadleSkins(), LadleShapes());
}
// The counts are those in storage at this moment: an item already stored as bought is included,
// one stored after the call is not.
void AnalyticsManager::LogCoinsUnlockRandomButtonClick(int32_t level, int32_t coinsEarned, ItemType itemType) {
    for (const auto& a : analytics_)
        a->LogCoinsUnlockRandomButtonClick(level, coinsEarned, itemType, HumanSkins(), LadleSkins(), LadleShapes());
}
void AnalyticsManager::LogAdsUnlockRandomButtonClick(int32_t level, int32_t coinsEarned, ItemType itemType) {
    for (const auto& a : analytics_)
        a->LogAdsUnlockRandomButtonClick(level, coinsEarned, itemType, HumanSkins(), LadleSkins(), LadleShapes());
}
// Forwards the caller's figures as they are; the bonus level events take no purchase counts.
void AnalyticsManager::LogBonusLevelEndScreenOpen(int32_t levelCoins, int32_t totalCoins, int32_t level) {
    for (const auto& a : analytics_) a->LogBonusLevelEndScreenOpen(levelCoins, totalCoins, level);
}
void AnalyticsManager::LogBonusLevelContinueButtonClick(int32_t levelCoins, int32_t totalCoins, int32_t level) {
    for (const auto& a : analytics_) a->LogBonusLevelContinueButtonClick(levelCoins, totalCoins, level);
}
// The counts go in before levelId. With the purchases above, (40, 540, 12, 7) becomes (40, 540,
// 12, 3, 2, 1, 7).
void AnalyticsManager::LogLevelCompleteScreenOpen(int32_t levelCoins, int32_t totalCoins, int32_t level,
                                                  int32_t levelId) {
    for (const auto& a : analytics_)
        a->LogLevelCompleteScreenOpen(levelCoins, totalCoins, level, HumanSkins(), LadleSkins(), LadleShapes(), levelId);
}
void AnalyticsManager::LogLevelFailedScreenOpen(int32_t totalCoins, int32_t level, int32_t collected, int32_t wave,
                                                int32_t levelId) {
    for (const auto& a : analytics_) a->LogLevelFailedScreenOpen(totalCoins, level, collected, wave, levelId);
}
// Skins and shape come from the caller, not from storage, because they are the selected ones and
// not the bought ones.
void AnalyticsManager::LogWaveSpawned(int32_t wave, HumanSkin humanSkin, LadleSkin ladleSkin, LadleShape ladleShape,
                                      int32_t level, int32_t levelId) {
    for (const auto& a : analytics_) a->LogWaveSpawned(wave, humanSkin, ladleSkin, ladleShape, level, levelId);
}
void AnalyticsManager::LogUserWatchedAds(AdsType type) {
    for (const auto& a : analytics_) a->LogUserWatchedAds(type);
}
void AnalyticsManager::LogAdsShowFailed(AdsType type) {
    for (const auto& a : analytics_) a->LogAdsShowFailed(type);
}
// Only the shape count is read. If the new shape is to be counted, it must be in storage before
// this call.
void AnalyticsManager::LogLadleShapePurchase(int32_t level, int32_t coinsEarned) {
    for (const auto& a : analytics_) a->LogLadleShapePurchase(level, coinsEarned, LadleShapes());
}

}  // namespace pellimo
