// The program's screenshot and window flags, run as the player would run them.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/render/PngFile.h"
#include "support/ContentCopy.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

using pellimo::Pellimo;
using pellimo::ProgramRun;

// Runs the built program with real command lines through Pellimo and judges it from outside, by
// its exit code, its printed output and the PNG files it leaves. The fixture gives each test an
// emptied temporary folder, where the program writes its pictures and the test reads them back. A
// picture test asserts exit code 0 first, then loads the file and samples single pixels by their
// screen position. Tests that need other content edit a ContentCopy and point the program at that.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

class ScreenshotCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart. Tests within one
        // process share the name, so the folder is cleared both before and after each of them.
        dir = fs::temp_directory_path() / ("pellimo-shot-" + std::to_string(::getpid()));
        // A killed run may have left files under a process id that is now used again, and the test
        // that counts the folder's files would count those too.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ScreenshotCommandTest, HeadlessScreenshotIsThePortraitSceneAtTheWindowSize) {
    const std::string shot = (dir / "a.png").string();
    ProgramRun run = Pellimo("--headless --no-loading-screen --frames 5 --screenshot " + shot);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // No --screenshot-at is given, so the picture is of the last frame, here 5 of --frames 5.
    EXPECT_NE(run.output.find("screenshot of frame 5 written to " + shot), std::string::npos) << run.output;
    engine::Image image = engine::LoadPng(shot);
    EXPECT_EQ(image.Width(), 540);
    EXPECT_EQ(image.Height(), 960);
    // The field's placeholder green low on the left, beside the ladle and above the shop button;
    // above it the camera's blue
    // (level 1 names no background picture).
    const engine::Color32 ground = engine::ScreenPixel(image, 100, 620);
    // Channels are compared with each other by a margin, not with an exact colour, so a small
    // change of shade does not fail the test as long as green stays well ahead of red.
    EXPECT_GT(ground.g, ground.r + 40);
    const engine::Color32 sky = engine::ScreenPixel(image, 270, 10);
    EXPECT_GT(sky.b, sky.r + 60);

    const std::string small = (dir / "b.png").string();
    // Runs for 10 frames but takes the picture at frame 4, so the message must name the chosen
    // frame and not the last. The window is half the usual width and height, which keeps the
    // portrait shape and leaves no bars.
    run = Pellimo("--headless --no-loading-screen --frames 10 --screenshot-at 4 --window 270x480 --screenshot " + small);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("screenshot of frame 4"), std::string::npos) << run.output;
    EXPECT_EQ(engine::LoadPng(small).Width(), 270);

    // A landscape window shows the game's screen at its widest, 3:4, between bars, as the window
    // does; the screenshot is that screen.
    const std::string wide = (dir / "c.png").string();
    run = Pellimo("--headless --no-loading-screen --frames 5 --window 1000x600 --screenshot " + wide);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const engine::Image wideImage = engine::LoadPng(wide);
    // The full height is kept and the width follows from 3:4, so 600 * 3 / 4 = 450. The other 550
    // of the window's 1000 columns are bars and are not in the picture.
    EXPECT_EQ(wideImage.Width(), 450);
    EXPECT_EQ(wideImage.Height(), 600);
}

