// LadleShape: the ladle's shapes, bought for coins. Member names are saved and build archive
// names.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "storage/EnumNames.h"

namespace pellimo {

enum class LadleShape : int32_t {
    BEAR = 0,
    DEFAULT = 1,
    HANDS = 2,
    HORNS = 3,
    HORSE_SHOE = 4,
    JAW = 5,
    PIG = 6,
    FOX = 7,
    CLAW = 8,
};

template <>
struct EnumNames<LadleShape> {
    static constexpr std::string_view typeName = "LadleShape";
    static constexpr std::array<std::string_view, 9> names = {
        "BEAR", "DEFAULT", "HANDS", "HORNS", "HORSE_SHOE", "JAW", "PIG", "FOX", "CLAW"};
};

}  // namespace pellimo
