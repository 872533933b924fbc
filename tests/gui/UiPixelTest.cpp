// Drawn UI read back from an offscreen window: text stays in its rectangle, a mask clips.
#include <gtest/gtest.h>

#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectMask.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/gui/UiFactory.h"
#include "render/RenderFixture.h"

namespace {

using namespace engine::gui;

// Each test builds a canvas, draws it with Draw() and sorts the matching pixels by whether they
// fall in an expected screen rectangle. Counting outside as well as inside shows both that
// something was drawn and that nothing spilled over.
class UiPixelTest : public rendertest::OffscreenTest {
protected:
    // Pixels (rows from the top) whose red channel is above `red` and green below `greenBelow`
    // (0..255), inside and outside `r`.
    struct Count {
        int inside = 0, outside = 0;
    };
    // Both limits are strict, and the default of 256 lets every green value through. The rectangle
    // is widened by one pixel on each side for edges that fall between pixels: with x 100 and
    // width 50, columns 99 to 151 count as inside.
    static Count CountPixels(const engine::Image& image, const engine::Rect& r, int red, int greenBelow = 256) {
        Count c;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                const engine::Color32 p = engine::ScreenPixel(image, x, y);
                if (p.r <= red || p.g >= greenBelow) continue;
                const bool in = x >= r.x - 1 && x <= r.x + r.width + 1 && y >= r.y - 1 && y <= r.y + r.height + 1;
                (in ? c.inside : c.outside)++;
            }
        }
        return c;
    }
};

TEST_F(UiPixelTest, ATitlesTextLiesInItsRectangle) {
    Canvas& canvas = CreateCanvas(runtime.ActiveScene(), "Canvas");
    Text& title = CreateText(canvas.gameObject(), "Title", "LEVEL 12\nCOMPLETE", 110);
    title.rectTransform().Place({0.5f, 0.75f}, {700, 300});
    const engine::Image image = Draw();
    const engine::Rect r = title.rectTransform().ScreenRect();
    // No green limit is given, so white letters count; only the red channel has to exceed 150.
    const Count white = CountPixels(image, r, 150);
    EXPECT_GT(white.inside, 500);
    EXPECT_EQ(white.outside, 0);
}

TEST_F(UiPixelTest, AMaskClipsWhatLiesBelowIt) {
    Canvas& canvas = CreateCanvas(runtime.ActiveScene(), "Canvas");
    // The bar shares the window's centre but is 1000 units wide against 300, so without the mask
    // 350 units would stick out on either side.
    RectTransform& window = CreateElement(canvas.gameObject(), "Window", {0.5f, 0.5f}, {300, 300});
    window.gameObject().AddComponent<RectMask>();
    Image& bar = CreateImage(window.gameObject(), "Bar", engine::Vector4(1, 0, 0, 1));
    bar.rectTransform().Place({0.5f, 0.5f}, {1000, 100});
    const engine::Image image = Draw();
    const Count red = CountPixels(image, window.ScreenRect(), 200, 50);
    // The part of the bar inside the window is drawn whole; nothing beyond it.
    const engine::Rect w = window.ScreenRect();
    // The expected area is the window's width times the bar's height, give or take three pixel
    // rows of that width. At half scale that is 150 x 50 = 7500, within 450.
    EXPECT_NEAR(red.inside, static_cast<int>(w.width * bar.rectTransform().ScreenRect().height), w.width * 3);
    EXPECT_EQ(red.outside, 0);
}

TEST_F(UiPixelTest, ADisabledCanvasIsNotDrawn) {
    Canvas& canvas = CreateCanvas(runtime.ActiveScene(), "Canvas");
    Image& cover = CreateImage(canvas.gameObject(), "Cover", engine::Vector4(1, 0, 0, 1));
    cover.rectTransform().Stretch();
    const engine::Rect all{0, 0, 540, 960};
    // Drawn first while enabled, to prove the cover fills the screen; otherwise the zero below
    // could come from a cover that never showed. At most 9 of the 518400 pixels may be missing.
    EXPECT_GT(CountPixels(Draw(), all, 200, 50).inside, 540 * 960 - 10);
    canvas.SetEnabled(false);
    EXPECT_EQ(CountPixels(Draw(), all, 200, 50).inside, 0);
}

}  // namespace
