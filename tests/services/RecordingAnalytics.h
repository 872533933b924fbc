// RecordingAnalytics: an analytics back-end that writes down the advertising calls it receives
// ("launch REWARDED", "failed INTERSTITIAL", "watched REWARDED") into a shared list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/Analytics.h"

namespace pellimo {

// Lets a test read back which advertising events were reported and in what order. Launches,
// completed views and failed shows each append one line; the other overrides are empty and exist
// only to satisfy the Analytics interface, so those events leave no trace in the list.
class RecordingAnalytics final : public Analytics {
  public:
    // Keeps a reference to the caller's list, not a copy, so the list must outlive this object.
    // The test can read it directly, and other recorders writing to the same list keep one common
    // order.
    explicit RecordingAnalytics(std::vector<std::string>& out) : out_(out) {}
    void LogGameLaunch(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void LogGameQuit(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    // The name is wrapped in std::string so that the literal before it can be joined with +.
    void LogAdsLaunch(AdsType t) override { out_.push_back("launch " + std::string(NameOf(t))); }
    void LogShopOpen(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void LogSettingsOpen(bool, bool) override {}
    void LogClaimX3ButtonClick(int32_t, int32_t, int32_t) override {}
    void LogHourlyBonusButtonClick(int32_t, int32_t, int32_t, int32_t) override {}
    void LogCoinsUnlockRandomButtonClick(int32_t, int32_t, ItemType, int32_t, int32_t, int32_t) override {}
    void LogAdsUnlockRandomButtonClick(int32_t, int32_t, ItemType, int32_t, int32_t, int32_t) override {}
    void LogBonusLevelEndScreenOpen(int32_t, int32_t, int32_t) override {}
    void LogBonusLevelContinueButtonClick(int32_t, int32_t, int32_t) override {}
    void LogLevelCompleteScreenOpen(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void LogLevelFailedScreenOpen(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void LogWaveSpawned(int32_t, HumanSkin, LadleSkin, LadleShape, int32_t, int32_t) override {}
    void LogUserWatchedAds(AdsType t) override { out_.push_back("watched " + std::string(NameOf(t))); }
    void LogAdsShowFailed(AdsType t) override { out_.push_back("failed " + std::string(NameOf(t))); }
    void LogLadleShapePurchase(int32_t, int32_t, int32_t) override {}

  private:
    // Appended to but never cleared here; emptying it between steps is up to the owner.
    std::vector<std::string>& out_;
};

}  // namespace pellimo
