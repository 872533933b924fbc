// Atomic whole-file writes: replacement, leftovers of killed writers, failures.
#include "engine/platform/AtomicFile.h"

#include <gtest/gtest.h>

#include "platform/TempFolder.h"

namespace {

using testing_support::ListFolder;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    TempFolder dir;
    const auto path = dir / "a.json";
    ASSERT_TRUE(engine::WriteFileAtomically(path, "[\"DEFAULT\",\"NINJA\",\"SANTA\"]").ok);
    ASSERT_TRUE(engine::WriteFileAtomically(path, "[]").ok);
    EXPECT_EQ(ReadFile(path), "[]");
    EXPECT_EQ(ListFolder(dir.Path()), std::set<std::string>{"a.json"});
    EXPECT_EQ(engine::ReadWholeFile(path), "[]");
}

TEST(AtomicFile, ALeftoverTemporaryFileNeverBlocksAWriteNorLeaksIntoIt) {
    TempFolder dir;
    const auto path = dir / "a.json";
    WriteFile(path, "old");
    // What a writer killed half-way leaves behind: a longer, partial temporary file.
    WriteFile(engine::TempPathFor(path), "garbage garbage garbage");
    ASSERT_TRUE(engine::WriteFileAtomically(path, "new").ok);
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_FALSE(std::filesystem::exists(engine::TempPathFor(path)));

    // A temporary name that is a link must not make the write go through it.
    WriteFile(dir / "other", "untouched");
    std::filesystem::create_symlink(dir / "other", engine::TempPathFor(path));
    ASSERT_TRUE(engine::WriteFileAtomically(path, "newer").ok);
    EXPECT_EQ(ReadFile(path), "newer");
    EXPECT_EQ(ReadFile(dir / "other"), "untouched");
}

TEST(AtomicFile, AFailedWriteGivesTheSystemReasonAndKeepsTheOldFile) {
    TempFolder dir;
    const auto path = dir / "a.json";
    WriteFile(path, "old");
    // A folder where the temporary file must go cannot be removed: the write fails cleanly.
    std::filesystem::create_directory(engine::TempPathFor(path));
    engine::FileResult result = engine::WriteFileAtomically(path, "new");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "Is a directory");
    EXPECT_EQ(ReadFile(path), "old");

    result = engine::WriteFileAtomically(dir / "missing" / "b.json", "x");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "No such file or directory");

    std::string reason;
    EXPECT_FALSE(engine::ReadWholeFile(dir / "none.json", &reason));
    EXPECT_EQ(reason, "No such file or directory");
}

TEST(AtomicFile, LeftoversOfDeadWritersAreRemovedAndNothingElse) {
    TempFolder dir;
    const auto path = dir / "a.json";
    // No process can have an id this large; process 1 always runs.
    const auto dead = engine::TempPathFor(path, 999999999);
    const auto live = engine::TempPathFor(path, 1);
    for (const auto& p : {path, dead, live, dir / "a.json.tmp.x", dir / "a.json.tmp."}) {
        WriteFile(p, "x");
    }
    EXPECT_EQ(engine::RemoveLeftoverTempFiles(dir.Path()), 1);
    EXPECT_EQ(ListFolder(dir.Path()), (std::set<std::string>{"a.json", live.filename().string(),
                                                             "a.json.tmp.x", "a.json.tmp."}));
    EXPECT_EQ(engine::RemoveLeftoverTempFiles(dir / "missing"), 0);
}

}  // namespace
