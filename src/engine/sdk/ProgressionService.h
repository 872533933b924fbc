// The game-progression analytics service's stand-in: `<data>/analytics/progression.jsonl`, one
// line per event,
//     {"event":"progression","status":"complete","progression":["3","12"],"score":120}
//     {"event":"ad","action":"show","ad_type":"interstitial","network":"…","placement":"…"}
// (no "score" member when none is given). Its initialising is recorded in sdk/progression.jsonl.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/JsonLines.h"

namespace engine::sdk {

enum class ProgressionStatus { START, COMPLETE, FAIL };
enum class AdAction { SHOW, FAILED_SHOW, REWARD_RECEIVED };
enum class AdKind { INTERSTITIAL, REWARDED_VIDEO };

const char* ProgressionStatusName(ProgressionStatus status);  // "start", "complete", "fail"
const char* AdActionName(AdAction action);                    // "show", "failed_show", "reward_received"
const char* AdKindName(AdKind kind);                          // "interstitial", "rewarded_video"

class ProgressionService {
  public:
    explicit ProgressionService(const std::filesystem::path& dataFolder);

    void Initialize();
    bool IsInitialized() const { return initialized_; }
    // One to three progression texts.
    void AddProgressionEvent(ProgressionStatus status, const std::vector<std::string>& progression,
                             std::optional<int64_t> score = std::nullopt);
    void AddAdEvent(AdAction action, AdKind kind, std::string_view network, std::string_view placement);
    const std::filesystem::path& EventsPath() const { return events_.Path(); }

  private:
    JsonLinesFile events_;
    SdkCallLog calls_;
    bool initialized_ = false;
    std::string line_;
};

}  // namespace engine::sdk
