// The saves' tools of the program: --print-saves, --save-journal and the kill switch the kill
// soak stops the game with in the middle of a save.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/TempFolder.h"
#include "support/ProgramRun.h"

namespace {

using pellimo::PellimoStreams;
using pellimo::RunCommand;
using testing_support::ListFolder;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// These tests run the built program in a temporary data folder and check what the save tools leave
// behind. One run sets up or changes the saves, then a later --print-saves run or the journal file
// shows the result. They rely on --level counting from 1 while LEVEL_ID_KEY counts from 0, so
// level 5 is read back as 4. This helper splits a journal into lines; a final newline adds no
// empty line, so line counts can be compared directly.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(PrintSaves, PrintsEveryValueAsJsonAndExitsOneWhenTheSavesNeededRecovery) {
    TempFolder dir;
    const std::string data = " --data-dir " + (dir / "data").string();
    ASSERT_EQ(PellimoStreams("--headless --no-loading-screen --frames 2 --level 5" + data).exitCode, 0);
    // A valid value written by hand must be printed as it stands, which shows that the listing
    // reads the files and not just defaults.
    WriteFile(dir / "data" / "ladle_skins.json", "[\"DEFAULT\",\"GOLD\"]");

    auto run = PellimoStreams("--print-saves" + data);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto saves = nlohmann::json::parse(run.out);
    EXPECT_EQ(saves["LEVEL_ID_KEY"], 4);
    EXPECT_EQ(saves["ladle_skins"], (nlohmann::json{"DEFAULT", "GOLD"}));
    EXPECT_EQ(saves["humans_skins"], (nlohmann::json{"DEFAULT"}));
    EXPECT_EQ(saves["LAST_HOURLY_BONUS_CLICK_TIME"], "0");
    EXPECT_EQ(saves["USER_ID_KEY"].get<std::string>().size(), 36u);
    // An exact count, so adding or removing a saved value means changing this number too.
    EXPECT_EQ(saves.size(), 19u) << "every value of the progress";

    // A value the program does not accept: the listing falls back to the default, names the file
    // on stderr and exits 1, yet stdout stays parseable JSON.
    WriteFile(dir / "data" / "humans_skins.json", "[\"DEFAULT\",\"PIRATE\"]");
    run = PellimoStreams("--print-saves" + data);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("humans_skins.json"), std::string::npos) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["humans_skins"], (nlohmann::json{"DEFAULT"}));

    EXPECT_EQ(PellimoStreams("--print-saves --report -" + data).exitCode, 2);
}

TEST(SaveJournal, EachSaveIsABeginWithItsValueThenItsDone) {
    TempFolder dir;
    const std::string journal = (dir / "journal.txt").string();
    const auto run = PellimoStreams("--headless --no-loading-screen --frames 2 --level 7 --data-dir " + (dir / "data").string() +
                                    " --save-journal " + journal);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = Lines(ReadFile(journal));
    ASSERT_GE(lines.size(), 4u);
    // The data folder is new, so the user id is the first thing saved. Its value differs between
    // runs, hence only the start of the line is compared.
    EXPECT_EQ(lines[0].rfind("begin 1 USER_ID_KEY \"", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "done 1");
    bool level = false;
    // Lines go in pairs: i = 0 and 1 belong to save 1, i = 2 and 3 to save 2. A begin followed by
    // another begin would break the pairing and fail here.
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string seq = std::to_string(i / 2 + 1);
        EXPECT_EQ(lines[i].rfind("begin " + seq + " ", 0), 0u) << lines[i];
        EXPECT_EQ(lines[i + 1], "done " + seq);
        level = level || lines[i] == "begin " + seq + " LEVEL_ID_KEY 6";
    }
    EXPECT_TRUE(level) << ReadFile(journal);

    // A journal that cannot be opened stops the program with a usage error instead of letting it
    // play unjournalled.
    const auto bad = PellimoStreams("--headless --no-loading-screen --frames 2 --data-dir " + (dir / "data").string() +
                                    " --save-journal " + (dir / "no" / "such" / "j.txt").string());
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--save-journal"), std::string::npos) << bad.err;
}

// Killed in its first save at each step, the next start loads the old or the new value with no
// recovery and no temporary file left; the journal shows the save in flight.
TEST(SaveKillSwitch, AKillAtEachStepOfASaveLeavesTheOldOrTheNewValue) {
    for (const char* step : {"create", "write", "fsync", "rename"}) {
        SCOPED_TRACE(step);
        TempFolder dir;
        const std::string data = " --data-dir " + (dir / "data").string();
        // Stores the old value, 1, and gets the first-run saves such as the user id out of the
        // way, so that save 1 of the next run is the level.
        ASSERT_EQ(PellimoStreams("--headless --no-loading-screen --frames 2 --level 2" + data).exitCode, 0);
        const std::string journal = (dir / "j.txt").string();
        // The variable holds the save's number and the step, and needs the quotes because of the
        // space between them. The status is echoed because the shell's own exit code would be that
        // of echo.
        const auto killed = RunCommand(std::string("PELLIMO_KILL_IN_SAVE='1 ") + step + "' " + PELLIMO_BINARY +
                                       " --headless --no-loading-screen --frames 2 --level 9" + data + " --save-journal " + journal +
                                       " 2>/dev/null; echo status=$?");
        // 137 is 128 + 9, the shell's status for a process ended by SIGKILL.
        EXPECT_NE(killed.output.find("status=137"), std::string::npos) << killed.output;
        EXPECT_EQ(Lines(ReadFile(journal)), std::vector<std::string>{"begin 1 LEVEL_ID_KEY 8"});
        const auto next = PellimoStreams("--print-saves" + data);
        EXPECT_EQ(next.exitCode, 0) << next.err;
        const int level = nlohmann::json::parse(next.out)["LEVEL_ID_KEY"];
        // Only after the rename is the new file in place, so that step gives 8 (level 9); the
        // three earlier ones still give 1 (level 2).
        EXPECT_EQ(level, std::string(step) == "rename" ? 8 : 1);
        for (const std::string& name : ListFolder(dir / "data"))
            EXPECT_EQ(name.find(".tmp."), std::string::npos) << name;
    }
}

}  // namespace
