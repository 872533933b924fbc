// Failed saves: one error naming the file and the reason, the old file whole, no temporary file
// left, the value kept in memory and written with the next change.
//
// Tests run as root, where permissions stop nothing, so writes are made to fail for real: a
// read-only or full tmpfs (in a private mount namespace, where the system allows it) or a data
// folder that was replaced by a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "engine/core/Log.h"
#include "storage/ProgressFixture.h"
#include "support/ProgramRun.h"

namespace {

using namespace pellimo;
using engine::LogLevel;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Makes every write to Data() fail, then lets writes through again.
class WriteBlocker {
  public:
    virtual ~WriteBlocker() = default;
    std::filesystem::path Data() const { return dir_ / "data"; }
    // Where the saved files can be read while writes are blocked.
    virtual std::filesystem::path Saved() const { return Data(); }
    virtual void Block() = 0;
    virtual void Unblock() = 0;
    virtual const char* Reason() const = 0;
    // Whether no file at all can be made in the folder (one error for the folder), rather than
    // each file failing on its own (one error per file).
    virtual bool WholeFolder() const { return true; }

  protected:
    TempFolder dir_;
};

class FolderReplacedByFile : public WriteBlocker {
  public:
    FolderReplacedByFile() { std::filesystem::create_directory(Data()); }
    std::filesystem::path Saved() const override { return dir_ / "kept"; }
    void Block() override {
        std::filesystem::rename(Data(), Saved());
        WriteFile(Data(), "");
    }
    void Unblock() override {
        std::filesystem::remove(Data());
        std::filesystem::rename(Saved(), Data());
    }
    const char* Reason() const override { return "Not a directory"; }
};

// A small tmpfs of our own, mounted in a mount namespace of this test process only.
class TmpfsBlocker : public WriteBlocker {
  public:
    // Empty when the system does not let this process mount.
    std::string Mount() {
        static bool privateNamespace = false;
        if (!privateNamespace) {
            if (::unshare(CLONE_NEWNS) != 0) return std::strerror(errno);
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                return std::strerror(errno);
            }
            privateNamespace = true;
        }
        std::filesystem::create_directory(Data());
        if (::mount("tmpfs", Data().c_str(), "tmpfs", 0, "size=64k") != 0) {
            return std::strerror(errno);
        }
        mounted_ = true;
        return {};
    }
    ~TmpfsBlocker() override {
        if (mounted_) ::umount2(Data().c_str(), MNT_DETACH);
    }

  private:
    bool mounted_ = false;
};

class ReadOnlyTmpfs : public TmpfsBlocker {
  public:
    void Block() override { Remount(MS_RDONLY); }
    void Unblock() override { Remount(0); }
    const char* Reason() const override { return "Read-only file system"; }

  private:
    void Remount(unsigned long flags) {
        ASSERT_EQ(::mount("tmpfs", Data().c_str(), "tmpfs", MS_REMOUNT | flags, "size=64k"), 0)
            << std::strerror(errno);
    }
};

class FullTmpfs : public TmpfsBlocker {
  public:
    // Fills every free block, so that a temporary file can be made but not written.
    void Block() override {
        int fd = ::open(Filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        char block[4096] = {};
        while (::write(fd, block, sizeof block) > 0) {
        }
        ::close(fd);
    }
    void Unblock() override { std::filesystem::remove(Filler()); }
    const char* Reason() const override { return "No space left on device"; }
    bool WholeFolder() const override { return false; }
    std::filesystem::path Filler() const { return Data() / "filler"; }
};

std::map<std::string, std::string> SavedFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : testing_support::ListFolder(folder)) {
        // The saves are the folder's files; the services keep folders of their own beside them.
        if (name != "filler" && std::filesystem::is_regular_file(folder / name)) files[name] = ReadFile(folder / name);
    }
    return files;
}

class FailedWrite : public ::testing::TestWithParam<const char*> {};

