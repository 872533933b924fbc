// Crash reporting's stand-in. Install() is the first thing main does: fatal signals (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, on an alternate stack, so a stack overflow is
// reported too) and uncaught exceptions write one report,
//     <data>/crash-reports/crash-<unix>-<pid>.txt   (mode 0600)
// with the cause, the user id (or "(not set)"), the time and a backtrace (glibc backtrace; the
// program is linked with its symbols exported, so our functions are named). The signal path is
// async-signal-safe: it only formats into fixed buffers and calls open/write/close. After one
// report the default action runs, so the exit status still shows the signal. Before the data
// folder is known a report goes to standard error only.
//
// The dependency check runs on a worker thread that the dispatcher joins before the next frame;
// its continuation runs on that thread and may only touch thread-safe calls (SetUserId of this
// class and of the event log). Calls are recorded in sdk/crash_reporting.jsonl.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine::sdk {

class SdkDispatcher;

enum class DependencyStatus { AVAILABLE, UNAVAILABLE_MISSING, UNAVAILABLE_OTHER };

class CrashReporting {
  public:
    static void Install();
    static bool Installed();
    // Reports go to `<dataFolder>/crash-reports` from now on.
    static void SetDataFolder(const std::filesystem::path& dataFolder);
    static std::filesystem::path ReportFolder();
    // Safe from any thread; longer ids are cut at 127 bytes.
    static void SetUserId(std::string_view userId);
    static std::string UserId();  // empty when not set

    // The check makes the report folder (0700); it is available when the folder can be written.
    // `forced` replaces the check's result (tests; none: the real check).
    using Continuation = std::function<void(DependencyStatus)>;
    static void CheckAndFixDependenciesAsync(SdkDispatcher& dispatcher, Continuation continuation);
    static void ForceDependencyStatusForTests(const DependencyStatus* forced);
    // The platform's default application instance (recorded; nothing else to hold here).
    static void GetDefaultInstance();

    // Writes a report now, as a fatal signal would (tests of the report's text).
    static std::string WriteReportForTests(const char* cause);
};

}  // namespace engine::sdk
