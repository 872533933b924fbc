// The program's level and content flags: --level N, --check-content [DIR], content refused at
// start-up, and the level fields of the report.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/CommandLine.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

using pellimo::ProgramStreams;

// Runs the program with its standard output and error kept apart.
ProgramStreams Pellimo(const std::string& args) { return pellimo::PellimoStreams(args); }

// Counts newline characters, so text after the last one is not counted: "a\nb" gives 1. A message
// therefore passes as one line only if it ends in a newline.
int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Reserves a path for one test and owns whatever ends up there: it clears the path before and
// after, but does not create the folder. Tests rely on that absence, either to prove that the
// program wrote nothing or to pass a missing folder. The process id keeps test programs running
// side by side apart. Within one process, two live objects need different names, because the
// second constructor would delete the first one's files.
class TempDir {
  public:
    explicit TempDir(const std::string& name)
        : path_(fs::temp_directory_path() / ("pellimo_" + name + "_" + std::to_string(getpid()))) {
        // Process ids get reused, so a run that was killed may have left a folder under this very
        // name. It would make the checks that the folder does not exist fail.
        fs::remove_all(path_);
    }
    ~TempDir() {
        // The error_code overload reports a failed removal instead of throwing it; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }
    // Quoted for the command line, so a temporary path with a space stays one argument. Use Path()
    // for file calls and for matching messages, where the quotes must not appear.
    std::string Arg() const { return "'" + path_.string() + "'"; }

  private:
    fs::path path_;
};

// The source tree's own content, found through a macro that the build must define. Tests that
// break content copy this folder first and write only to the copy.
const fs::path kShipped = fs::path(PELLIMO_SOURCE_DIR) / "content";

// Calls the parser directly, without starting the program. The upper bound is one below the
// largest 32-bit int, so 2147483646 is accepted here and 2147483647 is among the refused values of
// the next test.
TEST(LevelFlag, AcceptsWholeNumbersFromOneTo2147483646) {
    using pellimo::app::ParseCommandLine;
    for (const char* good : {"1", "7", "2147483646"}) {
        auto parsed = ParseCommandLine({"--level", good});
        ASSERT_TRUE(parsed.ok()) << good << ": " << parsed.error;
        EXPECT_EQ(parsed.options.level, std::stoi(good));
    }
    // The value may also be joined with an equals sign. Without the flag the option stays empty
    // rather than 1, so "not given" can be told from "level 1" and a stored level can apply.
    EXPECT_EQ(ParseCommandLine({"--level=12"}).options.level, 12);
    EXPECT_FALSE(ParseCommandLine({}).options.level.has_value());
}

TEST(LevelFlag, AnythingElseExitsTwoWithOneLineAndWritesNothing) {
    // Each value guards a different slip: below the range, not a number, a fraction, one past the
    // upper bound, too big for an int, empty, a leading space and trailing text. The standard
    // number conversions skip leading spaces and stop at the first foreign character, so " 3" and
    // "3x" would both read as 3 without a check of the whole text.
    for (const char* bad :
         {"0", "-1", "abc", "1.5", "2147483647", "99999999999", "''", "' 3'", "3x"}) {
        SCOPED_TRACE(bad);
        // Created anew for each value, so a folder written by one run cannot hide or fake the
        // result of the next.
        TempDir data("level_flag_data");
        ProgramStreams r = Pellimo(std::string("--headless --no-loading-screen --frames 2 --report - --data-dir ") +
                               data.Arg() + " --level " + bad);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("--level"), std::string::npos) << r.err;
        // The single quotes in the list belong to the command line and do not reach the program.
        // They are stripped here, and the pair that the message puts around the value is added: "'
        // 3'" arrives as a space and a 3 and is expected back as ' 3', while "''" arrives empty
        // and is expected as ''.
        std::string value = bad;
        std::erase(value, '\'');
        EXPECT_NE(r.err.find("'" + value + "'"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_FALSE(fs::exists(data.Path())) << "a refused flag leaves the data folder alone";
    }
    // The flag as the last argument has no value to quote, yet it must end the same way: exit code
    // 2 and a single line.
    ProgramStreams missing = Pellimo("--headless --no-loading-screen --level");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(Lines(missing.err), 1);
}

// The level is counted from 1 and its index from 0, so --level 3 must report level 3 and
// levelIndex 2. All the runs share one data folder, which makes their order matter: the case
// without a flag needs the folder still empty to start on level 1, and the last case leaves the
// level that the final launch reads back.
TEST(Report, NamesTheShownLevelItsIndexTheWaveAndTheLevelId) {
    TempDir data("report_data");
    struct Case {
        std::string flags;
        int level;
    };
    for (const Case& c :
         {Case{"", 1}, Case{"--level 3", 3}, Case{"--level 2147483646", 2147483646}}) {
        SCOPED_TRACE(c.flags);
        ProgramStreams r =
            Pellimo("--headless --no-loading-screen --frames 5 --report - --data-dir " + data.Arg() + " " + c.flags);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        nlohmann::json report = nlohmann::json::parse(r.out);
        EXPECT_EQ(report["level"], c.level);
        EXPECT_EQ(report["levelIndex"], c.level - 1);
        EXPECT_EQ(report["waveIndex"], 0);
        // Level 2147483646 lies far past the listed levels, so which level is played there is not
        // pinned, only that its id is an integer. Levels 1 and 3 are within the first eight and
        // must have the ids 0 and 2.
        ASSERT_TRUE(report["levelId"].is_number_integer());
        if (c.level <= 8) {
            EXPECT_EQ(report["levelId"], c.level - 1)
                << "the shipped levels' ids are their positions";
        }
    }
    // The level chosen with --level is stored: the next launch without it starts there.
    ProgramStreams again = Pellimo("--headless --no-loading-screen --frames 2 --report - --data-dir " + data.Arg());
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(nlohmann::json::parse(again.out)["level"], 2147483646);
}

// Runs the check both without a folder and with the shipped one named. An empty error stream also
// means no warnings, since the checker prints those there too.
TEST(CheckContent, PassesOnTheShippedContent) {
    for (const std::string& args :
         {std::string("--check-content"), "--check-content '" + kShipped.string() + "'"}) {
        ProgramStreams r = Pellimo(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
        EXPECT_NE(r.out.find("is good"), std::string::npos) << r.out;
    }
}

// The check reads the folder the game would: --content-dir when no DIR follows the flag (it checked
// the shipped content and said "good" for a folder the game then refused), and it refuses two
// folders or a run's outputs, which it would pass over.
TEST(CheckContent, ChecksTheContentDirFolderAndRefusesWhatItWouldPassOver) {
    TempDir content("check_content_dir");
    // The copy creates the destination folder itself, as TempDir leaves it missing.
    fs::copy(kShipped, content.Path(), fs::copy_options::recursive);
    const fs::path wave = content.Path() / "waves" / "Level01_Wave1.json";
    std::ifstream in(wave);
    // The extra parentheses around the first iterator are needed: without them this line would
    // declare a function named text instead of reading the file.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const size_t at = text.find("\"successCount\": 3");
    // The search depends on the exact spacing in the shipped file. If that changes, the test stops
    // here instead of passing npos to replace, which would throw.
    ASSERT_NE(at, std::string::npos);
    // The 17 is the length of the searched text, closing digit included, so only the count
    // changes, from 3 to 30.
    text.replace(at, 17, "\"successCount\": 30");
    // The unnamed stream is closed at the end of this statement, so the edit is on disk before the
    // program reads it.
    std::ofstream(wave) << text;
    // Both orders of the flags must check the edited copy. Exit code 1 with the value 30 proves
    // that, because the shipped folder would pass.
    for (const std::string& flags : {"--check-content --content-dir " + content.Arg(),
                                     "--content-dir " + content.Arg() + " --check-content"}) {
        SCOPED_TRACE(flags);
        ProgramStreams r = Pellimo(flags);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("successCount = 30"), std::string::npos) << r.err;
    }
    // These are faults of the command line, not of the content, hence exit code 2 instead of 1 and
    // nothing on standard output. In the first case the named folder is good, so a program that
    // ignored the other one would exit 0.
    for (const std::string& flags :
         {"--check-content " + kShipped.string() + " --content-dir " + content.Arg(),
          std::string("--check-content --report -"), std::string("--check-content --screenshot a.png")}) {
        SCOPED_TRACE(flags);
        ProgramStreams r = Pellimo(flags);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST(CheckContent, AMissingOrEmptyFolderFails) {
    TempDir dir("no_content");
    // Nothing has created the folder yet, so this is the missing case; the same path is then made
    // and checked while empty, which has a message of its own.
    ProgramStreams missing = Pellimo("--check-content " + dir.Arg());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("content folder not found"), std::string::npos) << missing.err;
    fs::create_directories(dir.Path());
    ProgramStreams empty = Pellimo("--check-content " + dir.Arg());
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_NE(empty.err.find("content folder is empty"), std::string::npos) << empty.err;
}

// A broken copy of the shipped content per case: the checker and the game both print the fault's
// line (file and field) and exit 1.
TEST(CheckContent, FailsNamingFileAndFieldAndTheGameRefusesTheSameContent) {
    // The text replaces the whole file; it is not merged into it. The expected fault may name
    // another file than the one replaced: a spoiled picture is reported at the level that uses it.
    struct Case {
        const char* file;
        const char* text;
        const char* named;  // "file: field"
    };
    // Most entries break a single rule with a value next to its limit: a successCount of 2 with
    // one human, a minimum of 31 over a maximum of 30, a human at x 4.5 where the border is 4. The
    // target at (1, 12) is 1 and 3 away from the exit at (0, 9), and the root of 10 gives the 3.16
    // in the message. For 1e300 the expected text stops before the value, so its printed form is
    // left open.
    const Case cases[] = {
        {"waves/Level01_Wave1.json",
         R"({"successCount": 1, "humans": [{"position": [0,0,0]}], "exits": [], "extra": 1})",
         "waves/Level01_Wave1.json: extra = 1"},
        {"LevelManagerConfig.json", R"({"levels": ["levels/Level01.json"], "skipFirstLevels": 1})",
         "LevelManagerConfig.json: skipFirstLevels = 1"},
        {"LevelManagerConfig.json", R"({"levels": ["levels/Level01.json"], "skipFirstLevels": -1})",
         "LevelManagerConfig.json: skipFirstLevels = -1"},
        {"GiftConfig.json", R"({"levelsAmountToGetGift": 0})",
         "GiftConfig.json: levelsAmountToGetGift = 0"},
        {"GiftConfig.json", R"({"levelsAmountToGetGift": -1})",
         "GiftConfig.json: levelsAmountToGetGift = -1"},
        {"GiftConfig.json", R"({"levelCoinsCollectedMultiplier": -2.5})",
         "GiftConfig.json: levelCoinsCollectedMultiplier = -2.5"},
        {"GiftConfig.json", R"({"levelCoinsCollectedMultiplier": 1e300})",
         "GiftConfig.json: levelCoinsCollectedMultiplier = "},
        {"coin_bonus/DefaultCoinBonus.json", R"({"minCoinBonus": 31, "maxCoinBonus": 30})",
         "coin_bonus/DefaultCoinBonus.json: minCoinBonus = 31"},
        {"levels/Level05.json",
         R"({"levelId": 4, "waves": ["waves/Level05_Wave1.json"], "isBonus": true, "mainTime": -1})",
         "levels/Level05.json: mainTime = -1"},
        {"levels/Level05.json",
         R"({"levelId": 4, "waves": ["waves/Level05_Wave1.json"], "isBonus": true, "additionalTime": -1})",
         "levels/Level05.json: additionalTime = -1"},
        {"levels/Level30.json",
         R"({"levelId": 1, "waves": ["waves/Level30_Wave1.json"], "isBonus": true})",
         "LevelManagerConfig.json: levels[9]"},  // with the other bonus levels below and no baked
                                                 // order: no bonus level left to replay
        {"levels/Level02.json", R"({"levelId": 1, "waves": []})",
         "levels/Level02.json: waves = []"},
        {"waves/Level03_Wave1.json", R"({"humans": [], "exits": [{"position": [0,0,9]}]})",
         "waves/Level03_Wave1.json: humans = []"},
        {"waves/Level03_Wave1.json",
         R"({"successCount": 2, "humans": [{"position": [0,0,0]}], "exits": [{"position": [0,0,9]}]})",
         "waves/Level03_Wave1.json: successCount = 2"},
        {"waves/Level04_Wave1.json", R"({"humans": [{"position": [0,0,0]}], "exits": []})",
         "waves/Level04_Wave1.json: exits = []"},
        {"levels/Level06.json", "{\"levelId\": 5,", "levels/Level06.json: not valid JSON"},
        // Boxes with an axis of zero or less could not be built: the wave never spawned.
        {"waves/Level04_Wave1.json",
         R"({"humans": [{"position": [0,0,0]}], "exits": [{"position": [0,0,9]}], "obstacles": [{"config": "obstacles/Crate.json", "position": [0,0.5,5], "size": [1,0,1]}]})",
         "waves/Level04_Wave1.json: obstacles[0].size = [1.0,0.0,1.0]"},
        {"waves/Level04_Wave1.json",
         R"({"humans": [{"position": [0,0,0]}], "exits": [{"position": [0,0,9]}], "destroyerZones": [{"center": [0,4,7.5], "size": [40,-1,50]}]})",
         "waves/Level04_Wave1.json: destroyerZones[0].size = [40.0,-1.0,50.0]"},
        // A wave without borders plays on the default ones (x from -4 to 4): checked on them.
        {"waves/Level04_Wave1.json",
         R"({"humans": [{"position": [4.5,0,3]}], "exits": [{"position": [0,0,9]}]})",
         "waves/Level04_Wave1.json: humans[0].position = [4.5,0.0,3.0]"},
        // An exit inside a target's pull takes the riders flying to the target.
        {"waves/Level04_Wave1.json",
         R"({"humans": [{"position": [0,0,0]}], "exits": [{"position": [0,0,9]}], "targets": [{"position": [1,0,12]}]})",
         "waves/Level04_Wave1.json: targets[0].position = [1.0,0.0,12.0]: lies 3.16 from exits[0]"},
        // A picture must be one the game can show: a PNG, readable, inside the content folder.
        {"levels/Level02.json",
         R"({"levelId": 1, "waves": ["waves/Level02_Wave1.json"], "backgroundTexture": "levels/Level01.json"})",
         "levels/Level02.json: backgroundTexture = \"levels/Level01.json\""},
        {"backgrounds/meadow.png", "not a picture",
         "levels/Level02.json: backgroundTexture = \"backgrounds/meadow.png\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // A fresh copy for each case keeps one fault from showing up in the next; the folder is
        // removed at the end of the round, so the same name can be used again.
        TempDir content("broken_content");
        fs::copy(kShipped, content.Path(), fs::copy_options::recursive);
        if (std::string(c.file) ==
            "levels/Level30.json") {  // the empty bonus pool needs every bonus level low
            // Level30 alone is not enough for this case. The other five bonus levels get levelId 0
            // and Level30 gets 1, which puts them all below the shipped skipFirstLevels of 5.
            for (const char* bonus : {"05", "10", "15", "20", "25"})
                std::ofstream(content.Path() / ("levels/Level" + std::string(bonus) + ".json"))
                    << R"({"levelId": 0, "waves": ["waves/Level)" << bonus
                    << R"(_Wave1.json"], "isBonus": true})";
            nlohmann::ordered_json manager;
            // The reading stream is a temporary and is closed before the same file is opened again
            // with trunc. Reading and writing in one statement could empty the file before it was
            // parsed.
            std::ifstream(content.Path() / "LevelManagerConfig.json") >> manager;
            manager.erase("bakedRandomLevels");
            std::ofstream(content.Path() / "LevelManagerConfig.json", std::ios::trunc) << manager.dump(2);
        }
        std::ofstream(content.Path() / c.file, std::ios::trunc) << c.text;
        // The program prints the folder as it was given, without the quotes, so the expected text
        // is built from the plain path.
        const std::string named = content.Path().string() + "/" + c.named;
        ProgramStreams check = Pellimo("--check-content " + content.Arg());
        EXPECT_EQ(check.exitCode, 1);
        EXPECT_NE(check.err.find(named), std::string::npos) << check.err;
        TempDir data("refused_data");
        ProgramStreams game = Pellimo("--headless --no-loading-screen --frames 30 --content-dir " + content.Arg() +
                                  " --data-dir " + data.Arg());
        EXPECT_EQ(game.exitCode, 1) << "refused, never a signal";
        // The same lines, but for the checker's warnings (the game prints none).
        std::string checkErrors;
        // Copies the error text line by line, leaving out lines that start with the nine
        // characters "warning: ". For "warning: a\nb\n" the first round ends at 10 and is dropped,
        // the second runs from 11 to 12 and keeps "b\n". A last line without a newline ends at the
        // text's size, where substr takes just what is left.
        for (size_t at = 0, end; at < check.err.size(); at = end + 1) {
            end = check.err.find('\n', at);
            if (end == std::string::npos) end = check.err.size();
            if (check.err.compare(at, 9, "warning: ") != 0) checkErrors += check.err.substr(at, end - at + 1);
        }
        // Compares the complete text, so the game must report the same faults in the same order,
        // with nothing added.
        EXPECT_EQ(game.err, checkErrors) << "the same lines";
        EXPECT_FALSE(fs::exists(data.Path())) << "refused before anything is written";
    }
}

}  // namespace
