// LongPref: a 64-bit integer (a Unix time in seconds) kept in the settings store as decimal
// text, since the store's numbers are 32-bit.
//
// Stored text that is not wholly a decimal 64-bit number (e.g. "12abc") is a damaged save: it
// logs one warning naming the key and the text, reads as 0, and "0" is written back so that the
// next launch is silent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/SettingsStore.h"

namespace pellimo {

class LongPref {
  public:
    // Reads the text under `key`: missing or empty gives 0, else its decimal value.
    LongPref(engine::SettingsStore& store, std::string key);

    int64_t Value() const { return prefValue; }
    // Caches the value and writes its decimal text under the key at once.
    void SetValue(int64_t value);
    const std::string& Key() const { return key; }

    // The value of a whole decimal text ("-12", "0"); none for anything else ("", "12abc", " 1",
    // "+1", out of range).
    static std::optional<int64_t> ParseDecimal(std::string_view text);

  private:
    engine::SettingsStore* store;
    std::string key;
    int64_t prefValue = 0;
};

}  // namespace pellimo
