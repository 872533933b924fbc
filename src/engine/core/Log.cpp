// Levelled logging: one sink, per-level counters.
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

// Keeps one process-wide log state, created on first use, that Log's static calls read and change.
// Write counts a message, then hands it to the sink if one is set, or else prints it to standard
// error. LogCapture works by putting its own sink in place for its lifetime.
struct LogState {
    LogLevel minimum = LogLevel::INFO;
    int errors = 0;
    int warnings = 0;
    Log::Sink sink;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::DEBUG: return "debug";
        case LogLevel::INFO: return "info";
        case LogLevel::WARNING: return "warning";
        case LogLevel::ERROR: return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Counted before the sink and the level test, so captured and dropped messages still show in
    // the totals.
    if (level == LogLevel::ERROR) ++state.errors;
    if (level == LogLevel::WARNING) ++state.warnings;
    // A sink gets messages of every level; the minimum applies only to standard error.
    if (state.sink) {
        state.sink(level, message);
        return;
    }
    if (level < state.minimum) return;
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }
LogLevel Log::MinimumLevel() { return State().minimum; }
int Log::ErrorCount() { return State().errors; }
int Log::WarningCount() { return State().warnings; }

void Log::ResetCounts() {
    State().errors = 0;
    State().warnings = 0;
}

void Log::SetSink(Sink sink) { State().sink = std::move(sink); }
Log::Sink Log::CurrentSink() { return State().sink; }

// The old sink is saved before the new one replaces it. Nested captures must end in reverse order,
// or a sink pointing to an ended capture is put back.
LogCapture::LogCapture() : previous_(State().sink) {
    Log::SetSink([this](LogLevel level, std::string_view text) {
        entries_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::SetSink(previous_); }

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const Entry& e : entries_) n += e.level == level ? 1 : 0;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const Entry& e : entries_) {
        if (e.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
