// EventLogService: one JSON line per event.
#include "engine/sdk/EventLogService.h"

namespace engine::sdk {

// Builds each event as one JSON line in a reused buffer and appends it to the events file. The
// user id is held twice under one mutex: as plain text for UserId, and as finished JSON text that
// LogEvent pastes in, so a worker can set it while the main thread logs. LogEvent holds the lock
// for that paste alone, not while it writes.
EventLogService::EventLogService(const std::filesystem::path& dataFolder)
    : events_(dataFolder / "analytics" / "event_log.jsonl"), calls_(dataFolder, "event_log") {}

void EventLogService::LogEvent(std::string_view name, const std::vector<EventParameter>& parameters) {
    line_.clear();
    line_ += "{\"name\":";
    AppendJsonString(line_, name);
    line_ += ",\"params\":[";
    bool first = true;
    for (const EventParameter& p : parameters) {
        if (!first) line_.push_back(',');
        first = false;
        line_.push_back('[');
        AppendJsonString(line_, p.name);
        line_.push_back(',');
        if (p.isText) {
            AppendJsonString(line_, p.text);
        } else {
            line_ += std::to_string(p.number);
        }
        line_.push_back(']');
    }
    line_ += "],\"user_id\":";
    {
        std::lock_guard<std::mutex> lock(userMutex_);
        line_ += userIdJson_;
    }
    line_.push_back('}');
    events_.Append(line_);
}

void EventLogService::SetUserId(std::string userId) {
    std::string json = JsonString(userId);
    {
        std::lock_guard<std::mutex> lock(userMutex_);
        userIdJson_ = json;
        userId_ = std::move(userId);
    }
    // Recorded from the local copy after the lock is released, so this write does not hold up
    // LogEvent.
    calls_.Record("set_user_id", ",\"user_id\":" + json);
}

std::string EventLogService::UserId() const {
    std::lock_guard<std::mutex> lock(userMutex_);
    return userId_;
}

}  // namespace engine::sdk
