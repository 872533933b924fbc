// Damaged saves: each is set aside or reset with one warning, nothing else is lost, and the
// next launch is silent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/SettingsStore.h"
#include "storage/ProgressFixture.h"

namespace {

using namespace pellimo;
using engine::LogLevel;
using testing_support::Describe;
using testing_support::ProgressFolder;
using testing_support::ReadFile;
using testing_support::WriteFile;

using Snapshot = std::map<std::string, std::string>;

// Damages a full save in many ways and checks what the next launch makes of it. The table pairs
// each kind of damage with the values that may fall back, the file that must be moved aside and a
// text the warning must contain; one loop runs every row through the same steps. Further tests
// cover a broken settings file, leftover temporary files and the real program run as a separate
// process. Throughout, the earlier repository must be gone before the files are damaged, and the
// log capture must start after that.
struct DamageCase {
    const char* what;
    // Runs on a folder where everything has already been changed from the defaults, with no
    // repository open on it.
    std::function<void(ProgressFolder&)> damage;
    const char* setAside;                         // file moved to .corrupt, or none
    std::map<std::string, std::string> defaults;  // values of Describe() that fall back
    const char* warningNames;                     // the warning names this text
};

// The store lives only for this statement, so the repository launched later gets the text from the
// file.
void SetSetting(ProgressFolder& folder, const char* key, const char* text) {
    engine::SettingsStore(engine::DataFolder(folder.Path())).SetString(key, text);
}

// The lambda copies the two pointers, not the characters, so pass string literals or other text
// that outlives the table.
std::function<void(ProgressFolder&)> Overwrite(const char* file, const char* text) {
    return [=](ProgressFolder& folder) { WriteFile(folder.File(file), text); };
}

// An array nested `depth` levels deep, as one value.
std::string Nested(int depth) {
    // Nested(3) gives "[[[]]]". The depth must not be negative, since the cast would turn it into
    // a huge length.
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// To add a row, list in `defaults` every Describe() value the damage resets, and no other: the
// comparison covers the whole map.
const DamageCase kCases[] = {
    // Nested 100,000 deep: printing or comparing the parsed value would overflow the stack.
    {"list nested 100,000 deep",
     [](ProgressFolder& f) { WriteFile(f.File("ladle_skins.json"), Nested(100000)); },
     "ladle_skins.json",
     {{"ladleSkins", "DEFAULT"}},
     "deeper than 64 levels"},
    {"element nested 100,000 deep",
     [](ProgressFolder& f) { WriteFile(f.File("humans_skins.json"), "[" + Nested(100000) + "]"); },
     "humans_skins.json",
     {{"humanSkins", "DEFAULT"}},
     "deeper than 64 levels"},
    {"element nested 60 deep is shown shortened",
     [](ProgressFolder& f) { WriteFile(f.File("humans_skins.json"), "[" + Nested(60) + "]"); },
     "humans_skins.json",
     {{"humanSkins", "DEFAULT"}},
     "[[[[[...]]]]] at index 0"},
    {"exclamation list nested 100,000 deep",
     [](ProgressFolder& f) { WriteFile(f.File("exclamation_points.json"), Nested(100000)); },
     "exclamation_points.json",
     {{"exclamations", ""}},
     "deeper than 64 levels"},
    {"list larger than any save (whitespace around a good list)",
     [](ProgressFolder& f) {
         // 17 << 20 is 17,825,792 bytes, above the 16,777,216 of 16 MB. The list itself is valid,
         // so only the size can cause the refusal.
         WriteFile(f.File("ladle_shapes.json"), std::string(17u << 20, ' ') + "[\"DEFAULT\"]");
     },
     "ladle_shapes.json",
     {{"ladleShapes", "DEFAULT"}},
     "larger than 16 MB"},
    {"state text nested 100,000 deep",
     [](ProgressFolder& f) {
         // The outer list is just one level deep; the nesting sits inside its string element, so
         // the depth limit must also hold when that text is parsed in turn.
         WriteFile(f.File("exclamation_points.json"), "[\"" + Nested(100000) + "\"]");
     },
     "exclamation_points.json",
     {{"exclamations", ""}},
     "deeper than 64 levels"},
    {"not JSON",
     Overwrite("humans_skins.json", "[\"DEFAULT\",\"IRON"),
     "humans_skins.json",
     {{"humanSkins", "DEFAULT"}},
     "humans_skins.json"},
    {"number of no member",
     Overwrite("humans_skins.json", "[\"DEFAULT\",\"12\"]"),
     "humans_skins.json",
     {{"humanSkins", "DEFAULT"}},
     "\"12\""},
    {"name of no member",
     Overwrite("ladle_skins.json", "[\"DEFAULT\",\"gold\"]"),
     "ladle_skins.json",
     {{"ladleSkins", "DEFAULT"}},
     "\"gold\""},
    {"not an array",
     Overwrite("ladle_skins.json", "{\"DEFAULT\":1}"),
     "ladle_skins.json",
     {{"ladleSkins", "DEFAULT"}},
     "ladle_skins.json"},
    {"element not a text",
     Overwrite("ladle_shapes.json", "[\"DEFAULT\",8]"),
     "ladle_shapes.json",
     {{"ladleShapes", "DEFAULT"}},
     "ladle_shapes.json"},
    {"shape 42",
     Overwrite("exclamation_points.json",
               R"(["{\"triggerCause\":1,\"triggered\":true,\"ladleShape\":42}"])"),
     "exclamation_points.json",
     {{"exclamations", ""}},
     "ladleShape"},
    {"cause 7",
     Overwrite("exclamation_points.json",
               R"(["{\"triggerCause\":7,\"triggered\":true,\"ladleShape\":1}"])"),
     "exclamation_points.json",
     {{"exclamations", ""}},
     "triggerCause"},
    {"state text not JSON",
     Overwrite("exclamation_points.json", R"(["{\"trigger"])"),
     "exclamation_points.json",
     {{"exclamations", ""}},
     "exclamation_points.json"},
    {"empty file",
     Overwrite("exclamation_points.json", ""),
     "exclamation_points.json",
     {{"exclamations", ""}},
     "exclamation_points.json"},
    {"unknown last-used name",
     [](ProgressFolder& f) { SetSetting(f, "LAST_USED_HUMAN_SKIN_KEY", "PIRATE"); },
     nullptr,
     {{"lastHumanSkin", "2"}},
     "PIRATE"},
    {"last-used name in lower case",
     [](ProgressFolder& f) { SetSetting(f, "LAST_USED_LADLE_SHAPE_KEY", "claw"); },
     nullptr,
     {{"lastLadleShape", "1"}},
     "LAST_USED_LADLE_SHAPE_KEY"},
    {"time not wholly decimal",
     [](ProgressFolder& f) { SetSetting(f, "LAST_HOURLY_BONUS_CLICK_TIME", "12abc"); },
     nullptr,
     {{"hourly", "0"}},
     "12abc"},
    {"time beyond 64 bits",
     [](ProgressFolder& f) {
         // One more than the largest signed 64-bit number, so it is wholly decimal and is refused
         // for its range alone.
         SetSetting(f, "SEVEN_DAYS_PUSH_LAUNCH_TIME_KEY", "9223372036854775808");
     },
     nullptr,
     {{"sevenDays", "0"}},
     "SEVEN_DAYS_PUSH_LAUNCH_TIME_KEY"},
    {"negative level index",
     [](ProgressFolder& f) {
         // Stored with SetInt because the level is a number setting. -3 is a well-formed integer,
         // so this row checks the range and not the parsing.
         engine::SettingsStore(engine::DataFolder(f.Path())).SetInt("LEVEL_ID_KEY", -3);
     },
     nullptr,
     {{"levelId", "0"}},
     "LEVEL_ID_KEY"},
};

TEST(DamagedSaves, EachIsRecoveredWithOneWarningAndNothingElseLost) {
    for (const DamageCase& c : kCases) {
        // All rows fail at the same source lines; the trace adds the row's name to the message.
        SCOPED_TRACE(c.what);
        ProgressFolder folder;
        Snapshot saved;
        {
            // The inner block destroys this repository before the damage is done, so it can't
            // write over the damaged file.
            auto repo = folder.Launch();
            testing_support::ChangeEverything(*repo);
            saved = Describe(*repo);
        }
        c.damage(folder);
        // Taken after the damage, so it holds the bad bytes that must turn up unchanged under the
        // set-aside name.
        const Snapshot damagedFiles = folder.Snapshot();

        // Stays alive for both launches of the row, so its counts are totals.
        engine::LogCapture log;
        Snapshot expected = saved;
        // Only the listed names are replaced; all other values must equal those saved before the
        // damage.
        for (const auto& [name, value] : c.defaults) expected[name] = value;
        // The temporary repository is destroyed at the end of this statement, before the files are
        // compared.
        EXPECT_EQ(Describe(*folder.Launch()), expected);
        EXPECT_EQ(log.Count(LogLevel::WARNING), 1);
        EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
        EXPECT_TRUE(log.Contains(c.warningNames)) << log.Entries().at(0).text;

        // The other files are byte for byte what they were; the bad one is kept aside.
        Snapshot files = folder.Snapshot();
        Snapshot expectedFiles = damagedFiles;
        // For ladle_skins.json the expected folder has ladle_skins.json.corrupt with the damaged
        // bytes and no ladle_skins.json. Recovery must therefore not write a fresh list at launch.
        if (c.setAside) {
            expectedFiles.erase(c.setAside);
            expectedFiles[std::string(c.setAside) + ".corrupt"] = damagedFiles.at(c.setAside);
        } else {
            // A bad setting is written back as its default; the other settings are untouched.
            expectedFiles.erase("settings.json");
            // Removed from both sides because its bytes are meant to change; its values were
            // already compared through Describe().
            files.erase("settings.json");
        }
        EXPECT_EQ(files, expectedFiles);

        const Snapshot recoveredFiles = folder.Snapshot();
        // The second launch must serve the same values, log nothing more and leave the folder byte
        // for byte as the first one left it.
        EXPECT_EQ(Describe(*folder.Launch()), expected);
        EXPECT_EQ(log.Count(LogLevel::WARNING), 1) << "the second launch is silent";
        EXPECT_EQ(folder.Snapshot(), recoveredFiles);
    }
}

TEST(DamagedSaves, ADamagedSettingsFileLosesOnlyTheSettings) {
    ProgressFolder folder;
    Snapshot saved;
    {
        auto repo = folder.Launch();
        testing_support::ChangeEverything(*repo);
        saved = Describe(*repo);
    }
    // Cut off in the middle of the object, so the file fails as a whole and not for a single
    // setting.
    WriteFile(folder.File("settings.json"), "{\"COINS_KEY\":12");
    // Holds the cut-off text, which is compared with the .corrupt file further down.
    Snapshot files = folder.Snapshot();

    engine::LogCapture log;
    auto repo = folder.Launch();
    EXPECT_EQ(log.Count(LogLevel::WARNING), 1);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
    EXPECT_TRUE(log.Contains("settings.json"));
    Snapshot now = Describe(*repo);
    for (const char* kept : {"humanSkins", "ladleSkins", "ladleShapes", "exclamations"}) {
        EXPECT_EQ(now[kept], saved[kept]) << kept;
    }
    // These are the defaults: no coins, sound on, and human skin number 2, the same fallback as in
    // the table.
    EXPECT_EQ(now["coins"], "0");
    EXPECT_EQ(now["sound"], "1");
    EXPECT_EQ(now["lastHumanSkin"], "2");
    EXPECT_NE(now["userId"], saved["userId"]);  // a store without an id makes a new one
    Snapshot after = folder.Snapshot();
    EXPECT_EQ(after["settings.json.corrupt"], files["settings.json"]);
    for (const char* file : {"humans_skins.json", "ladle_skins.json", "ladle_shapes.json",
                             "exclamation_points.json"}) {
        EXPECT_EQ(after[file], files[file]) << file;
    }
    // Ends the first repository before the next one starts, so the two never work on the folder
    // together.
    repo.reset();
    folder.Launch();
    EXPECT_EQ(log.Count(LogLevel::WARNING), 1) << "the second launch is silent";
}

TEST(DamagedSaves, LeftoverTemporaryFilesAreNeverReadAndAreRemoved) {
    ProgressFolder folder;
    Snapshot saved;
    {
        auto repo = folder.Launch();
        testing_support::ChangeEverything(*repo);
        saved = Describe(*repo);
    }
    for (const char* file :
         {"settings.json.tmp", "humans_skins.json.tmp", "exclamation_points.json.tmp"}) {
        // Not valid JSON: if a launch took it for a save, the values or the empty log checked
        // below would give it away.
        WriteFile(folder.File(file), "[\"half");
    }
    engine::LogCapture log;
    auto repo = folder.Launch();
    EXPECT_EQ(Describe(*repo), saved);
    // The purchase writes a list file and the coins write the settings file, so both kinds of
    // write run with the leftovers around.
    repo->PurchaseItem(HumanSkinAsset{HumanSkin::UFO});
    repo->SetCoins(1);
    // Compared as exact bytes: the new item is added at the end and the earlier ones keep their
    // order.
    EXPECT_EQ(ReadFile(folder.File("humans_skins.json")), "[\"DEFAULT\",\"IRON_MAN\",\"UFO\"]");
    EXPECT_FALSE(std::filesystem::exists(engine::TempPathFor(folder.File("humans_skins.json"))));
    EXPECT_FALSE(std::filesystem::exists(engine::TempPathFor(folder.File("settings.json"))));
    // Not even an entry below warning level may appear.
    EXPECT_EQ(log.Entries().size(), 0u);
}

// The program itself: a recovered save is a warning, and a warning does not fail a run.
TEST(DamagedSaves, AHeadlessRunThatRecoveredExitsZero) {
    ProgressFolder folder;
    WriteFile(folder.File("ladle_skins.json"), "[\"DEFAULT\",\"12\"]");
    const std::string log = (folder.Path() / "run.log").string();
    // The quotes keep spaces in the paths from splitting the shell command. "2>" empties the log
    // at the start of each run, so the second check reads only the second run's output.
    const std::string command = std::string(PELLIMO_BINARY) +
                                " --headless --frames 2 --data-dir '" +
                                (folder.Path() / "data").string() + "' 2>'" + log + "'";
    // The save goes into a subfolder so that run.log stays outside the data folder the program
    // works on.
    std::filesystem::create_directory(folder.Path() / "data");
    std::filesystem::rename(folder.File("ladle_skins.json"),
                            folder.Path() / "data" / "ladle_skins.json");
    // std::system returns 0 here only if the program itself exited with 0, so the warning must not
    // change the exit code.
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_NE(ReadFile(log).find("0 errors, 1 warnings"), std::string::npos) << ReadFile(log);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "data" / "ladle_skins.json.corrupt"));
    EXPECT_EQ(std::system(command.c_str()), 0);
    // The damaged list was moved aside by the first run, so the second has nothing to warn about.
    EXPECT_NE(ReadFile(log).find("0 errors, 0 warnings"), std::string::npos) << ReadFile(log);
}

}  // namespace
