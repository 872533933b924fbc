// No human skin passes for a gold human: the content check refuses a skin picture whose dominant
// colour lies within dE76 50 of the gold material's, or with more than 5% of its pixels within 20
// of it, naming the file.
#include <string>

#include <gtest/gtest.h>

#include "engine/render/PngFile.h"
#include "humans/FieldContent.h"
#include "support/ContentCopy.h"

namespace pellimo {
namespace {

using ::testsupport::ContentCopy;

// A 64 x 64 picture of `base`, its top `goldRows` rows the gold human's yellow.
engine::Image Picture(engine::Color32 base, int goldRows) {
    engine::Image image = engine::FilledImage(64, 64, base);
    for (int y = 0; y < goldRows; ++y)
        for (int x = 0; x < 64; ++x) engine::SetScreenPixel(image, x, y, {255, 209, 38, 255});
    return image;
}

TEST(SkinGoldCheck, ASkinNearTheGoldMaterialIsRefused) {
    struct Case {
        const char* what;
        engine::Color32 base;
        int goldRows;
        bool refused;
    } cases[] = {
        {"orange overalls", {240, 150, 50, 255}, 0, true},  // dE 34
        {"mustard", {190, 150, 60, 255}, 0, true},  // dE 37
        {"the miner's first orange", {255, 128, 26, 255}, 0, true},  // dE 47
        {"red-orange", {230, 110, 40, 255}, 0, false},  // dE 54
        {"dark, a tenth gold", {40, 50, 90, 255}, 7, true},  // dominant far, but 11% of pixels gold
        {"dark, a helmet of gold", {40, 50, 90, 255}, 2, false},  // 3%
        {"blue", {50, 110, 220, 255}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ContentCopy copy("skin_gold");
        engine::WritePng((copy.Dir() / "cosmetics/human_skins/MINER.png").string(), Picture(c.base, c.goldRows));
        ContentErrors errors;
        ReadFieldContent(copy.Dir(), errors, nullptr);
        bool named = false;
        for (const ContentError& e : errors)
            named = named || (e.file.find("cosmetics/human_skins/MINER.png") != std::string::npos &&
                              e.message.find("passes for a gold human") != std::string::npos);
        EXPECT_EQ(named, c.refused);
        EXPECT_EQ(errors.size(), c.refused ? 1u : 0u);
    }
}

TEST(SkinGoldCheck, TheShippedSkinsPass) {
    ContentErrors errors;
    ReadFieldContent(::testsupport::kShippedContent, errors, nullptr);
    for (const ContentError& e : errors) ADD_FAILURE() << e.ToLine();
}

}  // namespace
}  // namespace pellimo
