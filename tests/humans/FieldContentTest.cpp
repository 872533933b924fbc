// The humans' content: the shipped assets and waves play, a broken copy per fault the checker
// must name (file, field, value), and the headless report of the wave's humans.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "support/ContentCopy.h"
#include "support/ProgramRun.h"
#include "game/content/GameContent.h"
#include "humans/FieldContent.h"
#include "humans/FieldScenario.h"

namespace pellimo {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const fs::path kShipped = testsupport::kShippedContent;

using testsupport::ContentCopy;

// Every fault the game and the humans' checker find, one line each.
ContentErrors Check(const fs::path& dir) {
    ContentReport report = ReadContent(dir);
    ReadFieldContent(dir, report.errors, &report.content);
    return report.errors;
}

TEST(FieldContentTest, ShippedContentGivesEveryLevelARealField) {
    ASSERT_TRUE(Check(kShipped).empty());
    LoadedContent content = LoadAllContent(kShipped);
    EXPECT_EQ(content.field->commonHuman->currency, Currency::POINT);
    EXPECT_EQ(content.field->goldHuman->currency, Currency::COIN);
    int levelsWithFields = 0;
    for (const auto& level : content.game.levelManager->levels) {
        bool real = true;
        for (const auto& wave : level->waves)
            real = real && wave->borders && !wave->exits.empty() && !wave->targets.empty();
        levelsWithFields += real ? 1 : 0;
    }
    EXPECT_GE(levelsWithFields, 5);
}

TEST(FieldContentTest, CheckerNamesFileFieldAndValue) {
    struct Case {
        const char* name;
        const char* file;
        const char* field;
        std::function<void(Json&)> edit;
    };
    const std::vector<Case> cases = {
        {"zero human speed", "humans/CommonHuman.json", "speed", [](Json& j) { j["speed"] = 0; }},
        {"negative gold speed", "humans/GoldHuman.json", "speed", [](Json& j) { j["speed"] = -1; }},
        {"gold human worth no coin", "humans/GoldHuman.json", "currency", [](Json& j) { j["currency"] = "POINT"; }},
        {"zero exit radius", "exits/Exit.json", "interactionRadius", [](Json& j) { j["interactionRadius"] = 0; }},
        {"negative gravity radius", "exits/Target.json", "gravitationRadius", [](Json& j) { j["gravitationRadius"] = -2; }},
        {"negative obstacle speed", "obstacles/Slider.json", "speed", [](Json& j) { j["speed"] = -2; }},
        {"unknown rotate type", "obstacles/Saw.json", "rotateType", [](Json& j) { j["rotateType"] = "Spin"; }},
        {"zero successCount", "waves/Level01_Wave1.json", "successCount", [](Json& j) { j["successCount"] = 0; }},
        {"exit outside the field", "waves/Level01_Wave1.json", "exits[1].position",
         [](Json& j) { j["exits"][1]["position"] = {9.0, 0.0, 14.0}; }},
        {"target outside the field", "waves/Level02_Wave1.json", "targets[0].position",
         [](Json& j) { j["targets"][0]["position"] = {0.0, 0.0, -3.0}; }},
        {"patrol waypoint outside the field", "waves/Level04_Wave1.json", "humans[1].patrolPath[1]",
         [](Json& j) { j["humans"][1]["patrolPath"][1] = {-1.0, 0.0, 16.0}; }},
        {"obstacle waypoint outside the field", "waves/Level06_Wave1.json", "obstacles[0].path[1]",
         [](Json& j) { j["obstacles"][0]["path"][1] = {7.0, 0.5, 9.0}; }},
        {"exit config that does not exist", "waves/Level03_Wave1.json", "exits[0].config",
         [](Json& j) { j["exits"][0]["config"] = "exits/Nope.json"; }},
        // A standing crate is carved out of the humans' mesh (a sliding one is not).
        {"human inside a standing crate", "waves/Level09_Wave1.json", "humans[0].position",
         [](Json& j) { j["humans"][0]["position"] = {2.4, 0.0, 7.2}; }},
        {"target on a standing crate's edge", "waves/Level09_Wave1.json", "targets[0].position",
         [](Json& j) { j["targets"][0]["position"] = {3.1, 0.0, 7.0}; }},
        {"obstacle config not an asset", "waves/Level06_Wave1.json", "obstacles[0].config",
         [](Json& j) { j["obstacles"][0]["config"] = "humans"; }},
        // Riders pulled to this target would cross the exit at [4.5, 0, 10] on their way in.
        {"target beside an exit", "waves/Level22_Wave1.json", "targets[0].position",
         [](Json& j) { j["targets"][0]["position"] = {4.0, 0.0, 12.0}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentCopy copy;
        copy.Edit(c.file, c.edit);
        const ContentErrors errors = Check(copy.Dir());
        ASSERT_EQ(errors.size(), 1u) << [&] { std::string t; for (auto& e : errors) t += e.ToLine() + "\n"; return t; }();
        EXPECT_NE(errors[0].file.find(c.file), std::string::npos) << errors[0].ToLine();
        EXPECT_EQ(errors[0].field, c.field) << errors[0].ToLine();
        EXPECT_FALSE(errors[0].value.empty()) << errors[0].ToLine();
    }
}

// The command line reports the wave's humans at start and by state.
TEST(FieldContentTest, HeadlessReportCountsTheWavesHumans) {
    const testing_support::TempFolder data;
    const ProgramRun run =
        PellimoOut("--headless --no-loading-screen --level 4 --frames 30 --data-dir " + data.Path().string() + " --report -");
    EXPECT_EQ(run.exitCode, 0);
    const Json report = Json::parse(run.output);
    const Json& humans = report.at("humans");
    EXPECT_EQ(humans.at("atStart"), 10);  // waves/Level04_Wave1.json
    EXPECT_EQ(humans.at("states").at("PATROL"), 4);
    EXPECT_EQ(humans.at("states").at("IDLE"), 6);
    EXPECT_EQ(humans.at("states").at("RUN"), 0);
    EXPECT_EQ(humans.at("caught"), 0);
    EXPECT_EQ(humans.at("escaped"), 0);
}

// A level played only from the baked replay order names configs like any other (an exit naming
// an obstacle's config crashed the field's building).
TEST(FieldContentTest, ABakedReplayWaveMustNameReadableConfigs) {
    ContentCopy copy;
    {
        std::ifstream in(copy.Dir() / "waves/Level01_Wave1.json");
        Json w = Json::parse(in);
        w["exits"][0]["config"] = "obstacles/Crate.json";  // a file, but no exit config
        copy.Write("waves/Replay_Wave1.json", w.dump(2));
    }
    {
        std::ifstream in(copy.Dir() / "levels/Level01.json");
        Json l = Json::parse(in);
        l["levelId"] = 100;
        l["waves"] = {"waves/Replay_Wave1.json"};
        copy.Write("levels/Replay.json", l.dump(2));
    }
    // In place of the baked order's first (regular) entry.
    copy.Edit("LevelManagerConfig.json", [](Json& j) { j["bakedRandomLevels"][0] = "levels/Replay.json"; });
    const ContentErrors errors = Check(copy.Dir());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].field, "exits[0].config");
}

// A human placed off the field never reaches the walkable mesh: its wave could not end.
TEST(FieldContentTest, AHumanOutsideTheFieldIsRefused) {
    ContentCopy copy;
    copy.Edit("waves/Level01_Wave1.json", [](Json& j) { j["humans"][4]["position"] = {9.0, 0.0, 3.0}; });
    const ContentErrors errors = Check(copy.Dir());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].field, "humans[4].position");
}

}  // namespace
}  // namespace pellimo
