// Member names of the saved enumerations: the text written to storage and read back.
//
// Each saved enumeration specialises EnumNames<E> with its member names in value order (member n
// is value n). NameOf, IsMember and the parsers below are the only way saves turn enumerations
// into text and back.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Errors.h"

namespace pellimo {

template <class E>
struct EnumNames;  // specialised: typeName, and names: std::array<std::string_view, N>

template <class E>
constexpr bool IsMember(E value) {
    auto n = static_cast<int64_t>(value);
    return n >= 0 && n < static_cast<int64_t>(EnumNames<E>::names.size());
}

// The member's exact name; a value outside the enumeration is an argument-out-of-range error
// naming `paramName`.
template <class E>
std::string_view NameOf(E value, const char* paramName = "value") {
    if (!IsMember(value)) {
        throw engine::ArgumentOutOfRangeError(
            paramName, "no member has the value " + std::to_string(static_cast<int64_t>(value)));
    }
    return EnumNames<E>::names[static_cast<size_t>(value)];
}

// The member with exactly this name (case-sensitive), or none.
template <class E>
std::optional<E> ParseExactName(std::string_view text) {
    const auto& names = EnumNames<E>::names;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) return static_cast<E>(i);
    }
    return std::nullopt;
}

// The member with this name, or whose value this whole decimal text is; none otherwise.
template <class E>
std::optional<E> ParseNameOrNumber(std::string_view text) {
    if (auto byName = ParseExactName<E>(text)) return byName;
    int64_t number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (number < 0 || number >= static_cast<int64_t>(EnumNames<E>::names.size())) {
        return std::nullopt;
    }
    return static_cast<E>(number);
}

}  // namespace pellimo
