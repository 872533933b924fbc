// Reading content: the shipped folder, defaults for missing fields, and a broken copy per fault
// the reader must name (file and field), including content that would crash or hang the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "support/ContentCopy.h"
#include "game/content/GameContent.h"

namespace pellimo {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Used for reading alone; tests that need other content change a ContentCopy.
const fs::path kShipped = testsupport::kShippedContent;

using testsupport::ContentCopy;

// Puts each fault on a line of its own for a failure message; no faults give an empty text.
std::string Lines(const ContentErrors& errors) {
    std::string text;
    for (const auto& e : errors) text += "\n  " + e.ToLine();
    return text;
}

TEST(Content, TheShippedContentReadsWithoutFaults) {
    ContentReport report = ReadContent(kShipped);
    ASSERT_TRUE(report.ok()) << Lines(report.errors);
    const auto& levels = report.content.levelManager->levels;
    // Lower bounds, so levels can be added without touching this test, while the gift and coin
    // values further down are pinned exactly.
    ASSERT_GE(levels.size(), 5u);
    int bonusLevels = 0;
    for (const auto& level : levels) {
        EXPECT_FALSE(level->waves.empty()) << level->file;
        bonusLevels += level->isBonus ? 1 : 0;
    }
    EXPECT_GE(bonusLevels, 1);
    EXPECT_EQ(report.content.giftConfig->levelsAmountToGetGift, 3);
    EXPECT_EQ(report.content.defaultCoinBonus->minCoinBonus, 10);
    // The count covers wave and configuration files too, so it has to exceed the number of levels.
    EXPECT_GT(report.filesRead, static_cast<int>(levels.size()));
    // Every index maps to a level, far past the list too.
    for (int32_t index : {0, 7, 8, 100, 2147483645})
        EXPECT_NO_THROW(report.content.levelManager->getLevel(index));
}

// Cuts four files down to what the reader demands and checks what it fills in. The rest of the
// copy stays in the folder and must be free of faults as well, since files that nothing refers to
// are also checked.
TEST(Content, MissingFieldsTakeTheAssetDefaults) {
    ContentCopy copy;
    // One level is enough because skipFirstLevels defaults to 0 and the list has to be longer than
    // the number skipped.
    copy.Write("LevelManagerConfig.json", R"({"levels": ["levels/Level01.json"]})");
    copy.Write("GiftConfig.json", "{}");
    copy.Write("levels/Level01.json", R"({"levelId": 0, "waves": ["waves/Level01_Wave1.json"]})");
    // One human and one exit are the least a regular wave can have. The default successCount of 1
    // fits that single human, and the human must stand inside the borders used when none are
    // given.
    copy.Write("waves/Level01_Wave1.json",
               R"({"humans": [{"position": [0, 0, 1]}], "exits": [{"position": [0, 0, 9]}]})");
    ContentReport report = ReadContent(copy.Dir());
    ASSERT_TRUE(report.ok()) << Lines(report.errors);
    const LevelManagerConfig& config = *report.content.levelManager;
    EXPECT_FLOAT_EQ(config.delayBeforeLaunchNewWave, 0.4f);
    EXPECT_EQ(config.skipFirstLevels, 0);
    EXPECT_TRUE(config.preserveBonusLevelsFrequency);
    EXPECT_TRUE(config.bakedRandomLevels.empty());
    const Level& level = *config.levels.at(0);
    EXPECT_FALSE(level.isBonus);
    EXPECT_FALSE(level.shouldHumansRunRandomly);
    EXPECT_FALSE(level.shouldShowTutorialHand);
    // No coin bonus of its own is a null pointer here, not a copy of the default bonus.
    EXPECT_EQ(level.coinsBonus, nullptr);
    EXPECT_FLOAT_EQ(level.mainTime, 30.0f);
    EXPECT_FLOAT_EQ(level.additionalTime, 30.0f);
    EXPECT_EQ(level.maxAdsWatchTimes, 2);
    const WaveTemplate& wave = *level.waves.at(0);
    EXPECT_EQ(wave.successCount, 1);
    EXPECT_FALSE(wave.isOptimised);
    EXPECT_FALSE(wave.humans.at(0).isGold);
    const GiftConfig& gift = *report.content.giftConfig;
    EXPECT_EQ(gift.levelsAmountToGetGift, 3);
    EXPECT_FLOAT_EQ(gift.levelCoinsCollectedMultiplier, 3.0f);
    EXPECT_TRUE(gift.shouldUseLevelBonus);
    EXPECT_EQ(gift.sevenDaysCoinsGiftAmount, 500);
}

// One way to spoil a copy of the content and the place where the reader must report it. The file
// is relative to the content folder and may differ from the file that was changed.
struct Broken {
    const char* what;
    const char* file;   // the file the fault is reported in
    const char* field;  // the field path named
    std::function<void(const ContentCopy&)> breakIt;
};

// Replaces a field at the top level of a file or adds it if it is not there, which is how the
// misspelt names get in. Nested fields need Edit with a function of their own.
void Set(const ContentCopy& c, const std::string& rel, const std::string& key, Json value) {
    c.Edit(rel, [&](Json& j) { j[key] = value; });
}

// Each case needs one fault with exactly the given file and field. Other faults may come with it,
// since a single change can break several rules.
TEST(Content, EachFaultIsNamedByFileAndField) {
    // Field paths join names with dots and give list entries as zero-based indexes, as in
    // humans[1].gold. An empty field means the fault concerns the file as a whole.
    const std::vector<Broken> cases = {
        // malformed values, names and references
        {"text for a count", "waves/Level01_Wave1.json", "successCount",
         [](auto& c) { Set(c, "waves/Level01_Wave1.json", "successCount", "three"); }},
        {"fraction for a count", "waves/Level01_Wave1.json", "successCount",
         [](auto& c) { Set(c, "waves/Level01_Wave1.json", "successCount", 2.5); }},
        {"misspelt field", "levels/Level02.json", "mainTimee",
         [](auto& c) { Set(c, "levels/Level02.json", "mainTimee", 10); }},
        {"misspelt nested field", "waves/Level02_Wave1.json", "humans[1].gold",
         [](auto& c) {
             // The second human gets the unknown field, so the path has to carry the right index
             // and not just the name of the list.
             c.Edit("waves/Level02_Wave1.json", [](Json& j) { j["humans"][1]["gold"] = true; });
         }},
        {"bad position", "waves/Level02_Wave1.json", "humans[0].position",
         [](auto& c) {
             c.Edit("waves/Level02_Wave1.json", [](Json& j) {
                 // Two numbers make a list of the right type but the wrong length; a position
                 // takes three.
                 j["humans"][0]["position"] = {1, 2};
             });
         }},
        {"missing levelId", "levels/Level03.json", "levelId",
         [](auto& c) { c.Edit("levels/Level03.json", [](Json& j) { j.erase("levelId"); }); }},
        {"missing wave file", "levels/Level03.json", "waves[1]",
         [](auto& c) {
             // The fault belongs to the level that holds the reference, not to the wave file that
             // does not exist.
             c.Edit("levels/Level03.json", [](Json& j) { j["waves"][1] = "waves/Nope.json"; });
         }},
        {"reference out of the folder", "levels/Level03.json", "waves[0]",
         [](auto& c) {
             // The tail of the path names a real wave, but the way there climbs out of the content
             // folder. The fault is again placed on the reference.
             c.Edit("levels/Level03.json",
                    [](Json& j) { j["waves"][0] = "../content/waves/Level01_Wave1.json"; });
         }},
        {"bool as number", "LevelManagerConfig.json", "preserveBonusLevelsFrequency",
         [](auto& c) { Set(c, "LevelManagerConfig.json", "preserveBonusLevelsFrequency", 1); }},
        {"not JSON", "levels/Level04.json", "",
         [](auto& c) { c.Write("levels/Level04.json", "{\"levelId\": 3,"); }},
        {"nested 100,000 deep", "levels/Level04.json", "",
         [](auto& c) {
             // Brackets this deep could exhaust the stack of a recursive reader. They must end as
             // an ordinary fault of the whole file, with no field named.
             c.Write("levels/Level04.json",
                     "{\"levelId\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
         }},
        {"a value nested deep is shown shortened", "waves/Level01_Wave1.json", "successCount",
         [](auto& c) {
             // At 60 levels the file is still read, so the fault can name the field, unlike the
             // case of 100,000.
             c.Write("waves/Level01_Wave1.json",
                     "{\"successCount\": " + std::string(60, '[') + std::string(60, ']') + "}");
         }},
        {"missing asset file", "GiftConfig.json", "",
         [](auto& c) { fs::remove(c.Dir() / "GiftConfig.json"); }},
        {"an unreferenced broken file", "waves/Stray.json", "exitz",
         [](auto& c) {
             // No level refers to this wave, yet its misspelt field must be found: the check
             // covers the folder and not just what can be reached from the level list.
             c.Write("waves/Stray.json", R"({"humans": [{"position": [0,0,0]}], "exitz": []})");
         }},
        // content that would crash or hang the game
        {"levels no longer than skipFirstLevels", "LevelManagerConfig.json", "skipFirstLevels",
         [](auto& c) { Set(c, "LevelManagerConfig.json", "skipFirstLevels", 30); }},
        {"negative skipFirstLevels", "LevelManagerConfig.json", "skipFirstLevels",
         [](auto& c) { Set(c, "LevelManagerConfig.json", "skipFirstLevels", -1); }},
        {"levelsAmountToGetGift 0", "GiftConfig.json", "levelsAmountToGetGift",
         [](auto& c) { Set(c, "GiftConfig.json", "levelsAmountToGetGift", 0); }},
        {"levelsAmountToGetGift below 1", "GiftConfig.json", "levelsAmountToGetGift",
         [](auto& c) { Set(c, "GiftConfig.json", "levelsAmountToGetGift", -3); }},
        {"coin bonus minimum above maximum", "coin_bonus/RichCoinBonus.json", "minCoinBonus",
         [](auto& c) { Set(c, "coin_bonus/RichCoinBonus.json", "minCoinBonus", 60); }},
        {"negative mainTime", "levels/Level05.json", "mainTime",
         [](auto& c) { Set(c, "levels/Level05.json", "mainTime", -1.0); }},
        {"negative additionalTime", "levels/Level05.json", "additionalTime",
         [](auto& c) { Set(c, "levels/Level05.json", "additionalTime", -30.0); }},
        {"empty replay pool", "LevelManagerConfig.json", "levels[4]",
         [](auto& c) {  // every bonus level gets an id below skipFirstLevels 3
             // The level files are changed, but the fault is expected in the level list, at the
             // entry of a bonus level. The list is where ids and skipFirstLevels meet.
             for (const char* bonus : {"05", "10", "15", "20", "25", "30"})
                 Set(c, std::string("levels/Level") + bonus + ".json", "levelId", 1);
         }},
        {"level with no waves", "levels/Level01.json", "waves",
         [](auto& c) { Set(c, "levels/Level01.json", "waves", Json::array()); }},
        {"negative multiplier", "GiftConfig.json", "levelCoinsCollectedMultiplier",
         [](auto& c) { Set(c, "GiftConfig.json", "levelCoinsCollectedMultiplier", -3.0); }},
        {"multiplier beyond float (infinite in play)", "GiftConfig.json",
         "levelCoinsCollectedMultiplier",
         [](auto& c) { c.Write("GiftConfig.json", R"({"levelCoinsCollectedMultiplier": 1e39})"); }},
        {"wave with no humans", "waves/Level01_Wave1.json", "humans",
         [](auto& c) { Set(c, "waves/Level01_Wave1.json", "humans", Json::array()); }},
        {"successCount above the humans", "waves/Level03_Wave1.json", "successCount",
         [](auto& c) { Set(c, "waves/Level03_Wave1.json", "successCount", 13); }},
        {"regular wave with no exit", "waves/Level02_Wave1.json", "exits",
         [](auto& c) { Set(c, "waves/Level02_Wave1.json", "exits", Json::array()); }},
        {"random runners with neither exit nor target", "waves/Level02_Wave1.json", "targets",
         [](auto& c) {
             // All three changes are needed. Running randomly lifts the demand for an exit, so the
             // targets have to go as well before the wave has nowhere to lead its humans, and the
             // fault then names targets.
             Set(c, "levels/Level02.json", "shouldHumansRunRandomly", true);
             Set(c, "waves/Level02_Wave1.json", "exits", Json::array());
             Set(c, "waves/Level02_Wave1.json", "targets", Json::array());
         }},
        {"obstacle of no height", "waves/Level06_Wave1.json", "obstacles[0].size",
         [](auto& c) {
             // Width and depth stay above zero, so the height of 0 is what makes the size invalid.
             c.Edit("waves/Level06_Wave1.json",
                    [](Json& j) { j["obstacles"][0]["size"] = {1.2, 0.0, 0.6}; });
         }},
        {"destroyer zone of negative depth", "waves/Level01_Wave1.json", "destroyerZones[0].size",
         [](auto& c) {
             // Here the third number is negative while the first two are valid; the fault names
             // the size as a whole, not the single axis.
             c.Edit("waves/Level01_Wave1.json",
                    [](Json& j) { j["destroyerZones"][0]["size"] = {40.0, 16.0, -50.0}; });
         }},
        {"no borders: a human off the default field", "waves/Level01_Wave1.json",
         "humans[0].position",
         [](auto& c) {
             c.Edit("waves/Level01_Wave1.json", [](Json& j) {
                 // Without borders the reader falls back on a default field. At x = -4.5 the human
                 // stands outside it, so leaving the borders out does not switch the position
                 // check off.
                 j.erase("borders");
                 j["humans"][0]["position"] = {-4.5, 0.0, 3.0};
             });
         }},
    };
    for (const Broken& b : cases) {
        SCOPED_TRACE(b.what);
        // A new copy for each case, so that one case's damage cannot cause or hide the fault of
        // the next.
        ContentCopy copy;
        b.breakIt(copy);
        ContentReport report = ReadContent(copy.Dir());
        // Faults carry the full path with forward slashes, so the expected name is built in the
        // same form before it is compared.
        const std::string shown = (copy.Dir() / b.file).generic_string();
        bool named = false;
        for (const ContentError& e : report.errors)
            named = named || (e.file == shown && e.field == b.field);
        EXPECT_TRUE(named) << "expected a fault in " << b.file << " at '" << b.field
                           << "', got:" << Lines(report.errors);
        // The same folder goes through both entrances: ReadContent collects the faults in a
        // report, while LoadContent throws.
        EXPECT_THROW(LoadContent(copy.Dir()), ContentLoadError);
    }
}

// The counterpart of the case with neither exit nor target: here the wave's targets are left as
// they are, and that is enough for humans who run randomly.
TEST(Content, AWaveOfHumansRunningRandomlyNeedsNoExit) {
    ContentCopy copy;
    Set(copy, "levels/Level02.json", "shouldHumansRunRandomly", true);
    Set(copy, "waves/Level02_Wave1.json", "exits", Json::array());
    ContentReport report = ReadContent(copy.Dir());
    EXPECT_TRUE(report.ok()) << Lines(report.errors);
}

TEST(Content, AMissingOrEmptyFolderIsAFault) {
    // The process id keeps test runs going on at the same time out of each other's folder, and the
    // removal clears what an earlier run with the same id may have left.
    const fs::path missing =
        fs::temp_directory_path() / ("pellimo_no_content_" + std::to_string(getpid()));
    fs::remove_all(missing);
    ContentReport none = ReadContent(missing);
    // One fault is expected, not one for each file that could not be found. The assertion also
    // guards the access to the first entry.
    ASSERT_EQ(none.errors.size(), 1u);
    EXPECT_EQ(none.errors[0].message, "content folder not found");
    // The same path now exists with nothing in it, which has to give a message of its own.
    fs::create_directories(missing);
    ContentReport empty = ReadContent(missing);
    ASSERT_EQ(empty.errors.size(), 1u);
    EXPECT_EQ(empty.errors[0].message, "content folder is empty");
    fs::remove_all(missing);
}

// With a field, the line reads file, field = value, message. When field and value are empty their
// separators go too, leaving the file and the message.
TEST(Content, AFaultLineNamesFileFieldAndValue) {
    ContentError e{"content/GiftConfig.json", "levelsAmountToGetGift", "0", "must be at least 1"};
    EXPECT_EQ(e.ToLine(), "content/GiftConfig.json: levelsAmountToGetGift = 0: must be at least 1");
    EXPECT_EQ((ContentError{"content/x.json", "", "", "file not found"}).ToLine(),
              "content/x.json: file not found");
}

}  // namespace
}  // namespace pellimo
