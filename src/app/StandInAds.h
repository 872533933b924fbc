// StandInAds: the advertisement network of a run until the platform's own is in the scene. It
// shows nothing: each advertisement "plays" for one frame and then reports by the run's policy
// (--ads): `complete` watches every one to its end, `skip` closes rewarded ones early (an
// interstitial closes as usual), `unavailable` has none ready. Callbacks come on a later frame,
// never inside the show call, except an interstitial that is not ready, whose completion runs at
// once so the level flow never waits for it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/GameServices.h"

namespace pellimo::app {

enum class AdsPolicy { COMPLETE, SKIP, UNAVAILABLE };

// "complete", "skip", "unavailable"; none for anything else.
std::optional<AdsPolicy> ParseAdsPolicy(const std::string& text);
// The stand-in's policy for a run's --ads value (already checked by the command line): the
// rewarded kind's policy, an interactive one watched to its end; none given: `complete`.
AdsPolicy StandInAdsPolicy(const std::optional<std::string>& adsFlag);

class StandInAds : public engine::Component, public IGameAds {
  public:
    explicit StandInAds(AdsPolicy policy) : policy_(policy) {}

    bool ShowInterstitialAd(std::function<void()> onAdsEnd) override;
    bool ShowRewardedAd(std::function<void()> onAdsEnd,
                        std::function<void()> onAdsSkipped) override;
    bool IsRewardedAdsReady() const override { return policy_ != AdsPolicy::UNAVAILABLE; }
    void ShowBannerAd() override { bannerVisible_ = true; }
    void HideBannerAd() override { bannerVisible_ = false; }

    void Update() override;

    int InterstitialsShown() const { return interstitialsShown_; }
    int RewardedShown() const { return rewardedShown_; }
    int RewardedCompleted() const { return rewardedCompleted_; }
    bool BannerVisible() const { return bannerVisible_; }
    // An advertisement is playing (its answer comes on a later frame).
    bool Playing() const { return static_cast<bool>(pending_); }

  private:
    AdsPolicy policy_;
    std::function<void()> pending_;  // the answer of the advertisement playing
    int64_t shownAtFrame_ = 0;
    bool pendingIsReward_ = false;
    int interstitialsShown_ = 0;
    int rewardedShown_ = 0;
    int rewardedCompleted_ = 0;
    bool bannerVisible_ = false;
};

}  // namespace pellimo::app
