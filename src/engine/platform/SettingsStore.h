// SettingsStore: the persistent key-value settings (32-bit integer and text values), kept in one
// compact JSON object file, "settings.json", in the data folder and written through on every
// change.
//
// A damaged file (not a JSON object of integers and texts) is moved aside to
// "settings.json.corrupt" with one warning; the store starts with the entries that were good.
// A failed write logs one error; the values stay in memory and the next change writes them all.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/DataFolder.h"

namespace engine {

class SettingsStore {
  public:
    static constexpr std::string_view FILE_NAME = "settings.json";

    // Loads the store of `folder` (empty when there is no file yet).
    explicit SettingsStore(DataFolder folder);

    // The int under `key`; `defaultValue` when missing or holding text.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    // The text under `key`; `defaultValue` when missing or holding an int.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    // Whether `key` holds an int (false for text or no value).
    bool HoldsInt(std::string_view key) const;
    // Every key, in name order.
    std::vector<std::string> Keys() const;

    void SetInt(std::string_view key, int32_t value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    // Removes every key (the file then holds "{}").
    void DeleteAll();

    const DataFolder& Folder() const { return folder_; }
    // Whether the last write reached the disk.
    bool IsSaved() const { return saved_; }

  private:
    using Value = std::variant<int32_t, std::string>;
    void Load();
    void Save();
    // Save() of a change of `key` to `value` (JSON text), between its journal lines.
    void Save(std::string_view key, const std::string& value);

    DataFolder folder_;
    std::map<std::string, Value, std::less<>> values_;
    bool saved_ = true;
};

}  // namespace engine
