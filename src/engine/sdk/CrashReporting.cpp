// CrashReporting: the async-signal-safe report writer, its signal and terminate handlers, and
// the dependency check.
#include "engine/sdk/CrashReporting.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <typeinfo>

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/sdk/JsonLines.h"
#include "engine/sdk/SdkDispatcher.h"

namespace engine::sdk {
namespace {

// Writes one crash report per process, from a fatal signal or from std::terminate, to a file in
// the data folder or to standard error. Install sets both handlers, which meet in WriteReport and
// then let the process die by its signal. What a handler needs, the folder and the user id, is
// kept ready in fixed global buffers published through atomics, because a signal handler may
// neither take a lock nor allocate. The ordinary calls log through a mutex-guarded call log that
// exists only after SetDataFolder.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};
constexpr size_t kPathMax = 4096;
constexpr size_t kUserIdMax = 128;

std::atomic<bool> g_installed{false};
// Set by whichever handler comes first. An uncaught exception reports in OnTerminate and then
// aborts, and the SIGABRT handler sees this flag and writes no second report.
std::atomic<bool> g_reported{false};
char g_folder[kPathMax];  // "" until the data folder is known
std::atomic<bool> g_folderSet{false};
// Two buffers: a setter fills the one not in use, then publishes its index (-1: not set).
char g_userIds[2][kUserIdMax];
// Handlers read this index without the mutex; g_setterMutex only keeps setters and UserId apart.
std::atomic<int> g_userIdIndex{-1};
std::mutex g_setterMutex;
std::terminate_handler g_previousTerminate = nullptr;

// Guards g_calls, which SetDataFolder replaces while a dependency-check thread may be recording.
std::mutex g_logMutex;
std::unique_ptr<SdkCallLog> g_calls;
const DependencyStatus* g_forcedStatus = nullptr;

void Record(std::string_view call, std::string_view members = {}) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_calls) g_calls->Record(call, members);
}

// --- async-signal-safe formatting ------------------------------------------------------------

struct Text {
    // Not null-terminated by the Add methods, which stop silently when it is full. Code that needs
    // a C string writes the terminator itself.
    char data[1024];
    size_t size = 0;
    void Add(const char* s) {
        while (*s && size < sizeof data) data[size++] = *s++;
    }
    void Add(const char* s, size_t n) {
        for (size_t i = 0; i < n && size < sizeof data; ++i) data[size++] = s[i];
    }
    void AddNumber(long long v, int minDigits = 1) {
        char digits[24];
        int n = 0;
        const bool negative = v < 0;
        // Negated in unsigned arithmetic, because the smallest long long has no positive
        // counterpart and negating it directly would overflow.
        unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        // Runs at least once so that 0 gives a digit. Digits come out lowest first and are added
        // in reverse below.
        do {
            digits[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u && n < 24);
        while (n < minDigits && n < 24) digits[n++] = '0';
        if (negative) Add("-");
        while (n) Add(&digits[--n], 1);
    }
    void AddHex(uintptr_t v) {
        Add("0x");
        char digits[20];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[v & 15];
            v >>= 4;
        } while (v && n < 20);
        while (n) Add(&digits[--n], 1);
    }
};

void WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        // A signal may interrupt the write before any byte is out; that is retried, while any
        // other failure drops the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// Days since 1970-01-01 to a civil date (Howard Hinnant's algorithm): no library call.
void AddUtcTime(Text& t, long long unix) {
    long long days = unix / 86400;
    long long secs = unix % 86400;
    // Division truncates toward zero, so times before 1970 are moved to the day below: -1 gives
    // day -1 and second 86399, that is 1969-12-31T23:59:59Z.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    // Moves day 0 to 0000-03-01. With years starting in March the leap day falls last, so month
    // lengths follow one formula. Time 0 gives 719468, hence era 4, day 135080 of the era, year
    // 369 of the era and day 306 of that year: month index 10, day 1, which is January 1.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year before, so the example's 1969 becomes
    // 1970.
    if (m <= 2) ++y;
    t.AddNumber(y, 4);
    t.Add("-");
    t.AddNumber(m, 2);
    t.Add("-");
    t.AddNumber(d, 2);
    t.Add("T");
    t.AddNumber(secs / 3600, 2);
    t.Add(":");
    t.AddNumber(secs / 60 % 60, 2);
    t.Add(":");
    t.AddNumber(secs % 60, 2);
    t.Add("Z");
}

