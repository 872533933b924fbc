// The shop in play, headless: the start screen's shop button (the interface's event, through the
// game controller's shop port) opens it over a paused game whose 3D scene is not drawn, buying a
// shape and a random human skin puts them on the ladle and the humans (stored and loaded), and
// closing it plays on with every layer drawn. With --dev the letter keys
// reach the shop's developer shortcuts; without it they do nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/ProgramRun.h"

namespace pellimo {
namespace {

using testing_support::TempFolder;

const std::string kScripts = std::string(PELLIMO_SOURCE_DIR) + "/tests/scripts/shop/";

// A save at level 6 with coins for HORNS (500) and a random skin (500).
nlohmann::json ShopScriptRun(const std::string& script, int frames, const std::string& extra = "") {
    const TempFolder data;
    std::ofstream(data / "settings.json") << R"({"COINS_KEY":1000,"LEVEL_ID_KEY":5})";
    const ProgramRun run = PellimoOut("--headless --no-loading-screen --frames " + std::to_string(frames) +
                                      " --data-dir " + data.Path().string() + " --input-script " + kScripts + script +
                                      " --report - " + extra);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    if (run.exitCode != 0) return nlohmann::json::object();
    nlohmann::json report = nlohmann::json::parse(run.output);
    std::ifstream in(data / "settings.json");
    report["saved"] = nlohmann::json::parse(in);
    return report;
}

TEST(ShopRun, TheShopOpensOverThePausedGameAndWhatIsBoughtIsWornAfterwards) {
    // Open on the shapes page, HORNS bought: the game waits, the camera draws the UI layer only.
    const nlohmann::json open = ShopScriptRun("BuyHornsAndARandomHuman.txt", 120);
    EXPECT_EQ(open["shop"]["open"], true);
    EXPECT_EQ(open["shop"]["page"], 2);
    EXPECT_EQ(open["shop"]["cullingMask"], "UI");
    EXPECT_EQ(open["gameState"], "PAUSE");
    EXPECT_EQ(open["cosmetics"]["ladleShape"]["loaded"], "HORNS");

    const nlohmann::json closed = ShopScriptRun("BuyHornsAndARandomHuman.txt", 300);
    EXPECT_EQ(closed["shop"]["open"], false);
    EXPECT_EQ(closed["shop"]["cullingMask"], "all");
    EXPECT_EQ(closed["gameState"], "PLAY");
    EXPECT_EQ(closed["errors"], 0);
    const nlohmann::json& looks = closed["cosmetics"];
    EXPECT_EQ(looks["ladleShape"]["stored"], "HORNS");
    EXPECT_EQ(looks["ladleShape"]["loaded"], "HORNS");
    EXPECT_NE(looks["humanSkin"]["stored"], "DEFAULT") << "the random button put a new skin on";
    EXPECT_EQ(looks["humanSkin"]["loaded"], looks["humanSkin"]["stored"]);
    EXPECT_EQ(closed["saved"]["COINS_KEY"], 0) << "500 for the shape, 500 for the skin";
}

TEST(ShopRun, TheDeveloperShortcutsNeedDev) {
    const struct {
        const char* flags;
        int coins;
    } cases[] = {{"--dev", 1200}, {"", 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        const nlohmann::json report = ShopScriptRun("DevCoinsUp.txt", 90, c.flags);
        EXPECT_EQ(report["saved"]["COINS_KEY"], c.coins);
    }
}

}  // namespace
}  // namespace pellimo
