// The event-log analytics service's stand-in: each logged event is one line of
// `<data>/analytics/event_log.jsonl`,
//     {"name":"wave_spawn","params":[["wave","3"],["player_level",4]],"user_id":"…"}
// with the parameters in the order given (64-bit integers as numbers, texts as strings) and the
// user id set last (null before any). Setting the user id is also recorded in sdk/event_log.jsonl.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/JsonLines.h"

namespace engine::sdk {

struct EventParameter {
    std::string_view name;  // the game's parameter-name constants: static text
    bool isText = false;
    int64_t number = 0;
    std::string text;

    static EventParameter Int(std::string_view name, int64_t value) { return {name, false, value, {}}; }
    static EventParameter Text(std::string_view name, std::string value) {
        return {name, true, 0, std::move(value)};
    }
};

class EventLogService {
  public:
    // The service's own name for the app-open event.
    static constexpr std::string_view kAppOpenEvent = "app_opened";

    explicit EventLogService(const std::filesystem::path& dataFolder);

    void LogEvent(std::string_view name, const std::vector<EventParameter>& parameters);
    // Safe from any thread (the crash-reporting start-up sets it from its worker).
    void SetUserId(std::string userId);
    std::string UserId() const;
    const std::filesystem::path& EventsPath() const { return events_.Path(); }

  private:
    JsonLinesFile events_;
    SdkCallLog calls_;
    mutable std::mutex userMutex_;
    std::string userIdJson_ = "null";  // the user id as JSON text
    std::string userId_;
    std::string line_;  // reused: one event line at a time, on the main thread
};

}  // namespace engine::sdk
