// TriggerCause: why a shop exclamation mark was raised; saved as its number. The shop's
// ExclamationPoint uses this type as its nested TriggerCause.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "storage/EnumNames.h"

namespace pellimo {

enum class TriggerCause : int32_t {
    None = 0,
    EnoughCoins = 1,
    EnoughLevels = 2,
    Both = 3,  // final: a mark holding it accepts no further cause
    Any = 4,   // accepted every time
};

template <>
struct EnumNames<TriggerCause> {
    static constexpr std::string_view typeName = "TriggerCause";
    static constexpr std::array<std::string_view, 5> names = {"None", "EnoughCoins", "EnoughLevels",
                                                              "Both", "Any"};
};

}  // namespace pellimo
