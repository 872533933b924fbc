/*
 * Formats a count with a leading plus; the longest int32 fills 12 of the buffer's 16 characters.
 */
#include "ui/PellimoCounter.h"

#include <charconv>

#include "engine/gui/Text.h"

namespace pellimo {

void PellimoCounter::SetValue(int32_t value) {
    char buffer[16] = "+";
    const auto end = std::to_chars(buffer + 1, buffer + sizeof buffer, value).ptr;
    text->SetText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

}  // namespace pellimo
