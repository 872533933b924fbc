// SerializableGuid: a GUID kept as its text, as shop item configurations store it. Comparison is
// of the texts (ordinal): two spellings of one GUID are different values.
#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/Guid.h"

namespace pellimo {

struct SerializableGuid {
    // The GUID text; none for an unset identifier.
    std::optional<std::string> Value;

    SerializableGuid() = default;
    explicit SerializableGuid(std::string value) : Value(std::move(value)) {}
    // Value = the GUID's standard lowercase 8-4-4-4-12 text.
    static SerializableGuid FromGuid(const engine::Guid& guid);
    // Parses Value; a FormatError when it is none or malformed.
    engine::Guid ToGuid() const;

    // 0 when the texts are equal, else 1 (an equality test, not an ordering).
    int CompareTo(const SerializableGuid& other) const;
    // Comparison with a value of any kind: 1 for none (an empty any); as above for a
    // SerializableGuid; any other kind is a std::invalid_argument "Must be SerializableGuid".
    int CompareTo(const std::any& other) const;
    bool Equals(const SerializableGuid& other) const { return Value == other.Value; }
    // The text's hash; 0 for none.
    size_t GetHashCode() const;
    // Empty for none; otherwise Value parsed and written in the standard form (a FormatError
    // when malformed).
    std::string ToString() const;

    friend bool operator==(const SerializableGuid& a, const SerializableGuid& b) {
        return a.Equals(b);
    }
};

}  // namespace pellimo

template <>
struct std::hash<pellimo::SerializableGuid> {
    size_t operator()(const pellimo::SerializableGuid& g) const noexcept { return g.GetHashCode(); }
};