// The ground is drawn to the borders of the wave on the field, the field the humans walk on: the
// shipped level 1 is 10 wide and fills the screen's width; the same wave 6 wide leaves the sides
// to the background (both were drawn 8 wide, whatever the wave's borders).
TEST_F(ScreenshotCommandTest, TheGroundIsDrawnToTheWavesBorders) {
    const testsupport::ContentCopy narrow("narrow_field");
    narrow.Edit("waves/Level01_Wave1.json", [](nlohmann::ordered_json& j) {
        j["borders"] = {{"leftBottom", {-3.0, 0.0, 0.0}}, {"rightTop", {3.0, 0.0, 15.0}}};
        // The exits move in along with the borders: with the field now reaching from x = -3 to 3,
        // -2.5 and 2.5 keep them inside it.
        j["exits"][0]["position"] = {-2.5, 0.0, 14.0};
        j["exits"][1]["position"] = {2.5, 0.0, 14.0};
    });
    // An empty content path stands for the shipped content and leaves out --content-dir below. The
    // flag beside it picks the file names and is also the expected answer of the pixel check.
    for (const auto& [content, wide] : {std::pair{std::string(), true}, std::pair{narrow.Dir().string(), false}}) {
        SCOPED_TRACE(wide ? "shipped" : "narrow");
        const std::string shot = (dir / (wide ? "wide.png" : "narrow.png")).string();
        // Each run gets its own data folder, d1 or d2, so the second does not start from what the
        // first left there.
        const ProgramRun run = Pellimo("--headless --no-loading-screen --frames 5 --data-dir " + (dir / (wide ? "d1" : "d2")).string() +
                                       (content.empty() ? "" : " --content-dir " + content) + " --screenshot " + shot);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const engine::Image image = engine::LoadPng(shot);
        // Near the field's near edge, at either side of the screen.
        for (int x : {12, 528}) {
            // Both points lie 12 pixels in from a side of the 540 wide picture. At a scale where
            // 10 units just fill 540 pixels, 6 units cover 324 and leave 108 free on either side,
            // so the points fall well outside the narrow field.
            const engine::Color32 c = engine::ScreenPixel(image, x, 770);
            // One comparison serves both runs: green must lead for the shipped wave and must not
            // for the narrow one. Green has to beat blue as well as red, or a blue-green
            // background could pass for ground.
            EXPECT_EQ(c.g > c.r + 40 && c.g > c.b + 40, wide) << x << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
        }
    }
}

TEST_F(ScreenshotCommandTest, SeveralFramesGoToOneFileEachNamedByTheFrame) {
    const std::string shot = (dir / "tour.png").string();
    const ProgramRun run = Pellimo("--headless --no-loading-screen --frames 10 --screenshot-at 2,5,10 --screenshot " + shot);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (int frame : {2, 5, 10}) {
        // The frame number goes between the name and its extension, so tour.png becomes
        // tour-2.png, tour-5.png and tour-10.png.
        const std::string file = (dir / ("tour-" + std::to_string(frame) + ".png")).string();
        EXPECT_NE(run.output.find("screenshot of frame " + std::to_string(frame) + " written to " + file), std::string::npos)
            << run.output;
        EXPECT_EQ(engine::LoadPng(file).Width(), 540);
    }
    // With several frames the plain name is only a pattern, and no file is written under it.
    EXPECT_FALSE(fs::exists(shot));
    // Exactly the three pictures, with nothing else beside them. This count relies on SetUp having
    // emptied the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

TEST_F(ScreenshotCommandTest, TheLevelsBackgroundPictureShowsBehindTheField) {
    // The shipped content with level 1 naming the night picture.
    const testsupport::ContentCopy copy("night_background");
    copy.Patch("levels/Level01.json", {{"backgroundTexture", "backgrounds/night.png"}});
    const fs::path& content = copy.Dir();

    const std::string shot = (dir / "night.png").string();
    const ProgramRun run = Pellimo("--headless --no-loading-screen --frames 5 --content-dir " + content.string() + " --data-dir " +
                                   (dir / "data").string() + " --screenshot " + shot);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const engine::Image image = engine::LoadPng(shot);
    // The reference is read from the same content copy the program was given, so both sides start
    // from one file.
    const engine::Image picture = engine::LoadPng((content / "backgrounds/night.png").string());
    // (Below the interface's counters along the top, and below the field's near edge.)
    for (auto [x, y] : {std::pair{20, 70}, std::pair{500, 100}, std::pair{30, 880}}) {
        // The same x and y are read from both images, which assumes that the picture covers the
        // screen one to one.
        const engine::Color32 a = engine::ScreenPixel(image, x, y);
        const engine::Color32 b = engine::ScreenPixel(picture, x, y);
        // The three channel differences are added up, so 4 in each channel (12) still passes and
        // 5, 5 and 3 (13) does not.
        EXPECT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 12) << x << ", " << y;
    }
}

