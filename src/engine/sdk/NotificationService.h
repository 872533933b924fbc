// The local notification service's stand-in. Pending notifications live in
// `<data>/notifications.json` (rewritten whole and atomically at every change):
//     {"nextId":3,"pending":[{"id":1,"due":1773516600,"title":"…","body":"…",
//                             "data":{"NOTIFICATION_TYPE":"ONE_DAY_ABSENCE"}}, …]}
// A due notification is delivered (a log line, or the game's toast hook) and leaves the list: at
// start-up, and every frame while running. The pending list is answered a frame later, as a
// phone's service answers. A file that cannot be parsed is moved aside as
// "notifications.json.corrupt" with one warning naming it, and the service starts empty. Calls
// are recorded in sdk/notifications.jsonl.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/JsonLines.h"

namespace engine::sdk {

class SdkDispatcher;

struct NotificationContent {
    std::string title;
    std::string body;
    std::map<std::string, std::string> data;  // the payload dictionary
};

struct PendingNotification {
    int32_t id = 0;
    int64_t dueUnixSeconds = 0;
    NotificationContent content;
};

// The pending list of a data folder, as stored, by due time (then id). None with `error` set
// when the file is unreadable or malformed; an empty list when there is no file.
std::optional<std::vector<PendingNotification>> ReadPendingNotifications(
    const std::filesystem::path& dataFolder, std::string* error);

class NotificationService {
  public:
    using Clock = std::function<int64_t()>;  // Unix seconds now
    NotificationService(const std::filesystem::path& dataFolder, SdkDispatcher& dispatcher, Clock now);

    void InitializePlatform();
    bool IsInitialized() const { return initialized_; }
    // Reads the stored list and delivers the due ones.
    void Initialize();
    // `answer` runs at the next frame's start with every pending notification.
    void GetPendingNotifications(std::function<void(std::vector<PendingNotification>)> answer);
    // Returns the new notification's id (from 1, never reused).
    int32_t Schedule(int64_t dueUnixSeconds, const NotificationContent& content);
    void Cancel(int32_t id);
    // Delivers every notification due by now; the dispatcher's ticker.
    void DeliverDue();

    // Where a delivered notification goes; the default logs "notification: TITLE: BODY".
    std::function<void(const PendingNotification&)> onDelivered;
    const std::vector<PendingNotification>& Pending() const { return pending_; }
    std::filesystem::path FilePath() const { return folder_ / "notifications.json"; }

  private:
    void Load();
    void Save();

    std::filesystem::path folder_;
    SdkDispatcher& dispatcher_;
    Clock now_;
    SdkCallLog calls_;
    std::vector<PendingNotification> pending_;
    int32_t nextId_ = 1;
    bool initialized_ = false;
    bool loaded_ = false;
    bool writable_ = true;  // false when the file exists but could not be read: it is kept
};

// "2027-03-14T15:30:00-04:00": the local time of `unixSeconds` with its UTC offset.
std::string LocalIsoTime(int64_t unixSeconds);
// Text with backslash, tab, newline, carriage return and other control characters escaped
// ("\\", "\t", "\n", "\r", "\x1b"), for one tab-separated field.
std::string EscapeControl(const std::string& text);

}  // namespace engine::sdk
