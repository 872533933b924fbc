// SettingsStore: a JSON object file of ints and texts, rewritten whole on every change.
#include "engine/platform/SettingsStore.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/SaveJournal.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Keeps settings in a sorted map that mirrors one JSON file. The constructor fills the map through
// Load; the getters read only the map, and each setter changes it first and then rewrites the
// whole file. Changes by key go through the two-argument Save, which puts journal lines around the
// plain Save. The result of the latest write stays in `saved_`, so a failed write is seen there
// and not as an exception from the setter's own code.
bool IsInt32(const Json& value) {
    // Must come first, since unsigned values also count as integers. Read as int64_t,
    // 18446744073709551615 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    }
    if (value.is_number_integer()) {
        int64_t n = value.get<int64_t>();
        return n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max();
    }
    return false;
}

}  // namespace

// Load uses `folder_`, so the folder is in place first. An unreadable file makes the constructor
// throw.
SettingsStore::SettingsStore(DataFolder folder) : folder_(std::move(folder)) {
    Load();
}

// Ends in one of four ways: no file leaves the map empty, an unreadable file throws, a damaged one
// is moved aside, and a partly good one keeps its good entries and is written again.
void SettingsStore::Load() {
    if (!folder_.Exists(FILE_NAME)) return;
    const std::string path = folder_.FilePath(FILE_NAME).string();
    std::string reason;
    std::optional<std::string> text;
    // The size is checked first, so that an oversized file is not read into memory.
    if (folder_.IsTooLarge(FILE_NAME))
        reason = TooLargeReason();
    else
        text = folder_.ReadAllText(FILE_NAME, &reason);
    // An oversized file, or something that is not a regular file, goes on to be moved aside
    // instead.
    if (!text && reason != TooLargeReason() && folder_.IsRegularFile(FILE_NAME)) {
        // Not damaged, only unreadable now: putting it aside would lose the progress in it.
        throw InvalidOperationError("cannot read the settings file '" + path + "': " + reason);
    }
    Json root;
    // Checked on the text before parsing, as later work on a parsed value recurses once per level.
    if (text && IsJsonNestedDeeperThan(*text)) {
        reason = TooDeepReason();
    } else if (text) {
        // With exceptions off, bad text gives a discarded value, tested next.
        root = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (root.is_discarded())
            reason = "not valid JSON";
        else if (!root.is_object())
            reason = "not a JSON object";
    }
    if (!reason.empty()) {
        // Starting empty beats refusing to start: the game's own JSON files are kept, and the
        // damaged file stays beside them for a look.
        folder_.MoveAside(FILE_NAME);
        Log::Warning("settings file '" + path + "' is damaged (" + reason +
                     "); moved it aside to '" + path + ".corrupt' and started with no settings");
        // The map is still empty here; the next change writes a new file.
        return;
    }
    std::string badKeys;
    for (const auto& [key, value] : root.items()) {
        if (IsInt32(value)) {
            // IsInt32 has checked the range, so the cast loses nothing.
            values_[key] = static_cast<int32_t>(value.get<int64_t>());
        } else if (value.is_string()) {
            values_[key] = value.get<std::string>();
        } else {
            // From {"volume":80,"pos":1.5}, "volume" is kept and the warning lists 'pos' = 1.5.
            // The excerpt keeps a huge value from flooding the log.
            badKeys += (badKeys.empty() ? "'" : ", '") + key + "' = " + JsonExcerpt(value);
        }
    }
    if (!badKeys.empty()) {
        // Keep every good entry: a copy of the original goes aside, then the good part replaces
        // it; if that write fails the original stays in place for the next launch.
        folder_.WriteAllText(std::string(FILE_NAME) + ".corrupt", *text);
        Log::Warning("settings file '" + path +
                     "' holds values that are neither a 32-bit int nor "
                     "a text (" +
                     badKeys + "); kept a copy in '" + path +
                     ".corrupt' and kept the other settings");
        // The plain Save: this repair is not a change of one key, so it gets no journal lines.
        Save();
    }
}

void SettingsStore::Save() {
    Json root = Json::object();
    for (const auto& [key, value] : values_) {
        if (const int32_t* n = std::get_if<int32_t>(&value)) {
            root[key] = *n;
        } else {
            root[key] = std::get<std::string>(value);
        }
    }
    // Invalid UTF-8 in a text is replaced in the file, as a strict dump would throw; the map keeps
    // the original bytes.
    saved_ =
        folder_.WriteAllText(FILE_NAME, root.dump(-1, ' ', false, Json::error_handler_t::replace));
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Null when the key holds a text, which then counts as missing.
    const int32_t* n = std::get_if<int32_t>(&it->second);
    return n ? *n : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    }
    return std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool SettingsStore::HoldsInt(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<int32_t>(it->second);
}

std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
    // Replaces a value of either type, so a key that held a text becomes an int.
    values_.insert_or_assign(std::string(key), value);
    Save(key, std::to_string(value));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    // The journal gets the text quoted and escaped as JSON, so a line break inside it cannot split
    // the journal line.
    Save(key, Json(std::string(value)).dump(-1, ' ', false, Json::error_handler_t::replace));
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // A missing key causes no write and no journal entry, whereas DeleteAll writes even when the
    // map is already empty.
    if (it == values_.end()) return;
    values_.erase(it);
    Save(key, "null");
}

void SettingsStore::DeleteAll() {
    values_.clear();
    Save("*", "{}");
}

// Begin must come before the write and Done only after a successful one. A failed write leaves a
// "begin" without its "done", though the value may still reach the disk with the next change,
// which writes the whole map. With no journal open the number is 0 and Done ignores it.
void SettingsStore::Save(std::string_view key, const std::string& value) {
    const uint64_t seq = SaveJournal::Begin(key, value);
    Save();
    if (saved_) SaveJournal::Done(seq);
}

}  // namespace engine
