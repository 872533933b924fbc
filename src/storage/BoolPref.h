// BoolPref: a boolean kept in the settings store as the int 1 (true) or 0 (false); any other
// stored number reads as false.
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/SettingsStore.h"

namespace pellimo {

class BoolPref {
  public:
    // Reads the int under `key`, `defaultValue` when missing; the value is (that int == 1).
    BoolPref(engine::SettingsStore& store, std::string key, int32_t defaultValue);

    bool Value() const { return prefValue; }
    // Caches the value and writes 1 or 0 under the key at once.
    void SetValue(bool value);
    const std::string& Key() const { return key; }

  private:
    engine::SettingsStore* store;
    std::string key;
    bool prefValue = false;
};

}  // namespace pellimo
