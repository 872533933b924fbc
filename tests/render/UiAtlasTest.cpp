// The interface drawn from the renderer's shared pages of pictures and glyphs: each picture the
// right way up at its place, text, a plain quad, and a picture too large for its page and a tiling
// pattern drawn from their own textures between them, in as few calls as their order allows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "RenderFixture.h"
#include "engine/render/Font.h"
#include "engine/render/PngFile.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace {

using engine::Color32;

class UiAtlasTest : public rendertest::OffscreenTest {};

struct ListSource : engine::UiDrawSource {
    std::function<void(engine::UiDrawList&)> draw;
    void DrawUi(engine::UiDrawList& list) override { draw(list); }
};

// Red in its upper half, green in its lower (the texture's rows are stored from the bottom).
engine::TexturePtr TwoTone(int size, bool repeat = false) {
    engine::Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (y >= size / 2) {
                image.SetPixel(x, y, 255, 0, 0);
            } else {
                image.SetPixel(x, y, 0, 255, 0);
            }
        }
    }
    return std::make_shared<engine::Texture>(std::move(image), "two-tone", repeat);
}

bool Near(Color32 c, int r, int g, int b) { return std::abs(c.r - r) + std::abs(c.g - g) + std::abs(c.b - b) <= 12; }

TEST_F(UiAtlasTest, PicturesTextAndQuadsLandWhereTheyAreDrawnTheRightWayUp) {
    const engine::TexturePtr small = TwoTone(64), other = TwoTone(32), large = TwoTone(600), tiled = TwoTone(16, true);
    const auto font = engine::Font::Default();
    ListSource source;
    source.draw = [&](engine::UiDrawList& list) {
        list.AddImage({20, 20, 100, 100}, small);
        list.AddText(*font, "HHHH", {20, 130, 300, 60}, 60, engine::Vector4(1.0f));
        list.AddQuad({20, 200, 100, 50}, engine::Vector4(0.0f, 0.0f, 1.0f, 1.0f));
        list.AddImage({140, 200, 60, 60}, other);
        list.AddImage({250, 20, 200, 200}, large);  // too large for the page: its own texture
        list.AddImage({20, 300, 100, 100}, small);
        list.AddImage({140, 300, 100, 200}, tiled, engine::Vector4(1.0f), {0, 0, 1, 2});  // the pattern twice
    };
    engine::AddUiSource(source);
    const engine::Image shot = Draw();
    const int calls = renderer_->Stats().drawCalls;
    engine::RemoveUiSource(source);

    for (const auto& [x, top, bottom] : {std::tuple{70, 30, 110}, std::tuple{170, 205, 255}, std::tuple{350, 30, 210},
                                         std::tuple{70, 310, 390}, std::tuple{190, 310, 390}, std::tuple{190, 410, 490}}) {
        EXPECT_TRUE(Near(engine::ScreenPixel(shot, x, top), 255, 0, 0)) << x << "," << top;
        EXPECT_TRUE(Near(engine::ScreenPixel(shot, x, bottom), 0, 255, 0)) << x << "," << bottom;
    }
    EXPECT_TRUE(Near(engine::ScreenPixel(shot, 70, 225), 0, 0, 255));
    // White glyph pixels inside the text's rectangle, none just below it.
    int white = 0;
    for (int y = 130; y < 190; ++y) {
        for (int x = 20; x < 320; ++x) white += Near(engine::ScreenPixel(shot, x, y), 255, 255, 255) ? 1 : 0;
    }
    EXPECT_GT(white, 200);
    EXPECT_FALSE(Near(engine::ScreenPixel(shot, 30, 196), 255, 255, 255));
    // Small pictures, text and the quad in one call; the large picture; the last small one; the
    // tiling pattern from its own texture.
    EXPECT_EQ(calls, 4);
}

}  // namespace
