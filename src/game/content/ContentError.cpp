// Formatting of content faults.
#include "game/content/ContentError.h"

namespace pellimo {
namespace {

// Renders faults as text: ToLine makes one line per fault, and JoinLines stacks them into the
// exception's what(), with a fallback for an empty list.
std::string JoinLines(const ContentErrors& errors) {
    std::string text;
    for (const ContentError& e : errors) {
        if (!text.empty()) text += '\n';
        text += e.ToLine();
    }
    return text.empty() ? "content has faults" : text;
}

}  // namespace

std::string ContentError::ToLine() const {
    std::string line = file;
    if (!field.empty()) {
        line += ": " + field;
        if (!value.empty()) line += " = " + value;
    } else if (!value.empty()) {
        line += ": " + value;
    }
    line += ": " + message;
    return line;
}

// The base is initialised first, so JoinLines reads the list before it is moved into errors_.
ContentLoadError::ContentLoadError(ContentErrors errors)
    : std::runtime_error(JoinLines(errors)), errors_(std::move(errors)) {}

}  // namespace pellimo
