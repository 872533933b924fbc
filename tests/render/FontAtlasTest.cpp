// Glyph atlases: one byte a pixel, only as tall as the baked glyphs, every glyph's box on its own
// coverage and the white patch white.
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "engine/core/Errors.h"
#include "engine/render/Font.h"

namespace {

// Coverage at a texel given top-down, as glyph coordinates count rows.
int CoverageAt(const engine::Texture& atlas, int x, int yFromTop) {
    const int row = atlas.Height() - 1 - yFromTop;
    return atlas.Coverage()[static_cast<size_t>(row) * static_cast<size_t>(atlas.Width()) + static_cast<size_t>(x)];
}

TEST(FontAtlasTest, AtlasIsOneChannelTrimmedToTheGlyphsAndEachGlyphSitsOnItsInk) {
    for (const float size : {16.0f, 48.0f, 96.0f, 128.0f}) {
        SCOPED_TRACE(size);
        const auto font = engine::Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", size);
        const engine::Texture& atlas = *font->Atlas();
        ASSERT_TRUE(atlas.IsCoverage());
        ASSERT_EQ(atlas.Coverage().size(), static_cast<size_t>(atlas.Width()) * static_cast<size_t>(atlas.Height()));
        EXPECT_LT(atlas.Height(), atlas.Width() * 3 / 4);  // not the packer's whole square

        // The quads' white patch: the texel sampled and its bilinear neighbours are fully covered.
        const int wx = static_cast<int>(std::floor(font->WhiteUv().x * static_cast<float>(atlas.Width())));
        const int wy = static_cast<int>(std::floor(font->WhiteUv().y * static_cast<float>(atlas.Height())));
        for (int dy : {-1, 0}) {
            for (int dx : {-1, 0}) EXPECT_EQ(CoverageAt(atlas, wx + dx, wy + dy), 255);
        }

        // Each glyph's box lies inside the atlas and holds ink (the last rows included: the trim
        // must not cut a glyph).
        size_t i = 0;
        constexpr std::string_view kText = "LEVEL 7 COMPLETE gjpqy \xC3\x89\xC3\xA7 \xE2\x82\xAC \xE2\x9C\x93";
        while (i < kText.size()) {
            const uint32_t cp = engine::NextCodepoint(kText, i);
            if (cp == ' ') continue;
            const engine::Font::Glyph& g = font->GetGlyph(cp);
            const int x0 = static_cast<int>(std::lround(g.u0 * atlas.Width()));
            const int x1 = static_cast<int>(std::lround(g.u1 * atlas.Width()));
            const int y0 = static_cast<int>(std::lround(g.v0 * atlas.Height()));
            const int y1 = static_cast<int>(std::lround(g.v1 * atlas.Height()));
            ASSERT_TRUE(x0 >= 0 && x1 <= atlas.Width() && y0 >= 0 && y1 <= atlas.Height() - 4 && x0 < x1 && y0 < y1)
                << "code point " << cp;
            int ink = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) ink = std::max(ink, CoverageAt(atlas, x, y));
            }
            EXPECT_GT(ink, 128) << "code point " << cp;
        }
    }
}

TEST(FontAtlasTest, ACoverageTextureRefusesBytesThatDoNotFitItsSize) {
    EXPECT_THROW(engine::Texture(4, 4, std::vector<uint8_t>(15), "short"), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(engine::Texture(0, 4, std::vector<uint8_t>{}, "empty"), engine::ArgumentOutOfRangeError);
    const engine::Texture ok(4, 2, std::vector<uint8_t>(8, 7), "ok");
    EXPECT_TRUE(ok.IsCoverage());
    EXPECT_EQ(ok.Width(), 4);
    EXPECT_EQ(ok.Height(), 2);
}

}  // namespace
