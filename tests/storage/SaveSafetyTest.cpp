// Saves that must survive what the machine does to them: a write that fails and a later change,
// a repair whose write-back fails, a file that cannot be read for a passing reason, numbers out
// of range, a special file in place of a save, and folders shared with other files.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "storage/ProgressFixture.h"

namespace {

using namespace pellimo;
using testing_support::ProgressFolder;
using testing_support::WriteFile;

// A folder where the writer's temporary file goes makes exactly that one write fail.
void BlockWrite(const ProgressFolder& f, const std::string& name) {
    std::filesystem::create_directory(engine::TempPathFor(f.File(name)));
}
void UnblockWrite(const ProgressFolder& f, const std::string& name) {
    std::filesystem::remove(engine::TempPathFor(f.File(name)));
}

// A purchase whose file write failed is written again by the next change of any value: the
// coins paid for it were saved, so must the item be.
TEST(SaveSafety, AFailedListWriteIsWrittenByTheNextChange) {
    ProgressFolder f;
    {
        auto repo = f.Launch();
        repo->SetCoins(100);
        BlockWrite(f, "humans_skins.json");
        repo->SetCoins(0);
        repo->PurchaseItem(HumanSkinAsset{HumanSkin::NINJA});
        UnblockWrite(f, "humans_skins.json");
        repo->SetLevelId(1);
    }
    auto next = f.Launch();
    EXPECT_EQ(next->Coins(), 0);
    EXPECT_TRUE(next->IsItemPurchased(HumanSkinAsset{HumanSkin::NINJA})) << "paid for, not owned";
}

// A clear forgets the list writes that failed before it: retried after the clear, they would
// bring the deleted list back with its old items.
TEST(SaveSafety, AClearForgetsListWritesThatFailedBeforeIt) {
    ProgressFolder f;
    {
        auto repo = f.Launch();
        BlockWrite(f, "humans_skins.json");
        repo->PurchaseItem(HumanSkinAsset{HumanSkin::NINJA});
        UnblockWrite(f, "humans_skins.json");
        repo->Clear();
        EXPECT_FALSE(std::filesystem::exists(f.File("humans_skins.json")));
        repo->SetCoins(5);
        EXPECT_FALSE(std::filesystem::exists(f.File("humans_skins.json")));
    }
    auto next = f.Launch();
    EXPECT_EQ(next->PurchasedHumansSkins(), std::vector<HumanSkin>{HumanSkin::DEFAULT});
}

// A settings file with one bad value is repaired by writing its good part back; if that write
// fails, the original stays in place for the next launch.
TEST(SaveSafety, ARepairWhoseWriteFailsKeepsTheGoodSettings) {
    ProgressFolder f;
    WriteFile(f.File("settings.json"), R"({"COINS_KEY":500,"LEVEL_ID_KEY":7,"Sound":1.5})");
    BlockWrite(f, "settings.json");
    {
        auto repo = f.Launch();
        EXPECT_EQ(repo->Coins(), 500);
    }
    UnblockWrite(f, "settings.json");
    ASSERT_TRUE(std::filesystem::exists(f.File("settings.json")));
    auto next = f.Launch();
    EXPECT_EQ(next->Coins(), 500);
    EXPECT_EQ(next->LevelId(), 7);
}

// A file that cannot be opened now (here: no file descriptor left) is not damaged: start-up is
// refused and nothing is put aside, so the next launch finds all the progress.
TEST(SaveSafety, AFileThatCannotBeOpenedNowIsNotSetAside) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime itself needs file descriptors to report";
#endif
    ProgressFolder f;
    {
        auto repo = f.Launch();
        repo->SetCoins(700);
        repo->SetLevelId(30);
        repo->PurchaseItem(HumanSkinAsset{HumanSkin::NINJA});
    }
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    rlimit low = limit;
    low.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> fds;
    for (int fd; (fd = ::dup(0)) >= 0;) fds.push_back(fd);
    bool refused = false;
    try {
        auto repo = f.Launch();
    } catch (const std::exception&) {
        refused = true;
    }
    for (int fd : fds) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &limit);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(std::filesystem::exists(f.File("settings.json.corrupt")));
    auto next = f.Launch();
    EXPECT_EQ(next->Coins(), 700);
    EXPECT_EQ(next->LevelId(), 30);
    EXPECT_TRUE(next->IsItemPurchased(HumanSkinAsset{HumanSkin::NINJA}));
}

