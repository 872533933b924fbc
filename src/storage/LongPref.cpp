// LongPref: a cached 64-bit integer over a decimal-text settings value.
#include "storage/LongPref.h"

#include <charconv>

#include "engine/core/Log.h"

namespace pellimo {

std::optional<int64_t> LongPref::ParseDecimal(std::string_view text) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

LongPref::LongPref(engine::SettingsStore& store, std::string key)
    : store(&store), key(std::move(key)) {
    const std::string text = this->store->GetString(this->key);
    if (text.empty()) return;
    if (std::optional<int64_t> value = ParseDecimal(text)) {
        prefValue = *value;
        return;
    }
    // A damaged time must not stop the game; 0 means "never", which every user of these times
    // handles (no bonus taken yet, no reminder scheduled).
    engine::Log::Warning("settings value '" + this->key + "' in '" +
                         this->store->Folder().FilePath(engine::SettingsStore::FILE_NAME).string() +
                         "' is \"" + text +
                         "\", not a decimal 64-bit number; using 0 and saving 0 in its place");
    this->store->SetString(this->key, "0");
}

void LongPref::SetValue(int64_t value) {
    prefValue = value;
    store->SetString(key, std::to_string(value));
}

}  // namespace pellimo
