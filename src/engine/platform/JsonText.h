// Guards for JSON read from files the player or a designer can damage: a nesting depth check done
// on the text before parsing (the parser accepts any depth, but printing, comparing or copying a
// value recurses once per level, so 100,000 nested brackets overflow the stack), and a short,
// depth-limited excerpt of a value for messages.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

// Deeper than any file the game writes or ships (saves nest 1 level, content about 6).
inline constexpr int MAX_JSON_DEPTH = 64;

// Whether arrays and objects in `text` nest deeper than `maxDepth` (brackets inside strings do
// not count). Reads the text once, keeps no stack.
bool IsJsonNestedDeeperThan(std::string_view text, int maxDepth = MAX_JSON_DEPTH);

// The reason to give for text that nests too deep, e.g. "nests arrays or objects deeper than 64
// levels".
std::string TooDeepReason(int maxDepth = MAX_JSON_DEPTH);

// `value` as compact JSON, at most about `maxChars` characters ("..." marks a cut) and at most
// `maxDepth` levels deep (deeper containers show as [...] or {...}); never recurses deeper than
// `maxDepth`, whatever the value.
std::string JsonExcerpt(const nlohmann::json& value, size_t maxChars = 60, int maxDepth = 4);

}  // namespace engine