// Numbers beyond 32 bits do not wrap onto a member.
TEST(SaveSafety, AnExclamationNumberBeyond32BitsIsRefused) {
    ProgressFolder f;
    WriteFile(f.File("exclamation_points.json"),
              R"(["{\"triggerCause\":4294967297,\"triggered\":true,\"ladleShape\":4294967299}"])");
    auto repo = f.Launch();
    EXPECT_FALSE(repo->GetExclamationPointSaveState(LadleShape::HORNS).has_value());
}

// A FIFO in place of a save does not hang start-up: it is not a regular file, so it is set
// aside like a damaged one, with a warning naming it, and is neither opened for writing nor
// replaced by what it was set aside as (it stays a FIFO, under the set-aside name).
TEST(SaveSafety, AFifoInPlaceOfASaveDoesNotHangStartUp) {
    ProgressFolder f;
    const std::string fifo = f.File("humans_skins.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(5);
        bool warned = false;
        engine::Log::SetSink([&warned](engine::LogLevel level, std::string_view m) {
            warned = warned || (level == engine::LogLevel::WARNING &&
                                m.find("humans_skins.json' is not a regular file") !=
                                    std::string_view::npos);
        });
        try {
            PlayerProgressRepository repo(f.Path());
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(warned ? 0 : 4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: start-up threw; 4: no warning naming the file";
    struct stat aside {};
    ASSERT_EQ(::lstat((fifo + ".corrupt").c_str(), &aside), 0) << "not set aside";
    EXPECT_TRUE(S_ISFIFO(aside.st_mode)) << "the FIFO itself was replaced";
    struct stat now {};
    if (::lstat(fifo.c_str(), &now) == 0) {
        EXPECT_TRUE(S_ISREG(now.st_mode));
    }
}

// The clean-up of dead writers' leftovers touches only the game's own temporary files: a data
// folder may be one the player shares with other files.
TEST(SaveSafety, LeftoverCleanUpKeepsOtherFiles) {
    ProgressFolder f;
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);  // a process id nobody uses now
    const std::string theirs = "holiday.mp4.tmp." + std::to_string(child);
    const std::string ours = "settings.json.tmp." + std::to_string(child);
    WriteFile(f.File(theirs), "the player's own file");
    WriteFile(f.File(ours), "{");
    auto repo = f.Launch();
    EXPECT_TRUE(std::filesystem::exists(f.File(theirs)));
    EXPECT_FALSE(std::filesystem::exists(f.File(ours)));
}

// A relative XDG_DATA_HOME or HOME is invalid (it would follow the working folder): the next
// rule applies.
TEST(SaveSafety, RelativeDataHomesAreIgnored) {
    const auto keep = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto pellimo = keep("PELLIMO_DATA_DIR"), xdg = keep("XDG_DATA_HOME"), home = keep("HOME");
    ::unsetenv("PELLIMO_DATA_DIR");
    ::setenv("XDG_DATA_HOME", "relative", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(engine::ResolveDataFolder(""), std::filesystem::path("/home/player/.local/share/pellimo"));
    ::setenv("HOME", "also-relative", 1);
    EXPECT_THROW(engine::ResolveDataFolder(""), std::exception);
    const auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) ::setenv(name, v->c_str(), 1);
        else ::unsetenv(name);
    };
    restore("PELLIMO_DATA_DIR", pellimo);
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

}  // namespace
