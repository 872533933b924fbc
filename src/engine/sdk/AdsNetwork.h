// The advertising network's stand-in. Each kind (interstitial, rewarded) follows a policy:
//   complete     the ad is watched: its completion arrives at the next frame's start
//   skip         a rewarded ad is skipped (an interstitial is closed: completed) next frame
//   unavailable  no ad is ever ready
//   interactive  a panel opens over the game and waits for the finger: an interstitial shows its
//                Close button once its countdown is over; a rewarded ad shows Skip at once and
//                Close (the reward) after its countdown. Countdowns run on real time, so they
//                go on while the game is paused.
// A show never notifies inside the call, and each shown ad gets exactly one notification. A show
// asked for while a panel is open is refused (recorded, no notification). The banner is a strip
// at the bottom of the screen. Calls are recorded in sdk/ads.jsonl.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/sdk/JsonLines.h"

namespace engine::sdk {

class SdkDispatcher;

enum class AdPolicy { COMPLETE, SKIP, UNAVAILABLE, INTERACTIVE };
enum class AdFormat { INTERSTITIAL, REWARDED };

struct AdPolicies {
    AdPolicy interstitial = AdPolicy::COMPLETE;
    AdPolicy rewarded = AdPolicy::COMPLETE;
};

const char* AdPolicyName(AdPolicy policy);  // "complete", "skip", "unavailable", "interactive"
// "complete", "skip", "unavailable", "interactive" (both kinds), or per kind in one value:
// "interstitial=complete,rewarded=skip" (a kind not named keeps `defaults`' policy). None, with
// `error` naming the bad part, otherwise.
std::optional<AdPolicies> ParseAdPolicies(std::string_view text, const AdPolicies& defaults,
                                          std::string* error);

struct AdsNetworkSettings {
    double interstitialCloseAfterSeconds = 5.0;  // real seconds before Close shows
    double rewardedCloseAfterSeconds = 15.0;     // real seconds of a rewarded ad before Close
    float bannerHeightFraction = 0.08f;          // of the screen's height
};

class AdsNetwork {
  public:
    // The name the network reports in its notifications and analytics.
    static constexpr std::string_view kNetworkName = "PellimoLocalAds";
    static constexpr std::string_view kInterstitialPlacement = "DefaultInterstitial";
    static constexpr std::string_view kRewardedPlacement = "DefaultRewarded";

    AdsNetwork(const std::filesystem::path& dataFolder, SdkDispatcher& dispatcher, AdPolicies policies,
               AdsNetworkSettings settings = {});

    void Initialize();
    bool IsInitialized() const { return initialized_; }
    const AdPolicies& Policies() const { return policies_; }
    const AdsNetworkSettings& Settings() const { return settings_; }

    bool IsInterstitialReady() const;
    bool IsRewardedReady() const;
    // Shows the ad when ready and no panel is open; true when it was shown.
    bool ShowInterstitial();
    bool ShowRewarded();
    void ShowBanner();
    void HideBanner();
    bool BannerShown() const { return bannerShown_; }

    // Notifications: (network name, placement), always at a frame's start.
    Event<const std::string&, const std::string&> OnInterstitialCompleted;
    Event<const std::string&, const std::string&> OnRewardedCompleted;
    Event<const std::string&, const std::string&> OnRewardedSkipped;

    // What the run showed: ads shown, and rewarded ones watched to their end (notified).
    struct Counts {
        int interstitialsShown = 0;
        int rewardedShown = 0;
        int rewardedCompleted = 0;
    };
    const Counts& Shown() const { return counts_; }

    // The open panel (interactive policy).
    bool PanelOpen() const { return panel_.has_value(); }
    std::optional<AdFormat> PanelFormat() const;
    // Real seconds left before Close shows (0 once shown); 0 with no panel.
    double SecondsUntilClose() const;
    bool CloseShown() const { return PanelOpen() && SecondsUntilClose() <= 1e-9; }
    bool SkipShown() const { return PanelOpen() && panel_->format == AdFormat::REWARDED; }
    // The finger on the panel's buttons; a press on a button not shown does nothing.
    void PressClose();
    void PressSkip();

  private:
    struct Panel {
        AdFormat format;
        double openedAt;  // real seconds since start-up
    };
    bool Show(AdFormat format);
    void Notify(AdFormat format, bool skipped);
    AdPolicy PolicyOf(AdFormat format) const;

    SdkCallLog calls_;
    SdkDispatcher& dispatcher_;
    AdPolicies policies_;
    AdsNetworkSettings settings_;
    std::optional<Panel> panel_;
    bool initialized_ = false;
    bool bannerShown_ = false;
    Counts counts_;
};

}  // namespace engine::sdk
