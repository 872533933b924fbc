// Guid: random identifiers from getrandom() and their text forms.
#include "engine/platform/Guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Errors.h"

namespace engine {
namespace {

// Makes version 4 GUIDs from kernel random bytes and converts them to and from hexadecimal text.
// Both parsing entry points share one path: Parse calls TryParse, which trims the text, picks a
// form by length and brackets, and leaves the digits to ParseDigits. Bad text travels up as an
// empty optional, and Parse alone turns it into an exception. Nothing is shared between calls.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// All-blank text gives an empty view, which ParseDigits then refuses by its length.
std::string_view Trim(std::string_view text) {
    const char* space = " \t\r\n\f\v";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// 32 hex digits, with hyphens after digits 8, 12, 16 and 20 when `hyphens`.
std::optional<Guid> ParseDigits(std::string_view text, bool hyphens) {
    if (text.size() != (hyphens ? 36u : 32u)) return std::nullopt;
    Guid guid;
    size_t digit = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // These are text positions, not digit counts: each earlier hyphen shifts the next by one,
        // so digits 8, 12, 16 and 20 give 8, 13, 18 and 23.
        if (hyphens && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        int v = HexValue(text[i]);
        if (v < 0) return std::nullopt;
        // Two digits fill one byte, high half first: "4f" makes 0x04, then 0x4f. This relies on
        // the bytes starting at zero.
        guid.bytes[digit / 2] = static_cast<uint8_t>((guid.bytes[digit / 2] << 4) | v);
        ++digit;
    }
    return guid;
}

}  // namespace

Guid Guid::NewGuid() {
    Guid guid;
    size_t filled = 0;
    while (filled < guid.bytes.size()) {
        // getrandom() may return fewer bytes than asked, so each round asks for the rest after
        // those already filled.
        ssize_t n = ::getrandom(guid.bytes.data() + filled, guid.bytes.size() - filled, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw InvalidOperationError(std::string("no system entropy for a GUID: ") +
                                        std::strerror(errno));
        }
        filled += static_cast<size_t>(n);
    }
    guid.bytes[6] = static_cast<uint8_t>((guid.bytes[6] & 0x0f) | 0x40);  // version 4: random
    guid.bytes[8] = static_cast<uint8_t>((guid.bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    return guid;
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    text = Trim(text);
    // 36 characters plus two brackets. A mismatched pair such as "{...)" falls through to the last
    // line and fails there on its length.
    if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') ||
                              (text.front() == '(' && text.back() == ')'))) {
        return ParseDigits(text.substr(1, 36), true);
    }
    if (text.size() == 36) return ParseDigits(text, true);
    return ParseDigits(text, false);
}

Guid Guid::Parse(std::string_view text) {
    std::optional<Guid> guid = TryParse(text);
    if (!guid) throw FormatError("'" + std::string(text) + "' is not a GUID");
    return *guid;
}

std::string Guid::ToString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Byte indexes, two digits each: a hyphen before bytes 4, 6, 8 and 10 follows digits 8,
        // 12, 16 and 20.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0f];
    }
    return text;
}

}  // namespace engine
