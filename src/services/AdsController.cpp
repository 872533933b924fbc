// AdsController: callback slots over the ads network's notifications.
#include "services/AdsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/sdk/AdsNetwork.h"
#include "services/AnalyticsManager.h"

namespace pellimo {
namespace {

// Puts ad requests to the network and routes its notifications back to stored callbacks, logging
// to analytics along the way. A request first fills the callback slots and then shows the ad; a
// handler subscribed in Start later empties a slot and runs what it held. The simulated ad uses
// the same completion slot, but through this timed routine instead of a notification. Network,
// analytics and mock may each be null and are tested before use.
engine::Routine MockRoutine(float delay, AdsType type, AdsControllerSetup setup,
                            std::function<void()>* onAdsEnd) {
    co_await engine::WaitForSecondsRealtime{delay};
    if (setup.analyticsManager) setup.analyticsManager->LogUserWatchedAds(type);
    if (setup.adsMock) setup.adsMock->SetActive(false);
    if (*onAdsEnd) (*onAdsEnd)();
}

}  // namespace

// Keeps the object across scene loads and initializes the network only if nobody has done so yet.
void AdsController::Awake() {
    engine::DontDestroyOnLoad(&gameObject());
    if (setup_.network && !setup_.network->IsInitialized()) setup_.network->Initialize();
}

void AdsController::Start() {
    // A second call must not subscribe again, or one finished ad would be logged twice. Without a
    // network the flag stays false, so a later call can still subscribe.
    if (subscribed_ || !setup_.network) return;
    subscribed_ = true;
    // The network and placement the notifications carry are not needed here.
    setup_.network->OnInterstitialCompleted.Add(*this, [this](const std::string&, const std::string&) {
        InterstitialAdCompletedHandler();
    });
    setup_.network->OnRewardedCompleted.Add(*this, [this](const std::string&, const std::string&) {
        RewardedAdCompletedHandler();
    });
    setup_.network->OnRewardedSkipped.Add(*this, [this](const std::string&, const std::string&) {
        RewardedAdSkippedHandler();
    });
}

void AdsController::ShowBannerAd() {
    if (setup_.network) setup_.network->ShowBanner();
}

void AdsController::HideBannerAd() {
    if (setup_.network) setup_.network->HideBanner();
}

bool AdsController::ShowInterstitialAd(Callback onAdsEnd) {
    // Stored before the ad is shown, so the slot is already filled whenever the completion
    // arrives.
    onAdsEnd_ = std::move(onAdsEnd);
    if (setup_.network && setup_.network->IsInterstitialReady()) {
        setup_.network->ShowInterstitial();
        if (setup_.analyticsManager) setup_.analyticsManager->LogAdsLaunch(AdsType::INTERSTITIAL);
        return true;
    }
    if (setup_.analyticsManager) setup_.analyticsManager->LogAdsShowFailed(AdsType::INTERSTITIAL);
    // The level flow never waits for an ad that is not there. The slot stays stored, as the
    // request stored it: a late notification cannot come, since nothing was shown.
    if (onAdsEnd_) {
        // Runs a copy, because the callback may request another ad and so replace the slot while
        // it is still executing.
        Callback run = onAdsEnd_;
        run();
    }
    return false;
}

// Returns true when the ad was handed to the network, not when it was watched; the outcome arrives
// through one of the two callbacks.
bool AdsController::ShowRewardedAd(Callback onAdsEnd, Callback onAdsSkipped) {
    onAdsEnd_ = std::move(onAdsEnd);
    onRewardedAdsSkipped_ = std::move(onAdsSkipped);
    if (!setup_.network || !setup_.network->IsRewardedReady()) {
        if (setup_.analyticsManager) setup_.analyticsManager->LogAdsShowFailed(AdsType::REWARDED);
        return false;
    }
    setup_.network->ShowRewarded();
    if (setup_.analyticsManager) setup_.analyticsManager->LogAdsLaunch(AdsType::REWARDED);
    return true;
}

bool AdsController::IsRewardedAdsReady() const { return setup_.network && setup_.network->IsRewardedReady(); }

void AdsController::ShowAdsMock(float delay, AdsType type) {
    if (setup_.analyticsManager) setup_.analyticsManager->LogAdsLaunch(type);
    if (setup_.adsMock) setup_.adsMock->SetActive(true);
    // The setup is copied into the routine but the slot is passed by address, so a callback stored
    // during the delay is the one that runs.
    StartRoutine(MockRoutine(delay, type, setup_, &onAdsEnd_));
}

void AdsController::InterstitialAdCompletedHandler() {
    if (setup_.analyticsManager) setup_.analyticsManager->LogUserWatchedAds(AdsType::INTERSTITIAL);
    // Emptied before it runs: a callback that asks for the next ad stores that one's callback.
    Callback run = std::move(onAdsEnd_);
    // A moved-from std::function is left in an unspecified state; the assignment makes it reliably
    // empty.
    onAdsEnd_ = nullptr;
    if (run) run();
}

// Logs the view before the callback runs, so the record precedes whatever the reward sets off.
void AdsController::RewardedAdCompletedHandler() {
    if (setup_.analyticsManager) setup_.analyticsManager->LogUserWatchedAds(AdsType::REWARDED);
    Callback run = std::move(onAdsEnd_);
    onAdsEnd_ = nullptr;
    if (run) run();
}

// Takes only the skip callback and logs no view, since the ad was not watched to its end.
void AdsController::RewardedAdSkippedHandler() {
    Callback run = std::move(onRewardedAdsSkipped_);
    onRewardedAdsSkipped_ = nullptr;
    if (run) run();
}

}  // namespace pellimo