TEST_P(FailedWrite, KeepsTheOldFileAndTheValueAndTheNextChangeWritesAgain) {
    std::unique_ptr<WriteBlocker> blocker;
    const std::string kind = GetParam();
    if (kind == "folder replaced by a file") {
        blocker = std::make_unique<FolderReplacedByFile>();
    } else {
        std::unique_ptr<TmpfsBlocker> tmpfs;
        if (kind == "read-only tmpfs")
            tmpfs = std::make_unique<ReadOnlyTmpfs>();
        else
            tmpfs = std::make_unique<FullTmpfs>();
        if (std::string why = tmpfs->Mount(); !why.empty()) {
            GTEST_SKIP() << "cannot mount a tmpfs here: " << why;
        }
        blocker = std::move(tmpfs);
    }

    auto repo = std::make_unique<PlayerProgressRepository>(blocker->Data());
    repo->PurchaseItem(HumanSkinAsset{HumanSkin::NINJA});
    repo->SetCoins(10);
    const auto before = SavedFiles(blocker->Data());

    blocker->Block();
    engine::LogCapture log;
    repo->PurchaseItem(HumanSkinAsset{HumanSkin::SANTA});
    ASSERT_EQ(log.Count(LogLevel::ERROR), 1);
    EXPECT_TRUE(log.Contains((blocker->Data() / "humans_skins.json").string()));
    EXPECT_TRUE(log.Contains(blocker->Reason())) << log.Entries().at(0).text;
    // Each file that fails is named once until it saves again; a folder where no file can be
    // made is named once for all its files.
    for (int coins = 20; coins <= 25; ++coins) repo->SetCoins(coins);
    repo->PurchaseItem(LadleSkinAsset{LadleSkin::GOLD});
    const int errors = blocker->WholeFolder() ? 1 : 3;
    ASSERT_EQ(log.Count(LogLevel::ERROR), errors);
    if (!blocker->WholeFolder()) {
        EXPECT_TRUE(log.Contains((blocker->Data() / "settings.json").string()));
        EXPECT_TRUE(log.Contains((blocker->Data() / "ladle_skins.json").string()));
    }
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0);
    // The values stay in memory; the files are what they were, with no temporary file beside.
    EXPECT_TRUE(repo->IsItemPurchased(HumanSkinAsset{HumanSkin::SANTA}));
    EXPECT_EQ(repo->Coins(), 25);
    EXPECT_EQ(SavedFiles(blocker->Saved()), before);

    blocker->Unblock();
    repo->SetLevelId(3);
    EXPECT_EQ(log.Count(LogLevel::ERROR), errors);
    EXPECT_TRUE(log.Contains("saved '" + (blocker->Data() / "settings.json").string() + "' again") ||
                blocker->WholeFolder());
    EXPECT_TRUE(log.Contains("saved '" + (blocker->Data() / "humans_skins.json").string() + "' again"));
    repo->PurchaseItem(HumanSkinAsset{HumanSkin::UFO});
    EXPECT_EQ(ReadFile(blocker->Data() / "humans_skins.json"),
              "[\"DEFAULT\",\"NINJA\",\"SANTA\",\"UFO\"]");
    EXPECT_EQ(ReadFile(blocker->Data() / "ladle_skins.json"), "[\"DEFAULT\",\"GOLD\"]");
    const int infos = log.Count(LogLevel::INFO);
    repo->SetLevelId(4);
    EXPECT_EQ(log.Count(LogLevel::INFO), infos) << "the recovery is said once";
    repo.reset();
    PlayerProgressRepository next(blocker->Data());
    EXPECT_EQ(next.Coins(), 25);
    EXPECT_EQ(next.LevelId(), 4);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0);
}

INSTANTIATE_TEST_SUITE_P(Blockers, FailedWrite,
                         ::testing::Values("folder replaced by a file", "read-only tmpfs",
                                           "full tmpfs"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The game itself on a disk that fills up or turns read-only while saves exist: every frame is
// played, the failure is one line, the saves are byte for byte as they were, the run exits 1;
// with room again the next run saves.
class FailedWriteRun : public ::testing::TestWithParam<const char*> {};

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_P(FailedWriteRun, AHeadlessRunPlaysEveryFrameSaysItOnceAndExitsOne) {
    std::unique_ptr<TmpfsBlocker> tmpfs;
    if (std::string(GetParam()) == "read-only tmpfs")
        tmpfs = std::make_unique<ReadOnlyTmpfs>();
    else
        tmpfs = std::make_unique<FullTmpfs>();
    if (std::string why = tmpfs->Mount(); !why.empty()) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << why;
    }
    const std::string data = " --headless --no-loading-screen --data-dir " + tmpfs->Data().string();
    ASSERT_EQ(Pellimo(data + " --frames 2 --level 2").exitCode, 0);
    const auto before = SavedFiles(tmpfs->Data());
    ASSERT_TRUE(before.count("settings.json"));

    tmpfs->Block();
    const ProgramRun run = Pellimo(data + " --frames 90 --level 3 --autoplay");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("played 90 frames"), std::string::npos) << run.output;
    // Once per file that failed: the settings, and any other save the run's flow made (the
    // ladle skins' list among them), never the same file twice.
    EXPECT_EQ(Count(run.output, "could not save '" + (tmpfs->Data() / "settings.json").string()), 1) << run.output;
    EXPECT_LE(Count(run.output, "could not save '" + (tmpfs->Data() / "ladle_skins.json").string()), 1) << run.output;
    EXPECT_NE(run.output.find(tmpfs->Reason()), std::string::npos) << run.output;
    EXPECT_EQ(SavedFiles(tmpfs->Data()), before);

    tmpfs->Unblock();
    const ProgramRun again = Pellimo(data + " --frames 2 --level 4");
    EXPECT_EQ(again.exitCode, 0) << again.output;
    PlayerProgressRepository next(tmpfs->Data());
    EXPECT_EQ(next.LevelId(), 3);
}

INSTANTIATE_TEST_SUITE_P(Blockers, FailedWriteRun,
                         ::testing::Values("read-only tmpfs", "full tmpfs"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
