// AdsNetwork: policies, the open panel's countdowns, notifications at the next frame's start.
#include "engine/sdk/AdsNetwork.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Runtime.h"
#include "engine/sdk/SdkDispatcher.h"

namespace engine::sdk {
namespace {

// Runs the local ad network as a small state machine. A show request is checked against start-up,
// the open panel and the policy of its kind. It then either posts its outcome to the dispatcher
// or, under the interactive policy, opens the one panel whose Close or Skip press posts it later.
// Every outcome goes through Notify, so events are raised from a dispatched call and not from
// inside the show. Initialize has to come first, since nothing is ready before it, while the
// banner keeps a flag of its own.
std::optional<AdPolicy> PolicyNamed(std::string_view name) {
    if (name == "complete") return AdPolicy::COMPLETE;
    if (name == "skip") return AdPolicy::SKIP;
    if (name == "unavailable") return AdPolicy::UNAVAILABLE;
    if (name == "interactive") return AdPolicy::INTERACTIVE;
    return std::nullopt;
}

// Without a current Runtime the clock stands at 0, so a panel opened and read in that state keeps
// its full countdown.
double RealNow() { return Runtime::HasCurrent() ? Time::RealtimeSinceStartup() : 0.0; }

const char* FormatName(AdFormat f) { return f == AdFormat::INTERSTITIAL ? "interstitial" : "rewarded"; }

}  // namespace

const char* AdPolicyName(AdPolicy policy) {
    switch (policy) {
    case AdPolicy::COMPLETE: return "complete";
    case AdPolicy::SKIP: return "skip";
    case AdPolicy::UNAVAILABLE: return "unavailable";
    case AdPolicy::INTERACTIVE: return "interactive";
    }
    return "?";
}

std::optional<AdPolicies> ParseAdPolicies(std::string_view text, const AdPolicies& defaults,
                                          std::string* error) {
    // Fills `error` only when the caller passed one, and gives the empty result that each failing
    // branch returns.
    auto fail = [&](const std::string& why) -> std::optional<AdPolicies> {
        if (error) *error = why;
        return std::nullopt;
    };
    // A bare policy name sets both kinds at once and ignores `defaults`.
    if (const auto all = PolicyNamed(text)) return AdPolicies{*all, *all};
    if (text.find('=') == std::string_view::npos)
        return fail("'" + std::string(text) + "' is not complete, skip, unavailable, interactive or "
                    "interstitial=POLICY,rewarded=POLICY");
    AdPolicies out = defaults;
    bool seen[2] = {false, false};
    size_t start = 0;
    // The bound includes text.size() so that an empty part after a trailing comma is still
    // examined: "rewarded=skip," comes round again with an empty part, which has no '=' and fails.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        const std::string_view part = text.substr(start, comma - start);
        const size_t eq = part.find('=');
        if (eq == std::string_view::npos) return fail("'" + std::string(part) + "' is not KIND=POLICY");
        const std::string_view kind = part.substr(0, eq);
        const auto policy = PolicyNamed(part.substr(eq + 1));
        if (!policy) return fail("'" + std::string(part.substr(eq + 1)) + "' is not a policy");
        int index = kind == "interstitial" ? 0 : kind == "rewarded" ? 1 : -1;
        if (index < 0) return fail("'" + std::string(kind) + "' is not interstitial or rewarded");
        // A repeated kind is an error, so the order of the parts cannot change the result.
        if (seen[index]) return fail("'" + std::string(kind) + "' is given twice");
        seen[index] = true;
        (index == 0 ? out.interstitial : out.rewarded) = *policy;
        start = comma + 1;
        if (comma == text.size()) break;
    }
    return out;
}

AdsNetwork::AdsNetwork(const std::filesystem::path& dataFolder, SdkDispatcher& dispatcher,
                       AdPolicies policies, AdsNetworkSettings settings)
    : calls_(dataFolder, "ads"), dispatcher_(dispatcher), policies_(policies), settings_(settings) {}

void AdsNetwork::Initialize() {
    // A second call records nothing and changes nothing.
    if (initialized_) return;
    initialized_ = true;
    calls_.Record("initialize", std::string(",\"interstitial\":\"") + AdPolicyName(policies_.interstitial) +
                                    "\",\"rewarded\":\"" + AdPolicyName(policies_.rewarded) + "\"");
}

AdPolicy AdsNetwork::PolicyOf(AdFormat format) const {
    return format == AdFormat::INTERSTITIAL ? policies_.interstitial : policies_.rewarded;
}

