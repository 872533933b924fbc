// NotificationType: the game's three local notifications; the name travels in the payload.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "storage/EnumNames.h"

namespace pellimo {

enum class NotificationType : int32_t {
    ONE_DAY_ABSENCE = 0,
    THREE_DAYS_ABSENCE = 1,
    SEVEN_DAYS = 2,
};

template <>
struct EnumNames<NotificationType> {
    static constexpr std::string_view typeName = "NotificationType";
    static constexpr std::array<std::string_view, 3> names = {"ONE_DAY_ABSENCE", "THREE_DAYS_ABSENCE", "SEVEN_DAYS"};
};

}  // namespace pellimo
