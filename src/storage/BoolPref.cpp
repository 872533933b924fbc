// BoolPref: a cached boolean over an int settings value.
#include "storage/BoolPref.h"

namespace pellimo {

BoolPref::BoolPref(engine::SettingsStore& store, std::string key, int32_t defaultValue)
    : store(&store), key(std::move(key)) {
    prefValue = this->store->GetInt(this->key, defaultValue) == 1;
}

void BoolPref::SetValue(bool value) {
    prefValue = value;
    store->SetInt(key, value ? 1 : 0);
}

}  // namespace pellimo
