// UI batching and text layout.
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/UiDrawList.h"

namespace {

using engine::Rect;
using engine::UiDrawList;
using engine::Vector4;

// Fills draw lists directly, without a renderer, and checks the commands and vertices that come
// out, then the decoding of the text that feeds them. Commands follow the order of the Add calls,
// and a new one begins when the next item cannot use the current texture. A plain quad can join a
// running font batch, because the atlas has a white spot to sample.
TEST(UiDrawListTest, PanelsAndTextInOneFontShareABatchAndImagesSplitIt) {
    const engine::FontPtr font = engine::Font::Default();
    auto picture = std::make_shared<engine::Texture>(engine::Image(4, 4), "picture");
    UiDrawList list;
    list.AddQuad({0, 0, 100, 40}, Vector4(0, 0, 0, 1));
    list.AddText(*font, "Score", {0, 0, 100, 40}, 24, Vector4(1));
    list.AddQuad({0, 50, 100, 40}, Vector4(0, 0, 1, 1));
    list.AddText(*font, "12", {0, 50, 100, 40}, 24, Vector4(1));
    list.AddImage({0, 100, 32, 32}, picture);
    list.AddQuad({0, 140, 10, 10}, Vector4(1));
    list.AddText(*font, "x", {0, 140, 10, 10}, 24, Vector4(1));
    // A plain quad first (white texture), then the font atlas for text with the quads that follow
    // it, the picture, a plain quad, the atlas again.
    ASSERT_EQ(list.Commands().size(), 5u);
    EXPECT_EQ(list.Commands()[1].texture, font->Atlas());
    // Six indices for each rectangle: five letters of Score, the blue panel and two digits make 8
    // rectangles, or 48 indices.
    EXPECT_EQ(list.Commands()[1].indexCount, 6u * (5 + 1 + 2));
    EXPECT_EQ(list.Commands()[2].texture.get(), picture.get());
    // A null texture stands for plain white. The picture ended the atlas batch, so this quad has
    // no atlas to join.
    EXPECT_EQ(list.Commands()[3].texture, nullptr);
    // A quad in the atlas batch samples the atlas's white patch.
    const auto& quadAfterText = list.Vertices()[4 * 6];
    // Four vertices per rectangle: the first panel is number 0 and the letters of Score are 1 to
    // 5, so number 6, from vertex 24, is the blue panel.
    EXPECT_EQ(quadAfterText.uv, font->WhiteUv());
    EXPECT_EQ(quadAfterText.color, Vector4(0, 0, 1, 1));
}

TEST(UiDrawListTest, TextIsPlacedByAlignmentAndScalesWithSize) {
    const engine::FontPtr font = engine::Font::Default();
    EXPECT_NEAR(font->MeasureWidth("Level 1", 48), 2.0f * font->MeasureWidth("Level 1", 24), 0.01f);
    const Rect box{100, 10, 300, 50};
    const float width = font->MeasureWidth("Hi", 30);
    // The box runs from x = 100 to 400 with its middle at 250, and the expected left edges follow
    // from that and the measured width.
    for (auto [align, left] : {std::pair{engine::TextAlign::LEFT, 100.0f}, std::pair{engine::TextAlign::CENTER, 250.0f - width / 2},
                               std::pair{engine::TextAlign::RIGHT, 400.0f - width}}) {
        UiDrawList list;
        list.AddText(*font, "Hi", box, 30, Vector4(1), align);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const auto& v : list.Vertices()) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
        }
        EXPECT_NEAR(minX, left, 4.0f);  // the first glyph's side bearing
        EXPECT_LE(maxX, left + width + 1.0f);
        EXPECT_GE(minY, box.y);
        EXPECT_LE(maxY, box.y + box.height);
    }
}

TEST(UiDrawListTest, Utf8DecodesAndMalformedBytesBecomeReplacements) {
    const struct {
        std::string text;
        std::vector<uint32_t> codepoints;
    } cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\x80z", {0xFFFD, 'z'}},
        {"\xE2\x82", {0xFFFD, 0xFFFD}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> got;
        // NextCodepoint moves i forward itself, so the loop ends only because even a malformed
        // byte uses up at least one. The cut-off pair E2 82 therefore gives two replacements, one
        // for each byte.
        for (size_t i = 0; i < c.text.size();) got.push_back(engine::NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.codepoints) << c.text;
    }
    // A code point the font lacks draws as the box, not as nothing.
    const engine::FontPtr font = engine::Font::Default();
    EXPECT_GT(font->MeasureWidth("\xF0\x9F\x98\x80", 20), 0.0f);
}

}  // namespace
