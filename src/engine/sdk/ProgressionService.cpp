// ProgressionService: one JSON line per progression or advertising event.
#include "engine/sdk/ProgressionService.h"

#include "engine/core/Errors.h"

namespace engine::sdk {

// Turns enum values and caller texts into JSON objects built by hand in line_, a buffer that both
// event methods overwrite from the start and then hand to events_. The name functions supply the
// fixed words of those objects. Initialize sets a flag and records the call in calls_, a separate
// log; neither event method checks the flag, so events sent before it are written too.
const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::START: return "start";
    case ProgressionStatus::COMPLETE: return "complete";
    case ProgressionStatus::FAIL: return "fail";
    }
    return "?";
}

const char* AdActionName(AdAction action) {
    switch (action) {
    case AdAction::SHOW: return "show";
    case AdAction::FAILED_SHOW: return "failed_show";
    case AdAction::REWARD_RECEIVED: return "reward_received";
    }
    return "?";
}

const char* AdKindName(AdKind kind) {
    switch (kind) {
    case AdKind::INTERSTITIAL: return "interstitial";
    case AdKind::REWARDED_VIDEO: return "rewarded_video";
    }
    return "?";
}

ProgressionService::ProgressionService(const std::filesystem::path& dataFolder)
    : events_(dataFolder / "analytics" / "progression.jsonl"), calls_(dataFolder, "progression") {}

void ProgressionService::Initialize() {
    initialized_ = true;
    calls_.Record("initialize");
}

void ProgressionService::AddProgressionEvent(ProgressionStatus status,
                                             const std::vector<std::string>& progression,
                                             std::optional<int64_t> score) {
    // Checked before line_ is touched, so a rejected call leaves the buffer and the event file as
    // they were.
    if (progression.empty() || progression.size() > 3)
        throw ArgumentOutOfRangeError("progression", "A progression event takes one to three texts");
    line_ = "{\"event\":\"progression\",\"status\":";
    AppendJsonString(line_, ProgressionStatusName(status));
    line_ += ",\"progression\":[";
    for (size_t i = 0; i < progression.size(); ++i) {
        // The comma goes before every text but the first: 3 and 12 give ["3","12"].
        if (i) line_.push_back(',');
        AppendJsonString(line_, progression[i]);
    }
    line_.push_back(']');
    // Presence decides, not the value: a score of 0 is still written, as "score":0.
    if (score) line_ += ",\"score\":" + std::to_string(*score);
    line_.push_back('}');
    events_.Append(line_);
}

void ProgressionService::AddAdEvent(AdAction action, AdKind kind, std::string_view network,
                                    std::string_view placement) {
    // Assigning rather than appending drops the previous event's text.
    line_ = "{\"event\":\"ad\",\"action\":";
    AppendJsonString(line_, AdActionName(action));
    line_ += ",\"ad_type\":";
    AppendJsonString(line_, AdKindName(kind));
    line_ += ",\"network\":";
    AppendJsonString(line_, network);
    line_ += ",\"placement\":";
    AppendJsonString(line_, placement);
    line_.push_back('}');
    events_.Append(line_);
}

}  // namespace engine::sdk
