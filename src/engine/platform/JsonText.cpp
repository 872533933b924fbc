// Depth check on JSON text and bounded excerpts of JSON values.
#include "engine/platform/JsonText.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

// Measures bracket nesting in raw JSON text and prints short excerpts of parsed values. The
// excerpt path runs from JsonExcerpt into the recursive Append, which prints leaves and keys
// through Scalar, and JsonExcerpt makes the final cut. Invalid UTF-8 is replaced rather than
// thrown on, so a message can be built from a damaged value.
std::string Scalar(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Appends `value` to `out`; stops adding once `out` is past `limit`.
void Append(const Json& value, std::string& out, size_t limit, int depthLeft) {
    // The limit is soft: a long string still goes in whole, and closing brackets are added past
    // it. JsonExcerpt trims the excess.
    if (out.size() > limit) return;
    if (!value.is_structured()) {
        out += Scalar(value);
        return;
    }
    const bool object = value.is_object();
    if (depthLeft <= 0) {
        out += value.empty() ? (object ? "{}" : "[]") : (object ? "{...}" : "[...]");
        return;
    }
    out += object ? '{' : '[';
    bool first = true;
    for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
        if (!first) out += ',';
        first = false;
        // Wrapping the key as a JSON value gives it quotes and escapes.
        if (object) out += Scalar(Json(it.key())) + ':';
        Append(it.value(), out, limit, depthLeft - 1);
    }
    out += object ? '}' : ']';
}

}  // namespace

bool IsJsonNestedDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[" passes and the third open bracket returns true.
            if (++depth > maxDepth) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

std::string TooDeepReason(int maxDepth) {
    return "nests arrays or objects deeper than " + std::to_string(maxDepth) + " levels";
}

std::string JsonExcerpt(const Json& value, size_t maxChars, int maxDepth) {
    std::string out;
    Append(value, out, maxChars, maxDepth);
    // The dots count towards the limit: 60 keeps 57 characters plus "...".
    if (out.size() > maxChars) out = out.substr(0, maxChars > 3 ? maxChars - 3 : 0) + "...";
    return out;
}

}  // namespace engine
