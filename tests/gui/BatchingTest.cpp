// Draw batching: elements join an earlier batch of their texture only when nothing drawn in
// between overlaps them, so the picture is the one of strict tree order with fewer draw calls.
#include <memory>

#include <gtest/gtest.h>

#include "GuiTestKit.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectMask.h"
#include "engine/gui/Text.h"
#include "render/RenderFixture.h"

namespace {

using namespace engine::gui;

engine::TexturePtr Picture(uint8_t r) {
    engine::Image pixels(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) pixels.SetPixel(x, y, r, 40, 40);
    }
    return std::make_shared<engine::Texture>(std::move(pixels), "picture");
}

size_t DrawCommands(Canvas& canvas) {
    engine::UiDrawList list;
    canvas.DrawUi(list);
    size_t n = 0;
    for (const auto& c : list.Commands()) n += c.indexCount > 0 ? 1 : 0;
    return n;
}

class BatchingTest : public guitest::GuiTest {};

TEST_F(BatchingTest, PanelsButtonsAndTheirCaptionsShareOneBatch) {
    for (int i = 0; i < 8; ++i) {
        Button& b = CreateButton(Root(), "Button" + std::to_string(i), "PLAY");
        b.gameObject().GetComponent<RectTransform>()->Place({0.5f, 0.1f * static_cast<float>(i + 1)}, {400, 100});
    }
    EXPECT_EQ(DrawCommands(*canvas), 1u);
    Canvas::SetBatching(false);
    EXPECT_EQ(DrawCommands(*canvas), 2u);  // the first panel, then everything on the font's atlas
    Canvas::SetBatching(true);
}

TEST_F(BatchingTest, PicturesWithCaptionsBatchUnlessACaptionLiesUnderTheNextPicture) {
    const engine::TexturePtr icon = Picture(200);
    for (int i = 0; i < 6; ++i) {
        Image& image = CreateImage(Root(), "Icon" + std::to_string(i));
        image.texture = icon;
        image.rectTransform().Place({0.15f * static_cast<float>(i + 1), 0.5f}, {120, 120});
        CreateText(image.gameObject(), "Count" + std::to_string(i), "x5", 40).rectTransform().Stretch();
    }
    EXPECT_EQ(DrawCommands(*canvas), 2u);  // every icon, then every caption
    Canvas::SetBatching(false);
    EXPECT_EQ(DrawCommands(*canvas), 12u);
    Canvas::SetBatching(true);
    // A seventh icon over the first caption must stay above it: a batch of its own after the text.
    Image& cover = CreateImage(Root(), "Cover");
    cover.texture = icon;
    cover.rectTransform().Place({0.15f, 0.5f}, {60, 60});
    EXPECT_EQ(DrawCommands(*canvas), 3u);
    // A mask's clip splits batches too.
    RectTransform& window = CreateElement(Root(), "Window", {0.5f, 0.9f}, {300, 100});
    window.gameObject().AddComponent<RectMask>();
    CreateImage(window.gameObject(), "Clipped").texture = icon;
    EXPECT_EQ(DrawCommands(*canvas), 4u);
}

class BatchingPixelTest : public rendertest::OffscreenTest {};

// Overlapping and side-by-side pictures, captions and panels: batched and in strict order, the
// same pixels. (The renderer draws both in one call, its atlas holding every picture and glyph:
// the batching shows in the draw list's commands.)
TEST_F(BatchingPixelTest, BatchingLeavesThePictureAsItWas) {
    Canvas& canvas = CreateCanvas(runtime.ActiveScene(), "Canvas");
    const engine::TexturePtr red = Picture(220), dark = Picture(60);
    for (int i = 0; i < 5; ++i) {
        Image& card = CreateImage(canvas.gameObject(), "Card" + std::to_string(i));
        card.texture = i % 2 ? red : dark;
        card.rectTransform().Place({0.2f + 0.12f * static_cast<float>(i), 0.6f}, {300, 400});  // overlapping
        CreateText(card.gameObject(), "Label" + std::to_string(i), "CARD " + std::to_string(i), 50).rectTransform().Stretch();
        Image& badge = CreateImage(card.gameObject(), "Badge" + std::to_string(i), engine::Vector4(0.2f, 0.6f, 1.0f, 0.8f));
        badge.rectTransform().Place({1, 1}, {80, 80});
    }
    for (int i = 0; i < 4; ++i) {
        Image& icon = CreateImage(canvas.gameObject(), "Icon" + std::to_string(i));
        icon.texture = red;
        icon.rectTransform().Place({0.15f + 0.23f * static_cast<float>(i), 0.92f}, {150, 150});
        CreateText(icon.gameObject(), "Count" + std::to_string(i), "x" + std::to_string(i), 60).rectTransform().Stretch();
    }
    for (int i = 0; i < 4; ++i) {
        Button& b = CreateButton(canvas.gameObject(), "Button" + std::to_string(i), "BUTTON");
        b.gameObject().GetComponent<RectTransform>()->Place({0.5f, 0.3f - 0.07f * static_cast<float>(i)}, {500, 110});
    }
    const engine::Image batched = Draw();
    const size_t batchedCommands = DrawCommands(canvas);
    Canvas::SetBatching(false);
    const engine::Image ordered = Draw();
    const size_t orderedCommands = DrawCommands(canvas);
    Canvas::SetBatching(true);
    ASSERT_EQ(batched.Rgba().size(), ordered.Rgba().size());
    EXPECT_TRUE(batched.Rgba() == ordered.Rgba());
    EXPECT_LT(batchedCommands, orderedCommands);
}

}  // namespace
