// SerializableGuid: text-backed GUID values, compared by their text.
#include "storage/SerializableGuid.h"

#include <stdexcept>

#include "engine/core/Errors.h"

namespace pellimo {

SerializableGuid SerializableGuid::FromGuid(const engine::Guid& guid) {
    return SerializableGuid(guid.ToString());
}

engine::Guid SerializableGuid::ToGuid() const {
    if (!Value) throw engine::FormatError("the SerializableGuid holds no GUID text");
    return engine::Guid::Parse(*Value);
}

int SerializableGuid::CompareTo(const SerializableGuid& other) const {
    // Two unset values compare as equal (0); an unset one against any text gives 1.
    return Value == other.Value ? 0 : 1;
}

int SerializableGuid::CompareTo(const std::any& other) const {
    if (!other.has_value()) return 1;
    // The pointer form of any_cast yields null on another type instead of throwing bad_any_cast,
    // so control reaches the throw below.
    if (const auto* guid = std::any_cast<SerializableGuid>(&other)) return CompareTo(*guid);
    throw std::invalid_argument("Must be SerializableGuid");
}

size_t SerializableGuid::GetHashCode() const {
    // Hashes the text as spelled, in step with operator==, so equal values share a hash.
    return Value ? std::hash<std::string>{}(*Value) : 0;
}

std::string SerializableGuid::ToString() const {
    // Reparsing means two values that compare unequal, differing only in letter case, can print
    // alike.
    return Value ? engine::Guid::Parse(*Value).ToString() : std::string();
}

}  // namespace pellimo
