// The stand-in advertisement network.
#include "app/StandInAds.h"

#include "engine/sdk/AdsNetwork.h"

#include "engine/core/Time.h"

namespace pellimo::app {

// Answers requests for advertisements by a fixed policy, without a network. An accepted request
// parks its callback in pending_ with the frame number, and Update calls it in a later frame; both
// kinds of advertisement share that one slot. Without a flag, or with one that does not parse, the
// policy is COMPLETE.
AdsPolicy StandInAdsPolicy(const std::optional<std::string>& adsFlag) {
    if (!adsFlag) return AdsPolicy::COMPLETE;
    const auto policies = engine::sdk::ParseAdPolicies(*adsFlag, {}, nullptr);
    if (!policies) return AdsPolicy::COMPLETE;
    switch (policies->rewarded) {
        case engine::sdk::AdPolicy::SKIP: return AdsPolicy::SKIP;
        case engine::sdk::AdPolicy::UNAVAILABLE: return AdsPolicy::UNAVAILABLE;
        default: return AdsPolicy::COMPLETE;
    }
}

std::optional<AdsPolicy> ParseAdsPolicy(const std::string& text) {
    if (text == "complete") return AdsPolicy::COMPLETE;
    if (text == "skip") return AdsPolicy::SKIP;
    if (text == "unavailable") return AdsPolicy::UNAVAILABLE;
    return std::nullopt;
}

bool StandInAds::ShowInterstitialAd(std::function<void()> onAdsEnd) {
    if (policy_ == AdsPolicy::UNAVAILABLE) {
        // A refused interstitial still calls back, before returning, so the caller's flow goes on;
        // a refused rewarded one calls neither callback and only returns false.
        if (onAdsEnd) onAdsEnd();
        return false;
    }
    ++interstitialsShown_;
    // An empty callback becomes one that does nothing, because Update takes an empty pending_ to
    // mean that no advertisement is waiting.
    pending_ = onAdsEnd ? std::move(onAdsEnd) : [] {};
    pendingIsReward_ = false;
    shownAtFrame_ = engine::Time::FrameCount();
    return true;
}

bool StandInAds::ShowRewardedAd(std::function<void()> onAdsEnd,
                                std::function<void()> onAdsSkipped) {
    if (policy_ == AdsPolicy::UNAVAILABLE) return false;
    ++rewardedShown_;
    const bool watched = policy_ == AdsPolicy::COMPLETE;
    std::function<void()> answer = watched ? std::move(onAdsEnd) : std::move(onAdsSkipped);
    pending_ = answer ? std::move(answer) : [] {};
    pendingIsReward_ = watched;
    shownAtFrame_ = engine::Time::FrameCount();
    return true;
}

void StandInAds::Update() {
    // An advertisement shown in frame 10 is answered in frame 11 at the earliest, never inside the
    // call that showed it.
    if (!pending_ || engine::Time::FrameCount() <= shownAtFrame_) return;
    std::function<void()> answer = std::move(pending_);
    // The slot is emptied before the answer runs, since the answer may show another advertisement
    // and fill it again.
    pending_ = nullptr;
    if (pendingIsReward_) ++rewardedCompleted_;
    answer();
}

}  // namespace pellimo::app