// The report; `path` receives the file written ("" when it went to standard error only).
void WriteReport(const char* cause, char* pathOut, size_t pathOutSize) {
    if (pathOut && pathOutSize) pathOut[0] = '\0';
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long unix = static_cast<long long>(now.tv_sec);
    const long long pid = static_cast<long long>(::getpid());
    int fd = -1;
    Text path;
    if (g_folderSet.load()) {
        path.Add(g_folder);
        path.Add("/crash-");
        path.AddNumber(unix);
        path.Add("-");
        path.AddNumber(pid);
        path.Add(".txt");
        // A full buffer may hold a cut path, so no file is opened then and the report goes to
        // standard error.
        if (path.size < sizeof path.data) {
            path.data[path.size] = '\0';
            ::mkdir(g_folder, 0700);
            // O_EXCL refuses a name that already exists, so a second report from the same process
            // in the same second does not overwrite the first; it goes to standard error.
            fd = ::open(path.data, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        }
    }
    Text head;
    head.Add("Pellimo crash report\ncause: ");
    head.Add(cause);
    head.Add("\nuser id: ");
    const int index = g_userIdIndex.load();
    head.Add(index >= 0 ? g_userIds[index] : "(not set)");
    head.Add("\ntime: ");
    AddUtcTime(head, unix);
    head.Add(" (");
    head.AddNumber(unix);
    head.Add(" Unix seconds)\npid: ");
    head.AddNumber(pid);
    head.Add("\nbacktrace:\n");
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    const int out = fd >= 0 ? fd : 2;
    // The head goes out before the symbols, so cause, user and time are already written if walking
    // the frames fails.
    WriteAll(out, head.data, head.size);
    ::backtrace_symbols_fd(frames, count, out);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
        Text note;
        note.Add("pellimo: ");
        note.Add(cause);
        note.Add("; crash report written to ");
        note.Add(path.data);
        note.Add("\n");
        WriteAll(2, note.data, note.size);
        // The caller's buffer gets the path only when it fits with its terminator; otherwise it
        // stays empty.
        if (pathOut && pathOutSize > path.size) {
            std::memcpy(pathOut, path.data, path.size);
            pathOut[path.size] = '\0';
        }
    }
}

const char* SignalCause(int sig) {
    switch (sig) {
    case SIGSEGV: return "fatal signal SIGSEGV (segmentation fault)";
    case SIGBUS: return "fatal signal SIGBUS (bus error)";
    case SIGFPE: return "fatal signal SIGFPE (arithmetic error)";
    case SIGILL: return "fatal signal SIGILL (illegal instruction)";
    case SIGABRT: return "fatal signal SIGABRT (abort)";
    case SIGTRAP: return "fatal signal SIGTRAP (trap)";
    default: return "fatal signal";
    }
}

void OnFatalSignal(int sig, siginfo_t* info, void* /*context*/) {
    // The exchange lets a single thread write. A different fatal signal raised during the report
    // also finds the flag set and goes straight to the default action.
    if (!g_reported.exchange(true)) {
        Text cause;
        cause.Add(SignalCause(sig));
        if (info && info->si_code <= 0) {  // sent by a process (kill, raise), not a fault
            cause.Add(" sent by process ");
            cause.AddNumber(static_cast<long long>(info->si_pid));
        } else if (info && (sig == SIGSEGV || sig == SIGBUS)) {
            cause.Add(" at address ");
            cause.AddHex(reinterpret_cast<uintptr_t>(info->si_addr));
        }
        // The index is held to the last byte, so a full buffer loses one character and not its
        // terminator.
        cause.data[cause.size < sizeof cause.data ? cause.size : sizeof cause.data - 1] = '\0';
        WriteReport(cause.data, nullptr, 0);
    }
    // The default action, so the exit status shows the signal (SA_RESETHAND restored it).
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void OnTerminate() {
    if (!g_reported.exchange(true)) {
        std::string cause = "uncaught exception";
        if (const std::exception_ptr current = std::current_exception()) {
            try {
                // Rethrowing is how the type and message are recovered from an exception_ptr; both
                // catches keep the exception from leaving the handler.
                std::rethrow_exception(current);
            } catch (const std::exception& e) {
                int status = 0;
                char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
                cause += std::string(" ") + (status == 0 && name ? name : typeid(e).name()) + ": " + e.what();
                // The demangled name is allocated with malloc and belongs to the caller; freeing
                // null after a failed demangling does nothing.
                std::free(name);
            } catch (...) {
                cause += " of a type that is not std::exception";
            }
        } else {
            cause = "std::terminate called without an exception";
        }
        WriteReport(cause.c_str(), nullptr, 0);
    }
    std::abort();  // SIGABRT: the handler sees the report written and takes the default action
}

}  // namespace

