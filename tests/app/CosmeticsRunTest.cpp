// The cosmetics in a run: the stored skins and shape are the ones the game loads from the
// archives beside the program, a damaged archive falls back to DEFAULT with one error line and
// leaves the save as it was, and --list-archive prints an archive's objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"

namespace pellimo {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;

const std::string kBundles = std::filesystem::path(PELLIMO_BINARY).parent_path() / "data" / "AssetBundles" / "Android";

void WriteSettings(const TempFolder& data, const std::string& text) {
    std::ofstream(data / "settings.json") << text;
}

constexpr const char* kOwnsNinjaCowHorns =
    R"({"LAST_USED_HUMAN_SKIN_KEY":"NINJA","LAST_USED_LADLE_SKIN_KEY":"COW","LAST_USED_LADLE_SHAPE_KEY":"HORNS"})";

TEST(CosmeticsRunTest, TheStoredItemsAreLoaded) {
    TempFolder data;
    WriteSettings(data, kOwnsNinjaCowHorns);
    const ProgramRun run = PellimoOut("--headless --frames 5 --data-dir " + data.Path().string() + " --report -");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto report = nlohmann::json::parse(run.output);
    EXPECT_EQ(report["cosmetics"]["humanSkin"]["loaded"], "NINJA");
    EXPECT_EQ(report["cosmetics"]["ladleSkin"]["loaded"], "COW");
    EXPECT_EQ(report["cosmetics"]["ladleShape"]["loaded"], "HORNS");
}

TEST(CosmeticsRunTest, ADamagedArchiveFallsBackToDefaultAndKeepsTheSave) {
    TempFolder data, assets;
    const auto folder = assets / "AssetBundles" / "Android";
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(kBundles))
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    std::ofstream(folder / "human_ninja", std::ios::trunc) << "PK but not really";
    // A complete settings file, so a start-up that changed anything would show.
    WriteSettings(data, R"({"LAST_USED_HUMAN_SKIN_KEY":"NINJA","LAST_USED_LADLE_SHAPE_KEY":"HORNS",)"
                        R"("LAST_USED_LADLE_SKIN_KEY":"COW","LEVEL_ID_KEY":0,)"
                        R"("USER_ID_KEY":"d1cfadb9-e2b4-4f41-bf53-17123ca3c02a"})");
    const std::string before = ReadFile(data / "settings.json");

    const ProgramStreams run = PellimoStreams("--headless --frames 5 --data-dir " + data.Path().string() +
                                              " --assets-dir " + assets.Path().string() + " --report -");
    EXPECT_EQ(run.exitCode, 1);  // an error was logged
    EXPECT_NE(run.err.find((folder / "human_ninja").string() + ": -: not a zip archive"), std::string::npos) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["cosmetics"]["humanSkin"]["stored"], "NINJA");
    EXPECT_EQ(report["cosmetics"]["humanSkin"]["loaded"], "DEFAULT");
    EXPECT_EQ(report["cosmetics"]["ladleShape"]["loaded"], "HORNS");
    // Every start stores its reminders' due times and, from the settings screen, the sound and
    // vibration switches as they were (on when never set); everything else is as it was.
    nlohmann::json after = nlohmann::json::parse(ReadFile(data / "settings.json"));
    for (const char* key : {"ONE_DAY_PUSH_LAUNCH_TIME_KEY", "THREE_DAYS_PUSH_LAUNCH_TIME_KEY",
                            "SEVEN_DAYS_PUSH_LAUNCH_TIME_KEY"})
        after.erase(key);
    for (const char* key : {"Sound", "Vibration"}) {
        EXPECT_EQ(after.value(key, -1), 1) << key;
        after.erase(key);
    }
    EXPECT_EQ(after, nlohmann::json::parse(before));
}

TEST(CosmeticsRunTest, ListArchivePrintsTheObjectsInOrder) {
    const ProgramStreams run = PellimoStreams("--list-archive " + kBundles + "/ladleshape_horseshoe");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "0 material Preview\n1 picture thumbnail\n2 mesh HorseShoe\n");
    const ProgramStreams missing = PellimoStreams("--list-archive " + kBundles + "/ladleshape_nothing");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("ladleshape_nothing: -: missing"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace pellimo
