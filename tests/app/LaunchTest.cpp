// The launch behind the loading screen, headless: the logo and bar over the background first, the
// game scene loaded behind them and started before the fade-out ends, then the field; a game told
// to wait for the fade-out stays paused until it ends; --no-loading-screen starts on the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/PngFile.h"
#include "support/ContentCopy.h"
#include "support/ProgramRun.h"
#include "support/XvfbRun.h"

namespace pellimo {
namespace {

using testing_support::TempFolder;

nlohmann::json Report(const std::string& args) {
    const TempFolder data;
    const ProgramRun run = PellimoOut("--headless --data-dir " + data.Path().string() + " --report - " + args);
    EXPECT_EQ(run.exitCode, 0) << args << ": " << run.output;
    return run.exitCode == 0 ? nlohmann::json::parse(run.output) : nlohmann::json::object();
}

// The loading screen's sky is blue at the top; the game's sky behind the field is not.
bool ShowsTheLoadingScreen(const engine::Image& image) {
    const engine::Color32 top = engine::ScreenPixel(image, image.Width() / 2, image.Height() / 50);
    return top.b > top.r + 80 && top.b > top.g + 60;
}

TEST(Launch, TheLoadingScreenFadesOutOverTheStartedGameWhichThenPlays) {
    const nlohmann::json report = Report("--frames 400");
    ASSERT_TRUE(report.contains("launch")) << report.dump();
    const int64_t started = report["launch"]["gameSceneStarted"];
    const int64_t faded = report["launch"]["fadeOutEnded"];
    EXPECT_GT(started, 1) << "the game scene is loaded behind the loading screen, not at once";
    EXPECT_GT(faded, started) << "the fade-out ends over the started game";
    EXPECT_LT(faded, 400);
    EXPECT_EQ(report["gameState"], "PLAY");
    EXPECT_EQ(report["errors"], 0);
    EXPECT_EQ(report["level"], 1);

    // Without the loading screen nothing is recorded: the game scene is there from the first frame.
    EXPECT_FALSE(Report("--no-loading-screen --frames 3").contains("launch"));
}

// The screen before and after the fade-out, at the default size and a tall phone's.
TEST(Launch, TheFirstFramesShowTheLoadingScreenAndTheLaterOnesTheField) {
    for (const char* size : {"540x960", "1080x2340"}) {
        SCOPED_TRACE(size);
        const TempFolder dir;
        const std::string shot = (dir / "shot.png").string();
        const ProgramRun run = Pellimo("--headless --frames 300 --screenshot-at 60,300 --window " + std::string(size) +
                                       " --data-dir " + (dir / "data").string() + " --screenshot " + shot);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(ShowsTheLoadingScreen(engine::LoadPng((dir / "shot-60.png").string())));
        EXPECT_FALSE(ShowsTheLoadingScreen(engine::LoadPng((dir / "shot-300.png").string())));
    }
}

// A window opens on the loading screen too.
TEST(Launch, AWindowOpensOnTheLoadingScreen) {
    if (!HasXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const TempFolder dir;
    const std::string shot = (dir / "window.png").string();
    const ProgramRun run = OnXvfb(ShootThenQuit("--data-dir " + dir.Path().string() + " --screenshot-at 40", shot));
    ASSERT_TRUE(std::filesystem::exists(shot)) << run.output;
    EXPECT_TRUE(ShowsTheLoadingScreen(engine::LoadPng(shot)));
}

// shouldWaitForFadeOut: paused while the screen hides, playing from the frame its fade-out ended.
TEST(Launch, AGameWaitingForTheFadeOutPlaysOnlyOnceItEnded) {
    const testsupport::ContentCopy content("launch");
    content.Edit("loading/LoadConfigManager.json",
                 [](nlohmann::ordered_json& j) { j["loadConfig"]["shouldWaitForFadeOut"] = true; });
    const std::string dir = " --content-dir " + content.Dir().string();
    const nlohmann::json whole = Report("--frames 400" + dir);
    ASSERT_TRUE(whole.contains("launch")) << whole.dump();
    const int64_t faded = whole["launch"]["fadeOutEnded"];
    EXPECT_EQ(whole["gameState"], "PLAY");
    // The same run cut short just before the fade-out's end: started, and paused.
    const nlohmann::json before = Report("--frames " + std::to_string(faded - 1) + dir);
    EXPECT_GT(before["launch"]["gameSceneStarted"].get<int64_t>(), 0);
    EXPECT_EQ(before["launch"]["fadeOutEnded"], 0);
    EXPECT_EQ(before["gameState"], "PAUSE");
    // Without waiting, the game plays as soon as it started.
    const nlohmann::json eager = Report("--frames " + std::to_string(faded - 1));
    EXPECT_EQ(eager["gameState"], "PLAY");
}

}  // namespace
}  // namespace pellimo
