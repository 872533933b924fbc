// ItemType: the three kinds of cosmetic item (LADLE_FORM is the ladle shape).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "storage/EnumNames.h"

namespace pellimo {

enum class ItemType : int32_t {
    LADLE_SKIN = 0,
    HUMAN_SKIN = 1,
    LADLE_FORM = 2,
};

template <>
struct EnumNames<ItemType> {
    static constexpr std::string_view typeName = "ItemType";
    static constexpr std::array<std::string_view, 3> names = {"LADLE_SKIN", "HUMAN_SKIN",
                                                              "LADLE_FORM"};
};

}  // namespace pellimo
