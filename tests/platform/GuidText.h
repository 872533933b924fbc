// A check of the standard GUID text, written apart from the code under test.
#pragma once

#include <string_view>

namespace testing_support {

// 32 lowercase hexadecimal digits in groups 8-4-4-4-12 joined by hyphens.
inline bool IsStandardGuidText(std::string_view text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace testing_support
