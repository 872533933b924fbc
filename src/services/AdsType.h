// AdsType: the two kinds of advertisement the game shows; passed to analytics by name.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "storage/EnumNames.h"

namespace pellimo {

enum class AdsType : int32_t {
    INTERSTITIAL = 0,
    REWARDED = 1,
};

template <>
struct EnumNames<AdsType> {
    static constexpr std::string_view typeName = "AdsType";
    static constexpr std::array<std::string_view, 2> names = {"INTERSTITIAL", "REWARDED"};
};

}  // namespace pellimo