void CrashReporting::Install() {
    if (g_installed.exchange(true)) return;
    // backtrace() loads its unwinder on first use: do it now, not inside a signal handler.
    void* warm[4];
    ::backtrace(warm, 4);
    // A stack overflow leaves no room to run a handler on the normal stack. The buffer is static
    // because it must remain valid after Install returns.
    static char altStack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    ::sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_sigaction = &OnFatalSignal;
    // SA_SIGINFO supplies the sender or fault address, SA_ONSTACK selects the alternate stack, and
    // SA_RESETHAND restores the default action on entry.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (const int sig : kFatalSignals) ::sigaction(sig, &sa, nullptr);
    g_previousTerminate = std::set_terminate(&OnTerminate);
}

bool CrashReporting::Installed() { return g_installed.load(); }

void CrashReporting::SetDataFolder(const std::filesystem::path& dataFolder) {
    const std::string folder = (dataFolder / "crash-reports").string();
    // The 64 spare bytes are for "/crash-", the two numbers, ".txt" and the terminator.
    if (folder.size() + 64 >= kPathMax) return;  // no room for the file name: stderr only
    // Lowered during the copy so a crash in the middle of it writes to standard error and not to a
    // half-written folder name.
    g_folderSet.store(false);
    std::memcpy(g_folder, folder.c_str(), folder.size() + 1);
    g_folderSet.store(true);
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_calls = std::make_unique<SdkCallLog>(dataFolder, "crash_reporting");
}

std::filesystem::path CrashReporting::ReportFolder() {
    return g_folderSet.load() ? std::filesystem::path(g_folder) : std::filesystem::path();
}

void CrashReporting::SetUserId(std::string_view userId) {
    {
        std::lock_guard<std::mutex> lock(g_setterMutex);
        // The first id goes to buffer 0, and later ones alternate between 1 and 0, so the
        // published text is not touched while its replacement is written.
        const int next = g_userIdIndex.load() == 0 ? 1 : 0;
        // Reports keep at most 127 bytes of the id, while the call log below receives it whole.
        const size_t n = std::min(userId.size(), kUserIdMax - 1);
        std::memcpy(g_userIds[next], userId.data(), n);
        g_userIds[next][n] = '\0';
        g_userIdIndex.store(next);
    }
    Record("set_user_id", ",\"user_id\":" + JsonString(userId));
}

std::string CrashReporting::UserId() {
    std::lock_guard<std::mutex> lock(g_setterMutex);
    const int index = g_userIdIndex.load();
    return index >= 0 ? std::string(g_userIds[index]) : std::string();
}

void CrashReporting::ForceDependencyStatusForTests(const DependencyStatus* forced) { g_forcedStatus = forced; }

void CrashReporting::CheckAndFixDependenciesAsync(SdkDispatcher& dispatcher, Continuation continuation) {
    Record("check_and_fix_dependencies");
    // The pointer and the folder are read on the calling thread and captured. The forced status
    // itself is read later on the worker, so it must outlive the check.
    const DependencyStatus* forced = g_forcedStatus;
    const std::filesystem::path folder = ReportFolder();
    dispatcher.Adopt(std::thread([forced, folder, continuation = std::move(continuation)] {
        // Starts as unavailable, so an unknown folder or any failed step below leaves that result.
        DependencyStatus status = DependencyStatus::UNAVAILABLE_OTHER;
        if (forced) {
            status = *forced;
        } else if (!folder.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            if (!ec) std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
            // Creating the folder and setting its permissions may succeed without write access, so
            // that is asked separately.
            if (!ec && ::access(folder.c_str(), W_OK) == 0) status = DependencyStatus::AVAILABLE;
        }
        Record("dependency_status", status == DependencyStatus::AVAILABLE ? ",\"status\":\"available\""
                                                                          : ",\"status\":\"unavailable\"");
        // Runs on the worker thread, after the status is recorded; a continuation that touches
        // game state has to pass it to the right thread itself.
        if (continuation) continuation(status);
    }));
}

void CrashReporting::GetDefaultInstance() { Record("get_default_instance"); }

std::string CrashReporting::WriteReportForTests(const char* cause) {
    char path[kPathMax];
    // Goes round g_reported, so tests can write several reports without using up the one kept for
    // a real crash. The result is empty when no file was created.
    WriteReport(cause, path, sizeof path);
    return path;
}

}  // namespace engine::sdk
