// The file layer: the order of a crash-safe write, and what each failure of the disk does to a
// save, on the in-memory layer with the fault injected where the disk would have it.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/MemoryFileSystem.h"
#include "engine/platform/SettingsStore.h"

namespace {

using engine::LogLevel;
using engine::MemoryFileSystem;
using Op = MemoryFileSystem::Op;

// Matches on the ".tmp." part of the name, so a temporary file shows up whichever process id it
// carries.
std::vector<std::string> TempFiles(const MemoryFileSystem& fs) {
    std::vector<std::string> temps;
    for (const auto& [path, content] : fs.Files()) {
        if (path.find(".tmp.") != std::string::npos) temps.push_back(path);
    }
    return temps;
}

// The order is what makes the write crash-safe: the bytes must be on disk before the rename, or a
// crash could leave the final name on a partial file. The folder fsync afterwards makes the rename
// itself last.
TEST(FileLayer, AWriteGoesWriteThenFsyncThenRenameThenFolderFsync) {
    MemoryFileSystem fs;
    fs.PutFile("/d/a.json", "old");
    fs.SetShortWrites(4);  // the writer loops over short writes
    ASSERT_TRUE(engine::WriteFileAtomically("/d/a.json", "0123456789", fs).ok);
    const std::string temp = engine::TempPathFor("/d/a.json").string();
    // Ten bytes at no more than four per call give writes of 4, 4 and 2. The list is compared
    // whole, so an extra, missing or reordered operation fails the test.
    EXPECT_EQ(fs.Operations(),
              (std::vector<std::string>{"create " + temp, "write " + temp + " 4",
                                        "write " + temp + " 4", "write " + temp + " 2",
                                        "fsync " + temp, "close " + temp,
                                        "rename " + temp + " /d/a.json", "fsync-folder /d"}));
    EXPECT_EQ(fs.FileContent("/d/a.json"), "0123456789");
    EXPECT_TRUE(TempFiles(fs).empty());
    EXPECT_EQ(fs.OpenHandles(), 0);
}

struct Fault {
    const char* what;
    Op op;
    int error;
    size_t spaceLeft;    // with ENOSPC on WRITE: bytes that fit before the disk is full
    // Decides which check applies below: the old content must still be there, or the log line must
    // say that only the folder sync failed.
    bool oldFileStays;   // false only when the rename was done
};

// One row for each step of the write, in the order the steps run, with the full disk tried twice:
// no byte fits, or 5 bytes fit and the write stops part-way.
const Fault kFaults[] = {
    {"read-only folder", Op::CREATE, EROFS, 0, true},
    {"no permission", Op::CREATE, EACCES, 0, true},
    {"disk full at the first byte", Op::WRITE, ENOSPC, 0, true},
    {"disk full half-way (a short write, then none)", Op::WRITE, ENOSPC, 5, true},
    {"fsync reports an I/O error", Op::SYNC, EIO, 0, true},
    {"close reports an I/O error", Op::CLOSE, EIO, 0, true},
    {"rename fails", Op::RENAME, EIO, 0, true},
    {"folder fsync after the rename fails", Op::SYNC_FOLDER, EIO, 0, false},
};

TEST(FileLayer, AFailedSaveKeepsTheOldFileAndTheValueNamesFileAndReasonOnceAndSavesAtTheNextChange) {
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.what);
        MemoryFileSystem fs;
        // Put in place before the store is built, so there is an old value that a failed save
        // could damage.
        fs.PutFile("/d/settings.json", R"({"COINS_KEY":1})");
        engine::SettingsStore store{engine::DataFolder("/d", fs)};
        engine::LogCapture log;
        // A full disk is modelled by the space left, which lets the first bytes through; the other
        // faults make the chosen operation fail outright with the given error.
        if (f.op == Op::WRITE && f.error == ENOSPC)
            fs.SetSpaceLeft(f.spaceLeft);
        else
            fs.Fail(f.op, f.error);

