// LadleSkin: the ladle's cosmetic skins. Member names are saved and build archive names.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "storage/EnumNames.h"

namespace pellimo {

enum class LadleSkin : int32_t {
    ABSTRACT = 0,
    ABSTRACT_NOISE = 1,
    CANDY = 2,
    COSMO = 3,
    COW = 4,
    DEFAULT = 5,
    LEO = 6,
    MAGNIT = 7,
    MINECRAFT = 8,
    STARS = 9,
    USA = 10,
    GOLD = 11,
};

template <>
struct EnumNames<LadleSkin> {
    static constexpr std::string_view typeName = "LadleSkin";
    static constexpr std::array<std::string_view, 12> names = {
        "ABSTRACT", "ABSTRACT_NOISE", "CANDY",     "COSMO", "COW", "DEFAULT",
        "LEO",      "MAGNIT",         "MINECRAFT", "STARS", "USA", "GOLD"};
};

}  // namespace pellimo
