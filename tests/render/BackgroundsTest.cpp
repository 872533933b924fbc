// Background names resolve inside the content folder only; pictures round-trip through PNG.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/render/Backgrounds.h"
#include "engine/render/PngFile.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a content folder on disk with one real picture and one impostor, removed again
// afterwards.
class BackgroundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders, which matters because TearDown deletes the whole folder.
        dir = fs::temp_directory_path() / ("pellimo-bg-" + std::to_string(::getpid()));
        fs::create_directories(dir / "backgrounds");
        engine::WritePng((dir / "backgrounds/sky.png").string(), engine::FilledImage(8, 16, {10, 20, 30, 255}));
        // Right extension, wrong content: this name passes the path checks and can only be refused
        // by reading the file. The temporary stream closes at the end of the statement, so the
        // bytes are on disk before a test looks.
        std::ofstream(dir / "backgrounds/fake.png") << "not a picture";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(BackgroundsTest, NamesResolveToReadablePicturesInsideTheContentFolder) {
    const struct {
        std::string name;
        bool ok;
        const char* errorPart;
    } cases[] = {
        {"backgrounds/sky.png", true, ""},
        {"backgrounds/missing.png", false, "not found"},
        {"backgrounds/fake.png", false, "not a readable picture"},
        {"backgrounds/sky", false, "must name a .png file"},
        {"../backgrounds/sky.png", false, "inside the content folder"},
        {"backgrounds/../../etc/passwd.png", false, "inside the content folder"},
        {"/tmp/sky.png", false, "inside the content folder"},
        {"backgrounds\\sky.png", false, "inside the content folder"},
        {"", false, "empty"},
    };
    for (const auto& c : cases) {
        const engine::BackgroundLookup found = engine::ResolveBackground(dir.string(), c.name);
        EXPECT_EQ(found.ok(), c.ok) << c.name << ": " << found.error;
        EXPECT_NE(found.error.find(c.errorPart), std::string::npos) << c.name << ": " << found.error;
        // A refusal must quote the name it was given, so that whoever reads the message can find
        // the bad entry. An empty name has no text to search for.
        if (!c.ok && !c.name.empty()) {
            EXPECT_NE(found.error.find(c.name), std::string::npos) << "names the value";
        }
    }
    EXPECT_EQ(engine::ScreenPixel(engine::LoadBackground(dir.string(), "backgrounds/sky.png")->Pixels(), 3, 9), (engine::Color32{10, 20, 30, 255}));
    EXPECT_THROW(engine::LoadBackground(dir.string(), "backgrounds/missing.png"), engine::FormatError);
    // Loaded again while in use: the same picture, not a second copy.
    const engine::TexturePtr first = engine::LoadBackground(dir.string(), "backgrounds/sky.png");
    // Compares the pointers, not the pixels. The local variable first keeps the texture in use
    // during the second load.
    EXPECT_EQ(engine::LoadBackground(dir.string(), "backgrounds/sky.png"), first);
}

TEST(ShippedBackgroundsTest, EveryShippedBackgroundIsAPortraitPicture) {
    const std::string content = std::string(PELLIMO_SOURCE_DIR) + "/content";
    int found = 0;
    for (const auto& entry : fs::directory_iterator(content + "/backgrounds")) {
        const std::string name = "backgrounds/" + entry.path().filename().string();
        const engine::BackgroundLookup lookup = engine::ResolveBackground(content, name);
        ASSERT_TRUE(lookup.ok()) << lookup.error;
        const engine::Image image = engine::LoadPng(lookup.path);
        // Cross-multiplied so that the 9:16 check is exact in integers: 540 x 960 gives 8640 on
        // both sides.
        EXPECT_EQ(image.Width() * 16, image.Height() * 9) << name;
        ++found;
    }
    // Without a minimum, an empty folder would pass because the loop body never ran.
    EXPECT_GE(found, 3);
}

TEST(ImageTest, PngRoundTripKeepsPixelsAndLeavesNoTemporaryFile) {
    const fs::path path = fs::temp_directory_path() / ("pellimo-img-" + std::to_string(::getpid()) + ".png");
    engine::Image image = engine::FilledImage(3, 2, {1, 2, 3, 255});
    // The last column of the bottom row, with a partial alpha: swapped rows or a lost alpha
    // channel would change what is read back here.
    engine::SetScreenPixel(image, 2, 1, {200, 100, 50, 128});
    engine::WritePng(path.string(), image);
    const engine::Image back = engine::LoadPng(path.string());
    EXPECT_EQ(engine::ScreenPixel(back, 2, 1), (engine::Color32{200, 100, 50, 128}));
    EXPECT_EQ(engine::ScreenPixel(back, 0, 0), (engine::Color32{1, 2, 3, 255}));
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
    fs::remove(path);
    // The image is 3 wide, so valid x runs from 0 to 2 and 3 is the first value outside.
    EXPECT_THROW(engine::ScreenPixel(image, 3, 0), engine::ArgumentOutOfRangeError);
    // The file was removed just above, so this covers a missing file.
    EXPECT_THROW(engine::LoadPng(path.string()), engine::FormatError);
    // The proc file system lets nobody create files there, so the write fails even when the tests
    // run as root.
    EXPECT_THROW(engine::WritePng("/proc/pellimo/x.png", image), engine::InvalidOperationError);
}

}  // namespace
