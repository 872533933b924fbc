// The data folder: where it is, and its logged file access.
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "platform/TempFolder.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Sets or unsets one environment variable for the life of the object.
class ScopedEnv {
  public:
    // Copies the old value into old_ before changing anything, since the pointer getenv returns
    // may stop being valid once setenv or unsetenv runs.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that did not exist before is removed again rather than set to empty, so later
        // tests see the environment exactly as it was.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Kept as a bare pointer, so the name must outlive the object; the callers here pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ResolveDataFolder, TheFlagThenEachVariableInTurn) {
    using Opt = std::optional<std::string>;
    struct Case {
        const char* flag;
        Opt pellimo, xdg, home;
        std::optional<std::string> expected;  // none: no folder can be found
    };
    // Each of the first three rows takes away the source that won the row before. The flag and the
    // first variable are used as they stand, while XDG_DATA_HOME gets "/pellimo" appended and HOME
    // gets "/.local/share/pellimo".
    const Case cases[] = {
        {"/flag", "/p", "/x", "/h", "/flag"},
        {"", "/p", "/x", "/h", "/p"},
        {"", std::nullopt, "/x", "/h", "/x/pellimo"},
        {"", "", "", "/h", "/h/.local/share/pellimo"},  // empty variables count as unset
        {"", std::nullopt, std::nullopt, "/h", "/h/.local/share/pellimo"},
        {"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The three guards last for one pass of the loop, so each row starts from the restored
        // environment and the machine's own HOME cannot leak into a result.
        ScopedEnv p("PELLIMO_DATA_DIR", c.pellimo), x("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        if (c.expected) {
            EXPECT_EQ(engine::ResolveDataFolder(c.flag), *c.expected) << "flag '" << c.flag << "'";
        } else {
            EXPECT_THROW(engine::ResolveDataFolder(c.flag), engine::InvalidOperationError);
        }
    }
}

TEST(DataFolder, WholeFileTextAccess) {
    TempFolder dir;
    // Two missing levels, so the write below has to create parents as well; constructing the
    // object and reading through it create nothing that these checks rely on.
    engine::DataFolder folder(dir / "not" / "yet");
    EXPECT_EQ(folder.FilePath("a.json"), (dir / "not" / "yet" / "a.json"));
    EXPECT_FALSE(folder.Exists("a.json"));
    EXPECT_FALSE(folder.ReadAllText("a.json"));
    // The first write makes the folder.
    ASSERT_TRUE(folder.WriteAllText("a.json", "[1]"));
    EXPECT_TRUE(folder.Exists("a.json"));
    EXPECT_EQ(folder.ReadAllText("a.json"), "[1]");

    ASSERT_TRUE(folder.MoveAside("a.json"));
    EXPECT_FALSE(folder.Exists("a.json"));
    EXPECT_EQ(ReadFile(folder.FilePath("a.json.corrupt")), "[1]");

    EXPECT_TRUE(folder.Delete("a.json.corrupt"));
    EXPECT_TRUE(folder.Delete("a.json.corrupt"));  // already gone is fine
    EXPECT_FALSE(folder.Exists("a.json.corrupt"));
}

TEST(DataFolder, AFailedWriteLogsOneErrorNamingTheFileAndTheReason) {
    TempFolder dir;
    // A regular file in the folder's place makes the write fail for every user, whereas permission
    // bits would not stop a test run as root.
    WriteFile(dir / "blocker", "a file where the folder should be");
    engine::DataFolder folder(dir / "blocker");
    engine::LogCapture log;
    EXPECT_FALSE(folder.WriteAllText("humans_skins.json", "[]"));
    ASSERT_EQ(log.Count(engine::LogLevel::ERROR), 1);
    EXPECT_TRUE(log.Contains((dir / "blocker" / "humans_skins.json").string()));
    EXPECT_TRUE(log.Contains("Not a directory"));
}

}  // namespace
