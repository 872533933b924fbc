// AdsController: the game's only door to the ads network. Shows the banner on request, an
// interstitial between levels and rewarded ads for rewards, and turns the network's completion
// and skip notifications into the callbacks the caller passed (one slot each, replaced by every
// request, emptied before its callback runs). Every launch, failure and completed view goes to
// analytics. It grants nothing itself: the caller's callback does.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/Singleton.h"
#include "game/GameServices.h"
#include "services/AdsType.h"

namespace engine {
class GameObject;
}
namespace engine::sdk {
class AdsNetwork;
}

namespace pellimo {

class AnalyticsManager;

struct AdsControllerSetup {
    AnalyticsManager* analyticsManager = nullptr;
    engine::sdk::AdsNetwork* network = nullptr;  // null: no ad is ever ready
    engine::GameObject* adsMock = nullptr;        // shown while a simulated ad runs
    engine::GameObject* bannerAdsMock = nullptr;  // in the layout; nothing uses it
};

class AdsController : public engine::Singleton<AdsController>, public IGameAds {
  public:
    using Callback = std::function<void()>;

    AdsControllerSetup& Setup() { return setup_; }

    void Awake() override;
    void Start() override;

    void ShowBannerAd() override;
    void HideBannerAd() override;
    // Interstitial not ready: the failure is logged and `onAdsEnd` runs before this returns.
    bool ShowInterstitialAd(Callback onAdsEnd) override;
    // Rewarded not ready: the failure is logged and neither callback ever runs.
    bool ShowRewardedAd(Callback onAdsEnd, Callback onAdsSkipped) override;
    bool ShowRewardedAd(Callback onAdsEnd) { return ShowRewardedAd(std::move(onAdsEnd), {}); }
    bool IsRewardedAdsReady() const override;
    // A simulated ad: launch logged, `adsMock` shown for `delay` real seconds, then the view
    // logged, the mock hidden and the stored completion called (and kept).
    void ShowAdsMock(float delay, AdsType type);

    void InterstitialAdCompletedHandler();
    void RewardedAdCompletedHandler();
    void RewardedAdSkippedHandler();

  private:
    AdsControllerSetup setup_;
    Callback onAdsEnd_;
    Callback onRewardedAdsSkipped_;
    bool subscribed_ = false;
};

}  // namespace pellimo
