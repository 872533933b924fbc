// The ladle's and camera's content: the shipped assets read cleanly, and the checker names file,
// field and value for what the ladle cannot use, in the checker and in the game alike.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <filesystem>
#include <fstream>

#include "support/ProgramRun.h"
#include "support/ContentCopy.h"
#include "ladle/LadleContent.h"

namespace pellimo {
namespace {

namespace fs = std::filesystem;

const fs::path kShipped = testsupport::kShippedContent;

// mkdtemp writes the generated name over the X characters, so the pattern has to be a writable
// array and not a pointer to a literal. The directory exists on return, and the calling test
// removes it.
fs::path TempDir() {
    char pattern[] = "/tmp/pellimo-ladle-content-XXXXXX";
    return mkdtemp(pattern);
}

TEST(LadleContent, TheShippedAssetsReadWithoutFaults) {
    ContentErrors errors;
    const LadleContent c = ReadLadleContent(kShipped, nullptr, errors);
    // Reading collects faults instead of stopping at the first, so one run of this test lists
    // everything that is wrong with the shipped assets.
    for (const ContentError& e : errors) ADD_FAILURE() << e.ToLine();
    // An assertion and not an expectation, because the lines below dereference ladleConfig and
    // would crash the test program if it had not loaded.
    ASSERT_TRUE(c.ladleConfig && c.bonusLevelConfig);
    EXPECT_EQ(c.ladleConfig->maxHumansInLadle, 20);
    ASSERT_TRUE(c.ladleConfig->DefaultLadlePositionConfig);
    EXPECT_NEAR(c.ladleConfig->DefaultLadlePositionConfig->position.z, -2.835f, 1e-6f);
    EXPECT_GE(c.cameraConfigs.size(), 2u);
    // Poses are keyed by their path relative to the content directory, the same form in which a
    // ladle configuration names its DefaultLadlePositionConfig.
    EXPECT_TRUE(c.positions.count("ladle/positions/DefaultLadlePosition.json"));
}

TEST(LadleContent, TheCheckerAndTheGameRefuseWhatTheLadleCannotUse) {
    struct Case {
        const char* file;
        const char* text;
        const char* named;  // "file: field = value"
    };
    // Nested 100,000 deep: printing or comparing the parsed value would overflow the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // These strings must outlive the case table, which keeps only their c_str() pointers. The
    // wrapping adds to the depth: one level for the camera's object, two for the object and array
    // of the layers.
    const std::string deepCamera = "{\"width\": " + deep + "}";
    const std::string deepLayers = "{\"ignore\": [" + deep + "]}";
    // The named text follows the checker's printing, not the source: [0, 1, 1] appears as [0,1,1],
    // and 1e38 as 1e+38. The file at fault need not be the file replaced: moving FieldStart.json
    // to z = -16 is reported against the wave's destroyer zone. The replaced wave's zone spans z
    // -2 to 17 around borders from 0 to 15 and is still refused, so lying just outside the borders
    // is not enough.
    const Case cases[] = {
        {"camera/Camera_9x16.json", deepCamera.c_str(),
         "camera/Camera_9x16.json: not valid JSON: nests arrays or objects deeper than 64 levels"},
        {"physics/layers.json", deepLayers.c_str(), "physics/layers.json"},
        {"ladle/LadleConfig.json",
         R"({"defaultScale": [0, 1, 1], "DefaultLadlePositionConfig": "ladle/positions/DefaultLadlePosition.json"})",
         "ladle/LadleConfig.json: defaultScale = [0,1,1]"},
        {"ladle/BonusLadleConfig.json",
         R"({"defaultScale": [1, -2, 1], "DefaultLadlePositionConfig": "ladle/positions/DefaultLadlePosition.json"})",
         "ladle/BonusLadleConfig.json: defaultScale = [1,-2,1]"},
        {"ladle/LadleConfig.json", R"({"defaultScale": [1, 1, 1]})",
         "ladle/LadleConfig.json: DefaultLadlePositionConfig"},
        {"ladle/LadleConfig.json",
         R"({"defaultScale": [1, 1, 1], "DefaultLadlePositionConfig": null})",
         "ladle/LadleConfig.json: DefaultLadlePositionConfig = null"},
        {"ladle/LadleConfig.json",
         R"({"defaultScale": [1, 1, 1], "DefaultLadlePositionConfig": "ladle/positions/Nowhere.json"})",
         "ladle/positions/Nowhere.json: file not found"},
        {"ladle/LadleConfig.json",
         R"({"defaultScale": [1, 1, 1], "speedd": 1, "DefaultLadlePositionConfig": "ladle/positions/DefaultLadlePosition.json"})",
         "ladle/LadleConfig.json: speedd = 1"},
        {"ladle/positions/DefaultLadlePosition.json", R"({"position": [0, "up", 0]})",
         "ladle/positions/DefaultLadlePosition.json: position"},
        {"camera/Camera_9x16.json", R"({"width": 0, "height": 16})",
         "camera/Camera_9x16.json: width = 0"},
        {"physics/layers.json", R"({"ignore": [["Ladle", "Nobody"]]})", "physics/layers.json"},
        // Steering the game cannot play: the ladle flies off, turns to NaN, steers backwards,
        // or holds nobody.
        {"ladle/LadleConfig.json",
         R"({"friction": -0.5, "defaultScale": [1, 1, 1], "DefaultLadlePositionConfig": "ladle/positions/DefaultLadlePosition.json"})",
         "ladle/LadleConfig.json: friction = -0.5"},
        {"ladle/LadleConfig.json",
         R"({"speed": 1e38, "defaultScale": [1, 1, 1], "DefaultLadlePositionConfig": "ladle/positions/DefaultLadlePosition.json"})",
         "ladle/LadleConfig.json: speed = 1e+38"},
        {"ladle/LadleConfig.json",
         R"({"maxSpeed": -8, "defaultScale": [1, 1, 1], "DefaultLadlePositionConfig": "ladle/positions/DefaultLadlePosition.json"})",
         "ladle/LadleConfig.json: maxSpeed = -8"},
        {"ladle/BonusLadleConfig.json",
         R"({"maxHumansInLadle": 0, "defaultScale": [1, 1, 1], "DefaultLadlePositionConfig": "ladle/positions/DefaultLadlePosition.json"})",
         "ladle/BonusLadleConfig.json: maxHumansInLadle = 0"},
        {"ladle/LadleConfig.json",
         R"({"positionSmooth": 1.5, "defaultScale": [1, 1, 1], "DefaultLadlePositionConfig": "ladle/positions/DefaultLadlePosition.json"})",
         "ladle/LadleConfig.json: positionSmooth = 1.5"},
        // A destroyer zone with an edge where the ladle carries riders (they counted as caught):
        // short of the field's borders, or of the ladle's start.
        {"waves/Level01_Wave1.json",
         R"({"humans": [{"position": [0, 0, 3]}], "exits": [{"position": [0, 0, 14]}],
             "borders": {"leftBottom": [-5, 0, 0], "rightTop": [5, 0, 15]},
             "destroyerZones": [{"center": [0, 2, 7.5], "size": [14, 8, 19]}]})",
         R"(waves/Level01_Wave1.json: destroyerZones[0] = {"center":[0.0,2.0,7.5],"size":[14.0,8.0,19.0]}: must enclose the field's borders)"},
        {"ladle/positions/FieldStart.json", R"({"position": [0, 0.029, -16]})",
         "waves/Level01_Wave1.json: destroyerZones[0] = "},
    };
    // One data directory serves all the cases. It must still be empty after each game run, so a
    // case that writes into it makes the later ones fail too; look at the first failure.
    const fs::path data = TempDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // A new copy for each case keeps the faults apart: the rest of the content is as shipped,
        // and only the file written next differs.
        const testsupport::ContentCopy copy("ladle");
        copy.Write(c.file, c.text);
        const std::string content = copy.Dir().string();
        const ProgramRun check = PellimoErr("--check-content " + content);
        EXPECT_EQ(check.exitCode, 1);
        // A substring search, since a single bad file may cause further faults elsewhere and the
        // table gives only the start of some messages. The content directory is put in front,
        // which pins the fault to the copy under test.
        EXPECT_NE(check.output.find(content + "/" + c.named), std::string::npos) << check.output;
        const ProgramRun game = PellimoErr("--headless --frames 5 --content-dir " + content +
                                           " --data-dir " + data.string());
        EXPECT_EQ(game.exitCode, 1);
        // The checker's output has already been searched for the fault, so demanding the identical
        // text from the game proves that it names the same faults in the same order. Wording that
        // differs between the two breaks this line.
        EXPECT_EQ(game.output, check.output);
        // Refused before anything is written.
        EXPECT_TRUE(fs::is_empty(data));
    }
    fs::remove_all(data);
}

// Calls the reader directly on a directory that holds a single camera file and nothing else. Other
// faults may be reported for the absent content, so the test looks for one particular entry and
// does not count them.
TEST(LadleContent, FewerThanTwoCameraSetUpsAreRefused) {
    const fs::path dir = TempDir();
    fs::create_directories(dir / "camera");
    std::ofstream(dir / "camera" / "One.json") << R"({"width": 9, "height": 16})";
    ContentErrors errors;
    ReadLadleContent(dir, nullptr, errors);
    bool named = false;
    // The fault is filed against the camera directory, as no single file is to blame, and its
    // value is the number of set-ups found, here 1. The path is compared in generic form, with
    // forward slashes.
    for (const ContentError& e : errors)
        named = named || (e.file == (dir / "camera").generic_string() && e.value == "1");
    EXPECT_TRUE(named);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pellimo
