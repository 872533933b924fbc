// The play command on a desktop: a real window on an X display (a virtual one, Xvfb), drawing
// the same scene as headless, closing cleanly when asked to quit.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/render/PngFile.h"
#include "platform/TempFolder.h"
#include "support/ProgramRun.h"
#include "support/XvfbRun.h"

namespace {

namespace fs = std::filesystem;

using pellimo::OnXvfb;
using pellimo::ShootThenQuit;

TEST(WindowCommandTest, OnADisplayThePlayCommandOpensAPortraitWindowAndDraws) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const testing_support::TempFolder dir;
    const std::string shot = (dir / "window.png").string();
    const std::string output =
        OnXvfb(ShootThenQuit("--no-loading-screen --data-dir " + dir.Path().string() + " --screenshot-at 30", shot)).output;
    EXPECT_NE(output.find("playing in a 540x960 window (x11"), std::string::npos) << output;
    EXPECT_NE(output.find("quit on signal 15\nexit=143"), std::string::npos) << output;
    ASSERT_TRUE(fs::exists(shot)) << output;
    const engine::Image image = engine::LoadPng(shot);
    EXPECT_EQ(image.Width(), 540);
    EXPECT_EQ(image.Height(), 960);
    // The field's green low on the left, beside the ladle and above the shop button.
    const engine::Color32 ground = engine::ScreenPixel(image, 100, 620);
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
