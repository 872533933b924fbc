// ProgressionAnalytics: advertising and progression events.
#include "services/ProgressionAnalytics.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/sdk/AdsNetwork.h"

namespace pellimo {

using engine::sdk::AdAction;
using engine::sdk::ProgressionStatus;

// Turns game events into calls on the progression service, which does the sending. The three
// advertising methods differ only in the action they hand to AdEvent, which maps the ad type to
// the service's own kind and adds the network name and the type's name. The level and wave methods
// instead build a path that starts with level and levelId, so their events line up under the same
// level.
void ProgressionAnalytics::AdEvent(AdAction action, AdsType type) {
    engine::sdk::AdKind kind;
    switch (type) {
    case AdsType::INTERSTITIAL: kind = engine::sdk::AdKind::INTERSTITIAL; break;
    case AdsType::REWARDED: kind = engine::sdk::AdKind::REWARDED_VIDEO; break;
    default:
        // Throwing here keeps `kind` from being read without a value.
        throw engine::ArgumentOutOfRangeError(
            "type", "no AdsType has the value " + std::to_string(static_cast<int32_t>(type)));
    }
    service_.AddAdEvent(action, kind, engine::sdk::AdsNetwork::kNetworkName, NameOf(type, "type"));
}

void ProgressionAnalytics::LogAdsLaunch(AdsType type) { AdEvent(AdAction::SHOW, type); }
void ProgressionAnalytics::LogUserWatchedAds(AdsType type) { AdEvent(AdAction::REWARD_RECEIVED, type); }
void ProgressionAnalytics::LogAdsShowFailed(AdsType type) { AdEvent(AdAction::FAILED_SHOW, type); }

void ProgressionAnalytics::LogLevelCompleteScreenOpen(int32_t, int32_t totalCoins, int32_t level, int32_t, int32_t,
                                                      int32_t, int32_t levelId) {
    // Level 12 with levelId 7 gives the path {"12", "7"}; the value sent is the coin total, not
    // the coins earned.
    service_.AddProgressionEvent(ProgressionStatus::COMPLETE, {std::to_string(level), std::to_string(levelId)},
                                 totalCoins);
}

void ProgressionAnalytics::LogLevelFailedScreenOpen(int32_t, int32_t level, int32_t collected, int32_t wave,
                                                    int32_t levelId) {
    // The wave is a third step in the path, and the value is the humans collected.
    service_.AddProgressionEvent(ProgressionStatus::FAIL,
                                 {std::to_string(level), std::to_string(levelId), std::to_string(wave)}, collected);
}

void ProgressionAnalytics::LogWaveSpawned(int32_t wave, HumanSkin, LadleSkin, LadleShape, int32_t level,
                                          int32_t levelId) {
    service_.AddProgressionEvent(ProgressionStatus::START,
                                 {std::to_string(level), std::to_string(levelId), std::to_string(wave)});
}

}  // namespace pellimo
