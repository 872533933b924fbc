// JsonFields: typed reading of one JSON object of a content file. Each read names the field it
// takes; a missing field keeps the value the caller set beforehand (the asset's default) unless
// the field is required; a value of the wrong kind or range is recorded as a ContentError with
// the file, the field path and the value, and leaves the default in place. Finish() records
// every field name that was never read: a misspelt name must not silently take its default.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/Math.h"
#include "game/content/ContentError.h"

namespace pellimo {

// The value as written, shortened for a message line.
std::string ShortJson(const nlohmann::json& value);

class JsonFields {
  public:
    // `node` must outlive the reader. A node that is not an object is recorded as an error, and
    // every read then finds nothing.
    JsonFields(const nlohmann::json& node, std::string file, std::string path,
               ContentErrors& errors);

    bool IsObject() const { return object_ != nullptr; }
    bool Has(const char* name) const;

    enum class Need { OPTIONAL, REQUIRED };

    // Whole number in the int32 range (no fraction, no text).
    void Int(const char* name, int32_t& out, Need need = Need::OPTIONAL);
    // Finite number.
    void Float(const char* name, float& out, Need need = Need::OPTIONAL);
    void Bool(const char* name, bool& out, Need need = Need::OPTIONAL);
    // Text; with `nullable`, JSON null reads as empty text.
    void Text(const char* name, std::string& out, Need need = Need::OPTIONAL,
              bool nullable = false);
    // [x, y, z] of finite numbers.
    void Vector3(const char* name, engine::Vector3& out, Need need = Need::OPTIONAL);
    // The raw value under `name`, or null when absent (required: an error).
    const nlohmann::json* Value(const char* name, Need need = Need::OPTIONAL) {
        return Find(name, need);
    }
    // The array under `name`, or null when absent (required: an error) or not an array (an error).
    const nlohmann::json* Array(const char* name, Need need = Need::OPTIONAL);

    // Records the fields never asked for.
    void Finish();

    // "path.name", or "name" at the top.
    std::string PathOf(const std::string& name) const;
    const std::string& File() const { return file_; }
    ContentErrors& Errors() { return errors_; }
    void Fail(const std::string& field, const nlohmann::json* value, const std::string& message);

  private:
    const nlohmann::json* Find(const char* name, Need need);

    const nlohmann::json* object_ = nullptr;
    std::string file_;
    std::string path_;
    ContentErrors& errors_;
    std::set<std::string> read_;
};

// Element readers for arrays, recording errors the same way. Each returns false on a fault.
bool ReadInt(const nlohmann::json& v, JsonFields& where, const std::string& field, int32_t& out);
bool ReadFloat(const nlohmann::json& v, JsonFields& where, const std::string& field, float& out);
bool ReadVector3(const nlohmann::json& v, JsonFields& where, const std::string& field,
                 engine::Vector3& out);

}  // namespace pellimo
