// Typed field reads. Integers must be written as integers: 3.0 for a count is a fault, since a
// designer who wrote 2.5 meant something the game cannot do.
#include "game/content/JsonFields.h"

#include <cmath>
#include <limits>

#include "engine/platform/JsonText.h"

namespace pellimo {

// Used for the value part of each recorded error, so a large list or object named in a message
// does not flood the line.
std::string ShortJson(const nlohmann::json& value) {
    return engine::JsonExcerpt(value, 60);
}

// On a node that is not an object, object_ stays null. That one error is then the only one for
// this node: later reads, required ones included, return early and Finish() does nothing.
JsonFields::JsonFields(const nlohmann::json& node, std::string file, std::string path,
                       ContentErrors& errors)
    : file_(std::move(file)), path_(std::move(path)), errors_(errors) {
    if (node.is_object()) {
        object_ = &node;
    } else {
        Fail(path_, &node, "expected an object of fields");
    }
}

// Does not mark the name as read, so a field that is only tested with Has() is still reported by
// Finish().
bool JsonFields::Has(const char* name) const {
    return object_ && object_->contains(name);
}

// With path_ "humans[0]", the name "position" gives "humans[0].position".
std::string JsonFields::PathOf(const std::string& name) const {
    return path_.empty() ? name : path_ + "." + name;
}

void JsonFields::Fail(const std::string& field, const nlohmann::json* value,
                      const std::string& message) {
    errors_.push_back({file_, field, value ? ShortJson(*value) : std::string(), message});
}

const nlohmann::json* JsonFields::Find(const char* name, Need need) {
    // Marked before the lookup, so a field that is present with a bad value gets its own error and
    // not a second "no such field" from Finish().
    read_.insert(name);
    if (!object_) return nullptr;
    auto it = object_->find(name);
    if (it == object_->end()) {
        if (need == Need::REQUIRED)
            Fail(PathOf(name), nullptr, "missing (this field has no default)");
        return nullptr;
    }
    // Points into the caller's node, not at a copy. A field written as JSON null is found too, so
    // the typed readers must judge its kind.
    return &*it;
}

bool ReadInt(const nlohmann::json& v, JsonFields& where, const std::string& field, int32_t& out) {
    if (v.is_number_integer()) {
        // The parser stores non-negative integers as unsigned. They are compared in 64 bits before
        // narrowing, so 4294967295 is refused instead of wrapping to -1.
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
                out = static_cast<int32_t>(u);
                return true;
            }
        } else {
            auto s = v.get<int64_t>();
            if (s >= std::numeric_limits<int32_t>::min() &&
                s <= std::numeric_limits<int32_t>::max()) {
                out = static_cast<int32_t>(s);
                return true;
            }
        }
        where.Fail(field, &v, "expected a whole number from -2147483648 to 2147483647");
        return false;
    }
    where.Fail(field, &v, "expected a whole number");
    return false;
}

bool ReadFloat(const nlohmann::json& v, JsonFields& where, const std::string& field, float& out) {
    if (v.is_number()) {
        const double d = v.get<double>();
        // The range is tested as a double, before narrowing: 1e39 is finite as a double but does
        // not fit a float.
        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
            out = static_cast<float>(d);
            return true;
        }
        where.Fail(field, &v, "expected a finite number");
        return false;
    }
    where.Fail(field, &v, "expected a number");
    return false;
}

bool ReadVector3(const nlohmann::json& v, JsonFields& where, const std::string& field,
                 engine::Vector3& out) {
    if (!v.is_array() || v.size() != 3) {
        where.Fail(field, &v, "expected [x, y, z]");
        return false;
    }
    // Filled apart from `out`, so [1, 2, "x"] leaves the caller's default whole instead of half
    // replaced.
    engine::Vector3 result{0.0f};
    for (size_t i = 0; i < 3; ++i) {
        // Names the component in the error, as in "position[2]", and stops at the first bad one.
        if (!ReadFloat(v[i], where, field + "[" + std::to_string(i) + "]",
                       result[static_cast<int>(i)]))
            return false;
    }
    out = result;
    return true;
}

void JsonFields::Int(const char* name, int32_t& out, Need need) {
    if (const nlohmann::json* v = Find(name, need)) ReadInt(*v, *this, PathOf(name), out);
}

void JsonFields::Float(const char* name, float& out, Need need) {
    if (const nlohmann::json* v = Find(name, need)) ReadFloat(*v, *this, PathOf(name), out);
}

void JsonFields::Bool(const char* name, bool& out, Need need) {
    const nlohmann::json* v = Find(name, need);
    if (!v) return;
    if (v->is_boolean()) {
        out = v->get<bool>();
    } else {
        Fail(PathOf(name), v, "expected true or false");
    }
}

void JsonFields::Text(const char* name, std::string& out, Need need, bool nullable) {
    const nlohmann::json* v = Find(name, need);
    if (!v) return;
    if (v->is_string()) {
        out = v->get<std::string>();
    } else if (nullable && v->is_null()) {
        // Null replaces the caller's default with empty text, whereas an absent field keeps that
        // default.
        out.clear();
    } else {
        Fail(PathOf(name), v, nullable ? "expected a text or null" : "expected a text");
    }
}

void JsonFields::Vector3(const char* name, engine::Vector3& out, Need need) {
    if (const nlohmann::json* v = Find(name, need)) ReadVector3(*v, *this, PathOf(name), out);
}

// Null covers both absent and not a list, the latter already recorded. An empty list comes back
// non-null, so callers can tell it from an absent one.
const nlohmann::json* JsonFields::Array(const char* name, Need need) {
    const nlohmann::json* v = Find(name, need);
    if (!v) return nullptr;
    if (!v->is_array()) {
        Fail(PathOf(name), v, "expected a list");
        return nullptr;
    }
    return v;
}

// Must run after the last read: a field read later would already have been reported as unknown.
void JsonFields::Finish() {
    if (!object_) return;
    for (auto it = object_->begin(); it != object_->end(); ++it) {
        if (!read_.count(it.key())) Fail(PathOf(it.key()), &it.value(), "no such field");
    }
}

}  // namespace pellimo
