// ContentError: one fault found in the game's content, naming the file, the field path inside it
// (e.g. "waves[2]" or "humans[0].position") and the offending value.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace pellimo {

struct ContentError {
    std::string file;     // as found under the content folder, e.g. "content/levels/Level01.json"
    std::string field;    // field path; empty for faults of the whole file
    std::string value;    // the value as written (JSON text, shortened); empty when there is none
    std::string message;  // what is wrong, in words

    // One line: "FILE: FIELD = VALUE: MESSAGE" (parts that are empty left out).
    std::string ToLine() const;
};

using ContentErrors = std::vector<ContentError>;

// Thrown by the loaders when content has faults; carries every fault found.
class ContentLoadError : public std::runtime_error {
  public:
    explicit ContentLoadError(ContentErrors errors);
    const ContentErrors& Errors() const { return errors_; }

  private:
    ContentErrors errors_;
};

}  // namespace pellimo