        // Three changes while the fault lasts. Repeated failures must not repeat the log line, so
        // one error is expected after all of them.
        for (int coins = 2; coins <= 4; ++coins) store.SetInt("COINS_KEY", coins);
        EXPECT_FALSE(store.IsSaved());
        ASSERT_EQ(log.Count(LogLevel::ERROR), 1) << "once until the file saves again";
        const std::string line = log.Entries().at(0).text;
        EXPECT_NE(line.find("/d/settings.json"), std::string::npos) << line;
        EXPECT_NE(line.find(engine::ErrorReason(f.error)), std::string::npos) << line;
        // The store keeps the latest value in memory even though no save was reported as good,
        // which is what lets a later change write it.
        EXPECT_EQ(store.GetInt("COINS_KEY"), 4);
        if (f.oldFileStays) {
            EXPECT_EQ(fs.FileContent("/d/settings.json"), R"({"COINS_KEY":1})");
        } else {
            // Here the rename has already happened, so the old content is gone from the final name
            // and the failure concerns only whether the rename survives a crash.
            EXPECT_NE(line.find("folder could not be synced"), std::string::npos) << line;
        }
        // Every failure path must also clean up: no temporary file left behind and no handle left
        // open.
        EXPECT_TRUE(TempFiles(fs).empty());
        EXPECT_EQ(fs.OpenHandles(), 0);

        // No explicit retry is made; the next ordinary change is what brings the file up to date
        // and clears the unsaved state.
        fs.ClearFaults();
        store.SetInt("COINS_KEY", 5);
        EXPECT_TRUE(store.IsSaved());
        EXPECT_EQ(fs.FileContent("/d/settings.json"), R"({"COINS_KEY":5})");
        EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
        EXPECT_TRUE(log.Contains("saved '/d/settings.json' again"));
        store.SetInt("COINS_KEY", 6);
        // The two entries are the one error and the one recovery line; a further good save adds
        // nothing.
        EXPECT_EQ(log.Entries().size(), 2u) << "the recovery is said once";
    }
}

TEST(FileLayer, AFolderThatCannotBeCreatedIsOneLineForAllItsFiles) {
    MemoryFileSystem fs;
    fs.Fail(Op::CREATE_FOLDERS, EACCES);
    engine::DataFolder folder("/home/p/data", fs);
    engine::LogCapture log;
    // Two files and one repeat all fail for the same reason, the folder, so they share a single
    // error line instead of giving three.
    EXPECT_FALSE(folder.WriteAllText("settings.json", "{}"));
    EXPECT_FALSE(folder.WriteAllText("humans_skins.json", "[]"));
    EXPECT_FALSE(folder.WriteAllText("settings.json", "{}"));
    ASSERT_EQ(log.Count(LogLevel::ERROR), 1);
    EXPECT_TRUE(log.Contains("'/home/p/data' cannot be created: Permission denied"));
    EXPECT_TRUE(folder.HasUnsavedFiles());
    EXPECT_TRUE(fs.Files().empty());

    // The notice hook hears the same line (the window shows it): a hook set later first hears the
    // failure still unsaved, then the new one.
    std::vector<std::string> notices;
    // The lambda holds a reference to the local vector, so the hook has to be cleared before this
    // test returns. Recovery notices are filtered out, leaving only failures to count.
    engine::SetSaveNoticeHook([&](const engine::SaveNotice& notice) {
        if (notice.failed) notices.emplace_back(notice.line);
    });
    engine::DataFolder other("/elsewhere", fs);
    other.WriteAllText("a.json", "1");
    engine::SetSaveNoticeHook(nullptr);
    // The first entry is the replay of the earlier failure, made when the hook was set; the second
    // comes from the write to the other folder.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0].find("'/home/p/data' cannot be created"), std::string::npos) << notices[0];
    EXPECT_NE(notices[1].find("'/elsewhere' cannot be created"), std::string::npos) << notices[1];

    fs.ClearFaults();
    // Both files failed earlier, so both are written before the folder is expected to report
    // nothing unsaved.
    EXPECT_TRUE(folder.WriteAllText("humans_skins.json", "[]"));
    EXPECT_TRUE(folder.WriteAllText("settings.json", "{}"));
    EXPECT_FALSE(folder.HasUnsavedFiles());
    EXPECT_EQ(fs.FileContent("/home/p/data/humans_skins.json"), "[]");
}

}  // namespace
