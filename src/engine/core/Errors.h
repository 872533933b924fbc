// The engine's error types: the failures game code reports and catches by kind.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// An argument outside the values a call accepts. `ParamName()` names the parameter.
class ArgumentOutOfRangeError : public std::out_of_range {
public:
    ArgumentOutOfRangeError(std::string paramName, const std::string& message)
        : std::out_of_range(message + " (Parameter '" + paramName + "')"),
          paramName_(std::move(paramName)), message_(message) {}
    const std::string& ParamName() const { return paramName_; }
    const std::string& Message() const { return message_; }

private:
    std::string paramName_;
    std::string message_;
};

// A call made in a state that does not allow it.
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A lookup of a key that is not present.
class KeyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Text that does not have the expected format.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An operation that this build does not provide.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace engine
