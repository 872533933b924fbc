// NotificationService: the pending list in a file, delivery when due, answers a frame later.
#include "engine/sdk/NotificationService.h"

#include <algorithm>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/sdk/SdkDispatcher.h"

namespace engine::sdk {
namespace {

// Holds the pending notifications sorted by due time and mirrors them to a JSON file. Load reads
// that file once, on the first call that needs the list. Schedule and Cancel change the list and
// have Save rewrite the file, while DeliverDue takes due entries off the front and hands them to
// onDelivered, though not before Initialize has run. ReadPendingNotifications reads the same file
// without a service and leaves it unchanged.
constexpr const char* kFileName = "notifications.json";

// The JSON library throws on bad syntax, a missing key or a wrong type, and the catch turns that
// into false with a reason. Entries read before the failure stay in `out`, so callers must drop
// the list on false.
bool ParseList(const std::string& text, std::vector<PendingNotification>& out, int32_t& nextId,
               std::string& error) {
    try {
        const nlohmann::json j = nlohmann::json::parse(text);
        // contains comes before the lookup because operator[] on a const object must not be given
        // a missing key.
        if (!j.is_object() || !j.contains("pending") || !j["pending"].is_array()) {
            error = "no \"pending\" list";
            return false;
        }
        nextId = j.contains("nextId") && j["nextId"].is_number_integer() ? j["nextId"].get<int32_t>() : 1;
        for (const auto& e : j["pending"]) {
            PendingNotification n;
            n.id = e.at("id").get<int32_t>();
            n.dueUnixSeconds = e.at("due").get<int64_t>();
            n.content.title = e.at("title").get<std::string>();
            n.content.body = e.at("body").get<std::string>();
            if (e.contains("data")) n.content.data = e.at("data").get<std::map<std::string, std::string>>();
            // Keeps the next id above the stored ones: a file with nextId 2 and an entry with id 5
            // gives 6.
            nextId = std::max(nextId, n.id + 1);
            out.push_back(std::move(n));
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

void SortByDue(std::vector<PendingNotification>& list) {
    // Earliest first, which lets DeliverDue look at the front alone. Equal times go by id, so
    // their order does not depend on how they were stored.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.dueUnixSeconds != b.dueUnixSeconds ? a.dueUnixSeconds < b.dueUnixSeconds : a.id < b.id;
    });
}

}  // namespace

std::optional<std::vector<PendingNotification>> ReadPendingNotifications(
    const std::filesystem::path& dataFolder, std::string* error) {
    std::vector<PendingNotification> list;
    const std::filesystem::path path = dataFolder / kFileName;
    std::error_code ec;
    // No file is a normal state and gives an empty list; nullopt is kept for a file that is there
    // but cannot be used.
    if (!std::filesystem::exists(path, ec)) return list;
    std::string reason;
    const std::optional<std::string> text = ReadWholeFile(path, &reason);
    if (!text) {
        if (error) *error = path.string() + ": cannot be read: " + reason;
        return std::nullopt;
    }
    int32_t nextId = 1;
    if (!ParseList(*text, list, nextId, reason)) {
        if (error) *error = path.string() + ": malformed: " + reason;
        return std::nullopt;
    }
    SortByDue(list);
    return list;
}

NotificationService::NotificationService(const std::filesystem::path& dataFolder,
                                         SdkDispatcher& dispatcher, Clock now)
    : folder_(dataFolder), dispatcher_(dispatcher), now_(std::move(now)), calls_(dataFolder, "notifications") {
    onDelivered = [](const PendingNotification& n) {
        Log::Info("notification: " + n.content.title + ": " + n.content.body);
    };
}

void NotificationService::InitializePlatform() { calls_.Record("initialize_platform"); }

void NotificationService::Initialize() {
    calls_.Record("initialize");
    initialized_ = true;
    Load();
    DeliverDue();
}

void NotificationService::Load() {
    if (loaded_) return;
    // Set before the read, so a failed read is not tried again and a later call cannot replace the
    // list in memory.
    loaded_ = true;
    const std::filesystem::path path = FilePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::string reason;
    const std::optional<std::string> text = ReadWholeFile(path, &reason);
    if (!text) {
        // Not damaged, only unreadable now: keep it as it is and write nothing over it.
        writable_ = false;
        Log::Error(path.string() + ": cannot be read: " + reason + "; notifications are not saved this run");
        return;
    }
    std::vector<PendingNotification> list;
    if (!ParseList(*text, list, nextId_, reason)) {
        std::filesystem::path aside = path;
        aside += ".corrupt";
        // Moved aside because the next Save writes to this same path.
        std::filesystem::rename(path, aside, ec);
        Log::Warning(path.string() + " is malformed (" + reason + "); kept as " + aside.string() +
                     ", starting with no pending notifications");
        // ParseList may have raised nextId_ from the first entries before it failed on a later
        // one.
        nextId_ = 1;
        return;
    }
    SortByDue(list);
    pending_ = std::move(list);
}

void NotificationService::Save() {
    // Scheduling and delivery go on in memory; just the file is left alone.
    if (!writable_) return;
    nlohmann::ordered_json j;
    j["nextId"] = nextId_;
    j["pending"] = nlohmann::ordered_json::array();
    for (const PendingNotification& n : pending_) {
        nlohmann::ordered_json e;
        e["id"] = n.id;
        e["due"] = n.dueUnixSeconds;
        e["title"] = n.content.title;
        e["body"] = n.content.body;
        e["data"] = n.content.data;
        j["pending"].push_back(std::move(e));
    }
    const FileResult r = WriteFileAtomically(FilePath(), j.dump(2) + "\n");
    if (!r.ok) Log::Error("cannot write " + FilePath().string() + ": " + r.reason);
}

void NotificationService::GetPendingNotifications(
    std::function<void(std::vector<PendingNotification>)> answer) {
    calls_.Record("get_pending");
    Load();
    // The list is copied when the posted call runs, not here, so a Schedule or Cancel made in
    // between shows in the answer. The service must still exist at that time.
    dispatcher_.Post([this, answer = std::move(answer)] { answer(pending_); });
}

int32_t NotificationService::Schedule(int64_t dueUnixSeconds, const NotificationContent& content) {
    // Comes before the id is taken, since the stored file decides where numbering goes on.
    Load();
    PendingNotification n{nextId_++, dueUnixSeconds, content};
    std::string members = ",\"id\":" + std::to_string(n.id) + ",\"due\":" + std::to_string(dueUnixSeconds) +
                          ",\"title\":" + JsonString(content.title) + ",\"body\":" + JsonString(content.body);
    calls_.Record("schedule", members);
    pending_.push_back(std::move(n));
    SortByDue(pending_);
    Save();
    // n has been moved into the list, so its id is worked out again: with nextId_ at 3 it took 3,
    // nextId_ became 4, and 3 is returned.
    return nextId_ - 1;
}

void NotificationService::Cancel(int32_t id) {
    Load();
    calls_.Record("cancel", ",\"id\":" + std::to_string(id));
    const auto it = std::remove_if(pending_.begin(), pending_.end(), [id](const auto& n) { return n.id == id; });
    // An unknown id is recorded as a call, but the file is not rewritten.
    if (it == pending_.end()) return;
    pending_.erase(it, pending_.end());
    Save();
}

void NotificationService::DeliverDue() {
    // The list is sorted, so if the front entry is not due, none is. This keeps a frame with
    // nothing due down to one clock read.
    if (!initialized_ || pending_.empty() || pending_.front().dueUnixSeconds > now_()) return;
    // Read once for the whole loop, so each entry is held against the same moment.
    const int64_t now = now_();
    std::vector<PendingNotification> due;
    while (!pending_.empty() && pending_.front().dueUnixSeconds <= now) {
        due.push_back(std::move(pending_.front()));
        pending_.erase(pending_.begin());
    }
    // Saved before the hooks run, so a crash inside one does not bring the same notifications back
    // at the next start. The hooks are given entries of the local list, so they may call Schedule
    // or Cancel without disturbing the loop.
    Save();
    for (const PendingNotification& n : due) {
        calls_.Record("delivered", ",\"id\":" + std::to_string(n.id));
        if (onDelivered) onDelivered(n);
    }
}

std::string LocalIsoTime(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    ::localtime_r(&t, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    const long offset = local.tm_gmtoff;
    // The sign is printed on its own, so hours and minutes come from the absolute offset: -12600
    // seconds gives 3 hours and 1800 / 60 = 30 minutes, written "-03:30".
    const long a = offset < 0 ? -offset : offset;
    char zone[48];
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', static_cast<int>(a / 3600 % 100),
                  static_cast<int>((a % 3600) / 60));
    return std::string(text) + zone;
}

std::string EscapeControl(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Doubled so that a backslash followed by n in the text stays distinct from an escaped
        // newline.
        if (ch == '\\') out += "\\\\";
        else if (ch == '\t') out += "\\t";
        else if (ch == '\n') out += "\\n";
        else if (ch == '\r') out += "\\r";
        else if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

}  // namespace engine::sdk
