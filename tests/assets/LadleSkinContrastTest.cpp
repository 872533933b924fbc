// Every ladle skin stands out where it is seen: the content check refuses a skin with fewer than
// 40% of its pixels dE76 25 apart from the field's colour or from a background's mean colour
// beside the field, one line per skin and surrounding; the shipped skins pass on the shipped
// backgrounds, and `--check-content` prints the line with exit 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "assets/LadleSkinContrastCheck.h"
#include "engine/render/Placeholders.h"
#include "engine/render/PngFile.h"
#include "platform/TempFolder.h"
#include "support/ContentCopy.h"
#include "support/ProgramRun.h"

namespace pellimo {
namespace {

namespace fs = std::filesystem;

const engine::Vector3 kField(engine::placeholder::colors::kField);
constexpr engine::Color32 kFieldGreen{107, 179, 92, 255};  // the field's colour in bytes
constexpr engine::Color32 kNightSky{20, 28, 66, 255};
constexpr engine::Color32 kWhite{245, 245, 240, 255};

// A 64 x 64 skin: its top `share` rows in `top`, the rest in `rest`.
engine::Image Skin(engine::Color32 top, engine::Color32 rest, float share) {
    engine::Image image = engine::FilledImage(64, 64, rest);
    for (int y = 0; y < static_cast<int>(share * 64); ++y)
        for (int x = 0; x < 64; ++x) engine::SetScreenPixel(image, x, y, top);
    return image;
}

std::vector<std::string> Lines(const fs::path& dir, const std::vector<std::string>& backgrounds) {
    ContentErrors errors;
    CheckLadleSkinContrast(dir, backgrounds, kField, errors);
    std::vector<std::string> lines;
    for (const ContentError& e : errors) lines.push_back(e.field + " = " + e.value.substr(0, e.value.find('%')));
    return lines;
}

TEST(LadleSkinContrast, ASkinThatSinksIntoItsSurroundingsIsRefused) {
    struct Case {
        const char* what;
        engine::Image skin;
        std::vector<std::string> lines;
    } cases[] = {
        {"the field's green", Skin(kWhite, kFieldGreen, 0.0f), {"contrast with the field = 0"}},
        {"the night sky", Skin(kWhite, kNightSky, 0.0f), {"contrast with backgrounds/night.png above the field = 0"}},
        {"a third white on green", Skin(kWhite, kFieldGreen, 0.33f), {"contrast with the field = 33"}},
        {"half white on green", Skin(kWhite, kFieldGreen, 0.5f), {}},
        {"white", Skin(kWhite, kWhite, 0.0f), {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testing_support::TempFolder dir;
        fs::create_directories(dir.Path() / "cosmetics" / "ladle_skins");
        fs::create_directories(dir.Path() / "backgrounds");
        // A night background: sky down to the field's far edge, dark grass below.
        engine::Image night = engine::FilledImage(54, 96, {25, 60, 30, 255});
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 54; ++x) engine::SetScreenPixel(night, x, y, kNightSky);
        engine::WritePng((dir.Path() / "backgrounds" / "night.png").string(), night);
        engine::WritePng((dir.Path() / "cosmetics" / "ladle_skins" / "STARS.png").string(), c.skin);
        EXPECT_EQ(Lines(dir.Path(), {"backgrounds/night.png"}), c.lines);
    }
}

TEST(LadleSkinContrast, TheShippedSkinsStandOutOnEveryShippedBackground) {
    std::vector<std::string> backgrounds;
    for (const auto& e : fs::directory_iterator(testsupport::kShippedContent / "backgrounds"))
        if (e.path().extension() == ".png") backgrounds.push_back("backgrounds/" + e.path().filename().string());
    ASSERT_GE(backgrounds.size(), 6u);
    EXPECT_EQ(Lines(testsupport::kShippedContent, backgrounds), std::vector<std::string>{});
}

TEST(LadleSkinContrast, TheContentCheckPrintsTheLineAndFails) {
    const testsupport::ContentCopy copy("ladle_contrast");
    engine::WritePng((copy.Dir() / "cosmetics/ladle_skins/COSMO.png").string(), Skin(kWhite, kNightSky, 0.1f));
    const ProgramStreams check = PellimoStreams("--check-content " + copy.Dir().string());
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_NE(check.err.find(copy.Dir().string() + "/cosmetics/ladle_skins/COSMO.png: contrast with backgrounds/night.png "
                                                   "above the field = 9% of pixels dE 25 from Lab ["),
              std::string::npos)
        << check.err;
}

}  // namespace
}  // namespace pellimo
