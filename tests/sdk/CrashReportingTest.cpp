// Crash reports: a null write, an abort and an uncaught exception each leave one report with
// the cause, the user id, the time and a backtrace naming our functions, and the process still
// ends by its signal.
#include <csignal>
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/sdk/CrashReporting.h"
#include "engine/sdk/SdkDispatcher.h"
#include "platform/TempFolder.h"

// Outside any namespace and not static: the exported names a backtrace shows.
// The sanitizer build would stop at the store itself: the fault must reach the handler.
__attribute__((no_sanitize_undefined)) void PellimoCrashByNullWrite() {
    volatile int* volatile target = nullptr;
    *target = 1;
}
void PellimoCrashByAbort() { std::abort(); }
// Runs out of stack: only a handler on its own stack can still write the report.
// (the limit is far past any stack: the recursion ends in the fault.)
[[gnu::noinline]] int PellimoCrashByStackOverflow(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth > (1 << 30)) return frame[0];
    return PellimoCrashByStackOverflow(depth + 1) + frame[0];
}
void PellimoCrashByRecursion() { (void)PellimoCrashByStackOverflow(0); }
void PellimoCrashByUncaughtException() { throw std::runtime_error("the ladle fell through the floor"); }
// The frame every crash passes through (the call is not the last thing it does, so its return
// address lies inside it and the backtrace names it). noexcept: an exception reaching it is
// uncaught, as one escaping the game's main loop is (the test framework would catch it).
[[gnu::noinline]] void PellimoCrashTestBody(void (*how)()) noexcept {
    how();
    asm volatile("" ::: "memory");
}

namespace engine::sdk {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Reports(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder / "crash-reports", ec)) out.push_back(e.path());
    return out;
}

void Crash(const fs::path& data, void (*how)()) {
    CrashReporting::Install();
    CrashReporting::SetDataFolder(data);
    CrashReporting::SetUserId("0d7c4a55-1111-4222-8333-944445555666");
    PellimoCrashTestBody(how);
}

struct DeathCase {
    const char* name;
    void (*how)();
    int signal;
    const char* cause;
    const char* function;
    bool bottomShown = true;  // the 64 frames of the backtrace reach down to the test's body
};

void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

class CrashDeath : public ::testing::TestWithParam<DeathCase> {};

TEST_P(CrashDeath, OneReportWithCauseUserIdTimeAndBacktraceThenTheSignal) {
    const DeathCase& c = GetParam();
    testing_support::TempFolder temp;
    EXPECT_EXIT(Crash(temp.Path(), c.how), ::testing::KilledBySignal(c.signal), "crash report written to");
    const auto reports = Reports(temp.Path());
    ASSERT_EQ(reports.size(), 1u);
    const std::string name = reports[0].filename().string();
    EXPECT_TRUE(name.starts_with("crash-") && name.ends_with(".txt")) << name;
    struct stat st {};
    ASSERT_EQ(::stat(reports[0].c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = testing_support::ReadFile(reports[0]);
    EXPECT_NE(text.find(std::string("cause: ") + c.cause), std::string::npos) << text;
    EXPECT_NE(text.find("user id: 0d7c4a55-1111-4222-8333-944445555666\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\ntime: 20"), std::string::npos) << text;
    EXPECT_NE(text.find("backtrace:\n"), std::string::npos) << text;
    EXPECT_NE(text.find(c.function), std::string::npos) << text;
    if (c.bottomShown) {
        EXPECT_NE(text.find("PellimoCrashTestBody"), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Causes, CrashDeath,
    ::testing::Values(
        DeathCase{"NullWrite", PellimoCrashByNullWrite, SIGSEGV, "fatal signal SIGSEGV (segmentation fault) at address 0x0",
                  "PellimoCrashByNullWrite"},
        DeathCase{"StackOverflow", PellimoCrashByRecursion, SIGSEGV, "fatal signal SIGSEGV (segmentation fault) at address",
                  "PellimoCrashByStackOverflow", false},
        DeathCase{"Abort", PellimoCrashByAbort, SIGABRT, "fatal signal SIGABRT (abort)", "abort"},
        DeathCase{"UncaughtException", PellimoCrashByUncaughtException, SIGABRT,
                  "uncaught exception std::runtime_error: the ladle fell through the floor",
                  "PellimoCrashByUncaughtException"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrashReport, WithoutAUserIdItSaysNotSet) {
    testing_support::TempFolder temp;
    EXPECT_EXIT(
        {
            CrashReporting::Install();
            CrashReporting::SetDataFolder(temp.Path());
            PellimoCrashByAbort();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    const auto reports = Reports(temp.Path());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(testing_support::ReadFile(reports[0]).find("user id: (not set)\n"), std::string::npos);
}

TEST(CrashDependencies, TheCheckRunsOnAWorkerJoinedBeforeTheNextFrame) {
    testing_support::TempFolder temp;
    CrashReporting::SetDataFolder(temp.Path());
    SdkDispatcher dispatcher;
    std::atomic<int> calls{0};
    std::thread::id worker;
    DependencyStatus seen = DependencyStatus::UNAVAILABLE_OTHER;
    CrashReporting::CheckAndFixDependenciesAsync(dispatcher, [&](DependencyStatus s) {
        worker = std::this_thread::get_id();
        seen = s;
        ++calls;
    });
    dispatcher.Pump();  // joins it
    EXPECT_EQ(calls.load(), 1);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(seen, DependencyStatus::AVAILABLE);
    struct stat st {};
    ASSERT_EQ(::stat((temp.Path() / "crash-reports").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace engine::sdk