bool AdsNetwork::IsInterstitialReady() const {
    // An open panel of either kind makes both kinds unready, because there is a single panel slot.
    return initialized_ && !panel_ && policies_.interstitial != AdPolicy::UNAVAILABLE;
}

bool AdsNetwork::IsRewardedReady() const {
    return initialized_ && !panel_ && policies_.rewarded != AdPolicy::UNAVAILABLE;
}

bool AdsNetwork::ShowInterstitial() { return Show(AdFormat::INTERSTITIAL); }
bool AdsNetwork::ShowRewarded() { return Show(AdFormat::REWARDED); }

bool AdsNetwork::Show(AdFormat format) {
    const std::string call = std::string("show_") + FormatName(format);
    const bool ready = format == AdFormat::INTERSTITIAL ? IsInterstitialReady() : IsRewardedReady();
    // A refusal is recorded with its reason but neither counted nor notified, so callers must not
    // wait for an event after false.
    if (!ready) {
        calls_.Record(call, panel_ ? ",\"shown\":false,\"reason\":\"a panel is open\""
                                   : ",\"shown\":false,\"reason\":\"not ready\"");
        return false;
    }
    const AdPolicy policy = PolicyOf(format);
    ++(format == AdFormat::INTERSTITIAL ? counts_.interstitialsShown : counts_.rewardedShown);
    calls_.Record(call, std::string(",\"shown\":true,\"policy\":\"") + AdPolicyName(policy) + "\"");
    switch (policy) {
    // Nothing is posted here: the notification comes from PressClose or PressSkip, and until one
    // of them succeeds the panel blocks further shows.
    case AdPolicy::INTERACTIVE: panel_ = Panel{format, RealNow()}; break;
    // Only a rewarded ad can be reported as skipped; an interstitial under this policy passes
    // false and ends as completed.
    case AdPolicy::SKIP: Notify(format, format == AdFormat::REWARDED); break;
    default: Notify(format, false); break;
    }
    return true;
}

void AdsNetwork::Notify(AdFormat format, bool skipped) {
    // The posted call captures `this`, so the network must still exist when the dispatcher runs
    // it.
    dispatcher_.Post([this, format, skipped] {
        const std::string network(kNetworkName);
        if (format == AdFormat::INTERSTITIAL) {
            calls_.Record("notify", ",\"event\":\"interstitial_completed\"");
            OnInterstitialCompleted.Raise(network, std::string(kInterstitialPlacement));
        } else if (skipped) {
            calls_.Record("notify", ",\"event\":\"rewarded_skipped\"");
            OnRewardedSkipped.Raise(network, std::string(kRewardedPlacement));
        } else {
            // Counted when the notification runs, not at the show, so this count trails
            // rewardedShown while an ad is open or its notification is waiting.
            ++counts_.rewardedCompleted;
            calls_.Record("notify", ",\"event\":\"rewarded_completed\"");
            OnRewardedCompleted.Raise(network, std::string(kRewardedPlacement));
        }
    });
}

void AdsNetwork::ShowBanner() {
    // Only a change of state is recorded, so repeated calls leave one line.
    if (!bannerShown_) calls_.Record("show_banner", ",\"position\":\"bottom\"");
    bannerShown_ = true;
}

void AdsNetwork::HideBanner() {
    if (bannerShown_) calls_.Record("hide_banner");
    bannerShown_ = false;
}

std::optional<AdFormat> AdsNetwork::PanelFormat() const {
    if (!panel_) return std::nullopt;
    return panel_->format;
}

double AdsNetwork::SecondsUntilClose() const {
    if (!panel_) return 0.0;
    const double countdown = panel_->format == AdFormat::INTERSTITIAL ? settings_.interstitialCloseAfterSeconds
                                                                      : settings_.rewardedCloseAfterSeconds;
    // With a rewarded countdown of 15 s, a panel opened at 100 and read at 104 gives 11; from 115
    // on the result is held at 0.
    return std::max(0.0, countdown - (RealNow() - panel_->openedAt));
}

void AdsNetwork::PressClose() {
    if (!CloseShown()) return;
    // Copied before the reset, which destroys the panel holding it. Clearing the panel before
    // Notify also means a second press finds nothing to close and cannot notify twice.
    const AdFormat format = panel_->format;
    panel_.reset();
    calls_.Record("press_close");
    Notify(format, false);
}

void AdsNetwork::PressSkip() {
    if (!SkipShown()) return;
    panel_.reset();
    calls_.Record("press_skip");
    Notify(AdFormat::REWARDED, true);
}

}  // namespace engine::sdk
