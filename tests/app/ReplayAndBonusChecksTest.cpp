// The content checker's faults of the replay order, the coin ranges and the bonus levels, each a
// line naming file, field and value with exit 1 (and the game refusing the same content); and its
// warning channel: a levelId off its position prints a warning, and the check still passes.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/PngFile.h"
#include "platform/TempFolder.h"
#include "support/ContentCopy.h"
#include "support/ProgramRun.h"

namespace {

using Json = nlohmann::ordered_json;
using testsupport::ContentCopy;

// One way to spoil the content. The function gets the copy as its argument because a lambda can
// only become a plain function pointer if it captures nothing. The expected line is searched for
// as a substring, so it may stop before the end of the message.
struct Case {
    const char* what;
    void (*breakIt)(const ContentCopy&);
    const char* line;  // the start of the expected line, after the content folder
};

TEST(ReplayAndBonusChecks, EachFaultIsOneLineAndTheGameRefusesTheContent) {
    // The order faults build on the shipped list of 25: erasing index 24 drops the last entry and
    // leaves 24. Level02 has levelId 1, under the skipFirstLevels of 5, so it may not be replayed.
    const Case cases[] = {
        {"replay order one short",
         [](const ContentCopy& c) { c.Edit("LevelManagerConfig.json", [](Json& j) { j["bakedRandomLevels"].erase(24); }); },
         "LevelManagerConfig.json: bakedRandomLevels = [24 entries]: must hold 25 entries"},
        {"bonus level off a bonus position",
         [](const ContentCopy& c) {
             // A swap keeps the count at 25, so the length rule stays quiet and the position rule
             // must find the fault. Level15 moves from index 4 to index 0, which is the index the
             // message names.
             c.Edit("LevelManagerConfig.json", [](Json& j) { std::swap(j["bakedRandomLevels"][0], j["bakedRandomLevels"][4]); });
         },
         "LevelManagerConfig.json: bakedRandomLevels[0] = \"levels/Level15.json\": a bonus level at a regular position"},
        {"teaching level in the replay order",
         [](const ContentCopy& c) { c.Edit("LevelManagerConfig.json", [](Json& j) { j["bakedRandomLevels"][0] = "levels/Level02.json"; }); },
         "LevelManagerConfig.json: bakedRandomLevels[0] = \"levels/Level02.json\": its levelId 1 is below skipFirstLevels 5"},
        {"negative coin bonus",
         [](const ContentCopy& c) { c.Patch("coin_bonus/RichCoinBonus.json", {{"minCoinBonus", -5}}); },
         "coin_bonus/RichCoinBonus.json: minCoinBonus = -5: must not be negative"},
        {"saw in a bonus level",
         [](const ContentCopy& c) {
             // Lists of name and value pairs become JSON objects, other lists become arrays. So
             // obstacles is an array holding one saw, and path is an array of two points.
             c.Patch("waves/Level05_Wave1.json",
                     {{"obstacles", {{{"config", "obstacles/Saw.json"}, {"position", {0.0, 0.4, 10.0}}, {"size", {1.4, 0.8, 0.2}},
                                      {"path", {{-2.0, 0.4, 10.0}, {2.0, 0.4, 10.0}}}}}}});
         },
         "waves/Level05_Wave1.json: obstacles[0].config = \"obstacles/Saw.json\": is deadly"},
        {"a human skin repainted gold",
         [](const ContentCopy& c) {
             // Overwrites the skin with a single flat colour, which is why the message says 100%
             // of pixels. The Lab figures in the expected text follow from this colour; change one
             // and the other must change too.
             engine::WritePng((c.Dir() / "cosmetics/human_skins/NINJA.png").string(),
                              engine::FilledImage(256, 256, {250, 205, 45, 255}));
         },
         "cosmetics/human_skins/NINJA.png: dominant colour = Lab [84,2,78] (dE 3 from gold), 100% of pixels near "
         "gold: passes for a gold human"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ContentCopy content("broken_replay");
        // Must come before both runs, since the checker and the game each read the spoiled files
        // from disk.
        c.breakIt(content);
        const std::string line = content.Dir().string() + "/" + c.line;
        const pellimo::ProgramStreams check = pellimo::PellimoStreams("--check-content " + content.Dir().string());
        EXPECT_EQ(check.exitCode, 1);
        EXPECT_NE(check.err.find(line), std::string::npos) << check.err;
        const testing_support::TempFolder data;
        // The loading screen is left on here, so the refusal has to work on the normal start as
        // well, with the same line as the checker's.
        const pellimo::ProgramStreams game = pellimo::PellimoStreams(
            "--headless --frames 30 --content-dir " + content.Dir().string() + " --data-dir " + (data.Path() / "d").string());
        EXPECT_EQ(game.exitCode, 1) << game.err;
        EXPECT_NE(game.err.find(line), std::string::npos) << game.err;
    }
}

TEST(ReplayAndBonusChecks, ALevelIdOffItsPositionIsAWarningOnly) {
    const ContentCopy content("level_id_off");
    // Level07 is at position 6 counted from 0, so an id of 20 is off. The exit code stays 0 and
    // the verdict on standard output is still good, while the warning goes to the error stream.
    content.Patch("levels/Level07.json", {{"levelId", 20}});
    const pellimo::ProgramStreams check = pellimo::PellimoStreams("--check-content " + content.Dir().string());
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_NE(check.err.find("warning: " + content.Dir().string() + "/levels/Level07.json: levelId = 20: differs from the "
                                                                     "level's position 6"),
              std::string::npos)
        << check.err;
    EXPECT_NE(check.out.find("is good"), std::string::npos) << check.out;
    // The shipped content has none.
    EXPECT_EQ(pellimo::PellimoStreams("--check-content").err.find("warning"), std::string::npos);
}

}  // namespace
