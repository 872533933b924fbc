// What every fuzz target shares: a quiet log that still counts, and the check that turns a broken
// promise of a loader into a crash libFuzzer keeps the input of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

[[noreturn]] inline void Finding(const std::string& what) {
    std::fprintf(stderr, "finding: %s\n", what.c_str());
    std::abort();
}

// Messages are dropped (printing thousands a second would be the whole run); their levels are
// counted for the checks.
class QuietLog {
  public:
    QuietLog() {
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view) {
            if (level == engine::LogLevel::WARNING) ++warnings;
            if (level == engine::LogLevel::ERROR) ++errors;
        });
    }
    ~QuietLog() { engine::Log::SetSink(nullptr); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
    int warnings = 0;
    int errors = 0;
};

inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz

#define FUZZ_REQUIRE(condition, what)                                          \
    do {                                                                       \
        if (!(condition)) ::fuzz::Finding(std::string(#condition) + ": " + (what)); \
    } while (0)
