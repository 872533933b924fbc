// HumanSkin: the humans' cosmetic skins. Member names are saved and build archive names.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "storage/EnumNames.h"

namespace pellimo {

enum class HumanSkin : int32_t {
    AGENT = 0,
    CAPTAIN = 1,
    DEFAULT = 2,
    DEVIL = 3,
    IRON_MAN = 4,
    MINER = 5,
    NINJA = 6,
    SANTA = 7,
    SKELETON = 8,
    SPIDER = 9,
    UFO = 10,
    ZEK = 11,
};

template <>
struct EnumNames<HumanSkin> {
    static constexpr std::string_view typeName = "HumanSkin";
    static constexpr std::array<std::string_view, 12> names = {
        "AGENT", "CAPTAIN", "DEFAULT",  "DEVIL",  "IRON_MAN", "MINER",
        "NINJA", "SANTA",   "SKELETON", "SPIDER", "UFO",      "ZEK"};
};

}  // namespace pellimo