TEST_F(ScreenshotCommandTest, BadFlagsExitTwoWithOneLineNamingFlagAndValue) {
    // The arguments, and the text that must appear in the output. Frame lists have to rise
    // strictly from 1 or more, so 0, 5,3 and 4,4 are refused, as is a trailing comma. A malformed
    // list is quoted whole, while one that runs past --frames is reported by the frame at fault:
    // 3,11 names only 11. The file x.png has no folder because a refused run should not get as far
    // as writing it.
    const struct {
        std::string args;
        std::string said;
    } cases[] = {
        {"--headless --no-loading-screen --frames 10 --screenshot-at 11 --screenshot x.png", "--screenshot-at 11 is beyond --frames 10"},
        {"--headless --no-loading-screen --screenshot-at 3", "--screenshot-at 3 needs --screenshot"},
        {"--headless --no-loading-screen --screenshot-at 0 --screenshot x.png", "--screenshot-at: bad value '0'"},
        {"--headless --no-loading-screen --screenshot-at 5,3 --screenshot x.png", "--screenshot-at: bad value '5,3'"},
        {"--headless --no-loading-screen --screenshot-at 4,4 --screenshot x.png", "--screenshot-at: bad value '4,4'"},
        {"--headless --no-loading-screen --screenshot-at 4, --screenshot x.png", "--screenshot-at: bad value '4,'"},
        {"--headless --no-loading-screen --frames 10 --screenshot-at 3,11 --screenshot x.png", "--screenshot-at 11 is beyond --frames 10"},
        {"--headless --no-loading-screen --screenshot-at 3,4", "--screenshot-at 3,4 needs --screenshot"},
        {"--headless --no-loading-screen --screenshot shot.jpg", "--screenshot: bad value 'shot.jpg'"},
        {"--headless --no-loading-screen --window 540", "--window: bad value '540'"},
        {"--headless --no-loading-screen --window 10x960", "--window: bad value '10x960'"},
        {"--headless --no-loading-screen --window 540x960x2", "--window: bad value '540x960x2'"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Pellimo(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        // Counts line ends, so a usage text printed after the message would fail here even though
        // the message itself is right.
        EXPECT_EQ(Lines(run.output), 1) << c.args << ": " << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << c.args << ": " << run.output;
    }
}

TEST_F(ScreenshotCommandTest, WithoutADisplayThePlayCommandPlaysHeadlessAndSaysWhereTheScreenshotIs) {
    const std::string data = (dir / "data").string();
    // The display variables are removed from the environment, so the program finds no display even
    // when the tests run on a desktop. Neither --headless nor --screenshot is given: both the
    // fallback and the picture's place are the program's own choice.
    const ProgramRun run = Pellimo("--frames 3", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER PELLIMO_DATA_DIR=" + data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string expected = data + "/screenshots/headless.png";
    EXPECT_NE(run.output.find("no display found"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("screenshot to " + expected), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(expected));

    // Falling back to headless, the flags are checked as a headless run's.
    const ProgramRun beyond = Pellimo("--frames 10 --screenshot-at 11 --screenshot x.png",
                                      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER PELLIMO_DATA_DIR=" + data);
    // In a real window a screenshot may lie beyond --frames, so this refusal also proves that the
    // fallback is decided before the flags are judged.
    EXPECT_EQ(beyond.exitCode, 2) << beyond.output;
    EXPECT_NE(beyond.output.find("--screenshot-at 11 is beyond --frames 10"), std::string::npos) << beyond.output;
}

}  // namespace
