// Guid: a random 128-bit identifier from the system's entropy (never the game's seeded random
// source, so a seed replays the same with or without a save and no two installs share an id).
// Standard text form: 32 lowercase hexadecimal digits in groups 8-4-4-4-12 joined by hyphens.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Guid {
    std::array<uint8_t, 16> bytes{};

    // A new version-4 random GUID from getrandom().
    static Guid NewGuid();
    // Accepts the standard form, 32 digits without hyphens, or the standard form in braces or
    // parentheses; any letter case; surrounding white space. Throws FormatError otherwise.
    static Guid Parse(std::string_view text);
    static std::optional<Guid> TryParse(std::string_view text);

    // The standard lowercase 8-4-4-4-12 form.
    std::string ToString() const;

    friend bool operator==(const Guid&, const Guid&) = default;
};

}  // namespace engine
