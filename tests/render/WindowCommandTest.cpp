// The play command on a desktop: a real window on an X display (a virtual one, Xvfb), drawing
// the same scene as headless, closing cleanly when asked to quit.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/render/PngFile.h"
#include "platform/TempFolder.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// Runs `shellScript` on a virtual X display; both output streams.
pellimo::ProgramRun OnXvfb(const std::string& shellScript) {
    return pellimo::RunCommand("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '" +
                               shellScript + "' 2>&1");
}

// Starts the game with `args` and asks it to quit, as a desktop would, once it says that it wrote
// the screenshot `shot`: the script waits on the game's own line (or its exit), never on the
// clock, so a slow machine only makes it slower. The output is the game's, then "exit=N": a
// normal quit, reporting SIGTERM as 128 + 15.
std::string ShootThenQuit(const std::string& args, const std::string& shot) {
    const std::string log = shot + ".log";
    return "mkfifo " + log + "; " + PELLIMO_BINARY + " " + args + " --screenshot " + shot + " >" +
           log + " 2>&1 & pid=$!; while IFS= read -r line; do echo \"$line\"; case \"$line\" in " +
           "*\"screenshot written to\"*) kill -TERM $pid;; esac; done <" + log +
           "; wait $pid; echo exit=$?";
}

TEST(WindowCommandTest, OnADisplayThePlayCommandOpensAPortraitWindowAndDraws) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const testing_support::TempFolder dir;
    const std::string shot = (dir / "window.png").string();
    const std::string output =
        OnXvfb(ShootThenQuit("--data-dir " + dir.Path().string() + " --screenshot-at 30", shot)).output;
    EXPECT_NE(output.find("playing in a 540x960 window (x11"), std::string::npos) << output;
    EXPECT_NE(output.find("quit on signal 15\nexit=143"), std::string::npos) << output;
    ASSERT_TRUE(fs::exists(shot)) << output;
    const engine::Image image = engine::LoadPng(shot);
    EXPECT_EQ(image.Width(), 540);
    EXPECT_EQ(image.Height(), 960);
    const engine::Color32 ground = engine::ScreenPixel(image, 270, 400);
    EXPECT_GT(ground.g, ground.r + 40);
}

// A window plays until it is closed: a screenshot may come at any frame, and the report, which
// only a headless run writes, is refused with a line saying so instead of being left unwritten.
TEST(WindowCommandTest, AWindowTakesAScreenshotPastTheHeadlessFramesAndRefusesAReport) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const testing_support::TempFolder dir;
    const std::string shot = (dir / "late.png").string();
    const pellimo::ProgramRun late =
        OnXvfb(ShootThenQuit("--data-dir " + dir.Path().string() + " --frames 5 --screenshot-at 20", shot));
    EXPECT_NE(late.output.find("quit on signal 15\nexit=143"), std::string::npos) << late.output;
    EXPECT_TRUE(fs::exists(shot)) << late.output;

    const pellimo::ProgramRun report =
        OnXvfb(std::string(PELLIMO_BINARY) + " --data-dir " + dir.Path().string() + " --report -");
    EXPECT_EQ(report.exitCode, 2) << report.output;
    EXPECT_NE(report.output.find("--report is written by headless runs"), std::string::npos) << report.output;
}

}  // namespace
