// The interface in whole runs: --ui-script (its refusals and bad lines), the report's "ui", the
// content checks of the screens' assets, and the overlay's UiState form.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/UiOverlaySection.h"
#include "platform/TempFolder.h"
#include "support/ContentCopy.h"
#include "support/ProgramRun.h"

namespace pellimo {
namespace {

using testing_support::TempFolder;
using testsupport::ContentCopy;

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the path is handed to a run. The name is fixed, so a second call on the same folder replaces the
// first script.
std::string WriteScript(const TempFolder& dir, const std::string& text) {
    const std::string path = (dir.Path() / "ui.txt").string();
    std::ofstream(path) << text;
    return path;
}

// The leading space lets the result be appended straight onto a command line. The subfolder keeps
// a run's saves apart from ui.txt, and two runs given the same folder share their saves, which the
// settings test relies on.
std::string Data(const TempFolder& dir) {
    return " --data-dir " + (dir.Path() / "data").string();
}

TEST(UiScriptRun, ABadLineExitsTwoNamingFileLineFieldAndValue) {
    TempFolder dir;
    const std::string path = WriteScript(dir, "0 Fade [true]\n1 SetPoints [1, 2, \"THIRD\"]\n");
    const ProgramRun run = Pellimo("--headless --no-loading-screen --frames 5 --ui-script " + path + Data(dir));
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(path + ":2: args[2] = \"THIRD\""), std::string::npos) << run.output;
}

// The script itself is valid, so exit code 2 comes from pairing it with --autoplay, and the
// message has to name the option that was refused.
TEST(UiScriptRun, RefusesTheBot) {
    TempFolder dir;
    const std::string path = WriteScript(dir, "0 Fade [true]\n");
    const ProgramRun run = Pellimo("--headless --no-loading-screen --frames 5 --autoplay --ui-script " + path + Data(dir));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--ui-script"), std::string::npos) << run.output;
}

TEST(UiScriptRun, TheReportShowsTheScriptsInterfaceAndNotTheGames) {
    TempFolder dir;
    // Each line is a time, a call and its JSON arguments. The counter comes due at 0.5, after
    // TimeScale has already gone to 0, so finding one counter in the report also shows that the
    // script's clock keeps going while game time stands still.
    const std::string path = WriteScript(dir,
        "0 SetCoins [77, false, null]\n"
        "0 SetState [{\"LevelFailed\":{\"Wave\":\"SECOND\"}}, null]\n"
        "0 TimeScale [0]\n"
        "0.5 SpawnHumansCounter [[0.5, 0.5, 0]]\n");
    const ProgramRun run = PellimoOut("--headless --no-loading-screen --frames 180 --report - --ui-script " + path + Data(dir));
    // This stops the test before the parse: a refused run prints a message instead of a report,
    // and parsing that would throw and hide it.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto report = nlohmann::json::parse(run.output);
    const auto& ui = report.at("ui");
    EXPECT_EQ(ui.at("state"), nlohmann::json::parse(R"({"LevelFailed":{"Wave":"SECOND"}})"));
    EXPECT_EQ(ui.at("banner"), "hide");
    EXPECT_EQ(ui.at("counters"), 1);
    const auto& failed = ui.at("screens").at("LevelFailedScreenController");
    EXPECT_TRUE(failed.at("LevelFailedScreen").at("active"));
    EXPECT_TRUE(failed.at("RestartButton").at("active")) << "2 s of real time while paused";
    EXPECT_TRUE(failed.at("FailedContinueButton").at("interactable"));
    const auto& game = ui.at("screens").at("GameScreenController");
    // The label keeps its text although the view around it is hidden, so the script's 77 can still
    // be read here.
    EXPECT_EQ(game.at("CoinsLabel").at("text"), "77");
    EXPECT_FALSE(game.at("CoinsView").at("active")) << "the failed look hides the coins";
    EXPECT_EQ(game.at("LevelSkipButton").at("animator").at("State"), 0);
    const auto rect = failed.at("RestartButton").at("rect");
    EXPECT_GT(rect[2].get<float>(), 100.0f);  // on a 540 x 960 screen, in pixels
}

TEST(UiScriptRun, ATapTourThroughEveryScreenHearsEachButtonAndLogsNoError) {
    TempFolder dir;
    const std::string scripts = std::string(PELLIMO_SOURCE_DIR) + "/tests/scripts/ui/";
    const ProgramRun run = PellimoOut("--headless --no-loading-screen --frames 1020 --report - --ui-script " + scripts +
                                      "tour.txt --input-script " + scripts + "tour_taps.txt" + Data(dir));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto report = nlohmann::json::parse(run.output);
    EXPECT_EQ(report.at("errors"), 0);
    std::vector<std::string> names;
    for (const auto& e : report.at("ui").at("events")) names.push_back(e.at("name"));
    // The whole list is compared, so a missing, extra or reordered event fails the test.
    // OnDragToStartShow stands both first and last, which a check for mere presence would not tell
    // apart.
    const std::vector<std::string> expected = {
        "OnDragToStartShow", "OnSettingsButtonClick", "OnShopButtonClick", "OnShopOpenButtonClick",
        "OnAdsButtonClick", "OnGameScreenSkipLevelButtonClick", "OnCompleteScreenGiftProgressAnimationEnd",
        "OnCompleteScreenClaimBonusClick", "OnCompleteScreenContinueButtonClick",
        "OnLevelFailedScreenContinueButtonClick", "OnLevelFailedScreenRestartButtonClick",
        "OnBonusLevelEndScreenContinueButtonClick", "OnBonusLevelEndScreenNextLevelButtonClick",
        "OnDragToStartShow"};
    EXPECT_EQ(names, expected);
}

// The start screen's settings button opens the settings screen over the paused game; its sound
// toggle is stored; home closes it and gives the start screen back its buttons (a tap on a
// covered or inactive element fails the run).
TEST(SettingsRun, TheSettingsButtonOpensTheScreenItsToggleIsStoredAndHomeClosesIt) {
    // Both runs below use this one folder: the first stores the toggle, the second prints what was
    // stored.
    TempFolder dir;
    // The second tap on SettingsButton, at 2.0, is what proves that home at 1.5 gave the button
    // back. The frame count has to reach past these times, or the later taps would not happen.
    const std::string script = WriteScript(
        dir, "0.5 tap SettingsButton\n1.0 tap SoundToggle\n1.5 tap HomeButton\n2.0 tap SettingsButton\n"
             "2.5 tap HomeButton\n");
    const ProgramRun run = PellimoOut("--headless --no-loading-screen --frames 180 --report - --input-script " + script + Data(dir));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto report = nlohmann::json::parse(run.output);
    EXPECT_EQ(report.at("errors"), 0);
    int opened = 0;
    // The comparison adds 1 for a match and 0 otherwise, so this counts the taps that were heard:
    // one at 0.5 and one at 2.0.
    for (const auto& e : report.at("ui").at("events")) opened += e.at("name") == "OnSettingsButtonClick";
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(report.at("ui").at("state").contains("GameStart")) << "still on the start screen";
    // A separate process reads the saves, so the value must have reached the disk and not just the
    // first run's memory. One tap in a fresh folder leaves Sound at 0.
    const ProgramRun saves = PellimoOut("--print-saves" + Data(dir));
    EXPECT_NE(saves.output.find("\"Sound\": 0"), std::string::npos) << saves.output;
}

TEST(UiContentCheck, ScreenAssetFaultsNameFileFieldAndValue) {
    struct Case {
        const char* file;
        nlohmann::json patch;
        const char* expect;
    };
    // A braced list of pairs that start with a string becomes a JSON object, while {{0, 0}, {0,
    // 1}} starts its pairs with numbers and becomes an array of arrays. The two lightningValue
    // cases cover an empty list and two pairs with the same first number.
    const Case cases[] = {
        {"ui/UiConfig.json", {{"delayBeforeGameScreenShow", -0.5}}, "ui/UiConfig.json: delayBeforeGameScreenShow = -0.5"},
        {"ui/LevelCompleteScreenConfig.json", {{"continueButtonShowDelay", -1}},
         "continueButtonShowDelay = -1"},
        {"ui/GameScreenControllerConfig.json", {{"lightningValue", nlohmann::json::array()}}, "lightningValue = []"},
        {"ui/GameScreenControllerConfig.json", {{"lightningValue", {{0, 0}, {0, 1}}}}, "lightningValue = [[0,0],[0,1]]"},
        {"ui/GameScreenControllerConfig.json", {{"firstWave", "art/Nope.png"}}, "firstWave = \"art/Nope.png\""},
        {"ui/layouts/DragToStartPanel.json", {{"font", "fonts/Missing.ttf"}}, "font = \"fonts/Missing.ttf\""},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the patches from piling up. Several cases change the
        // same file, and an earlier bad value would otherwise still be there to be reported.
        // Content faults exit with 1, unlike the 2 of a bad script.
        ContentCopy content;
        content.Patch(c.file, c.patch);
        const ProgramRun run = Pellimo("--check-content " + content.Dir().string());
        EXPECT_EQ(run.exitCode, 1) << c.file << "\n" << run.output;
        EXPECT_NE(run.output.find(c.expect), std::string::npos) << run.output;
    }
    // A layout element naming a missing picture.
    ContentCopy content;
    // The indices here must match the path in the expected message. On a mutable JSON value the
    // brackets create what is missing instead of throwing, so if the layout is rearranged this
    // edit can land on a new element and the test then fails on the message.
    content.Edit("ui/layouts/GameScreen.json", [](nlohmann::ordered_json& j) {
        j["root"]["children"][0]["children"][0]["image"]["picture"] = "art/Gone.png";
    });
    const ProgramRun run = Pellimo("--check-content " + content.Dir().string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("root.children[0].children[0].image.picture = \"art/Gone.png\""), std::string::npos)
        << run.output;
}

// One form is reused and only its variant changes in the loop, so the expected strings also pin
// the defaults of the other fields, such as 30 for BonusLevel and 50 for the coins. A new variant
// needs both a new string and a higher loop bound.
TEST(UiOverlayForm, EveryVariantComesFromTheForm) {
    app::UiStateForm f;
    const char* expected[] = {"GameStart(standard, 1)", "HideGameUI", "CommonLevel(FIRST, 1)",
                              "BonusLevel(30)", "BonusLevelStart", "BonusLevelEnd(continue, 50)",
                              "LevelComplete(Initial(1~, bonus 100, level 1))", "LevelFailed(FIRST)",
                              "GiftPreview", "GetReward(Coins(50))"};
    for (int v = 0; v < 10; ++v) {
        f.variant = v;
        EXPECT_EQ(ToString(app::UiStateFromForm(f)), expected[v]);
    }
    // The kind decides how the value is read: the defaults gave Coins(50) in the loop, while kind
    // 2 takes the value as a member's index, so 4 is COW.
    f.variant = 9;
    f.giftKind = 2;
    f.giftValue = 4;
    EXPECT_EQ(ToString(app::UiStateFromForm(f)), "GetReward(LadleSkin(COW))");
    f.giftValue = 400;  // clamped to the last member
    EXPECT_EQ(ToString(app::UiStateFromForm(f)), "GetReward(LadleSkin(GOLD))");
    // The gift fields are still set from above but have no effect on this variant. Step 3 picks
    // LevelBonusClaim where the default step gave Initial.
    f.variant = 6;
    f.levelCompleteStep = 3;
    EXPECT_EQ(ToString(app::UiStateFromForm(f)), "LevelComplete(LevelBonusClaim(100))");
}

}  // namespace
}  // namespace pellimo
