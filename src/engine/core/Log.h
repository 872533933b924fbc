// Levelled logging to standard error, with counters a headless run reads for its exit code.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { DEBUG = 0, INFO = 1, WARNING = 2, ERROR = 3 };

class Log {
public:
    static void Debug(std::string_view message) { Write(LogLevel::DEBUG, message); }
    static void Info(std::string_view message) { Write(LogLevel::INFO, message); }
    static void Warning(std::string_view message) { Write(LogLevel::WARNING, message); }
    static void Error(std::string_view message) { Write(LogLevel::ERROR, message); }
    static void Write(LogLevel level, std::string_view message);

    // Messages below this level are dropped (not printed, still counted). Default INFO.
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();

    // Counts since start-up or the last ResetCounts(); warnings never fail a run, errors do.
    static int ErrorCount();
    static int WarningCount();
    static void ResetCounts();

    // Replaces the standard-error sink (tests capture messages); an empty function restores it.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetSink(Sink sink);
    // The sink set now (empty: lines go to standard error).
    static Sink CurrentSink();
};

// Captures every message while alive and restores the previous sink after; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Entry {
        LogLevel level;
        std::string text;
    };
    const std::vector<Entry>& Entries() const { return entries_; }
    int Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;

private:
    std::vector<Entry> entries_;
    Log::Sink previous_;
};

}  // namespace engine
