// The scaler and element rectangles at three screen sizes, scale and opacity inheritance.
#include <gtest/gtest.h>

#include "GuiTestKit.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Image.h"

namespace {

using engine::Vector2;
using namespace engine::gui;

struct ScreenCase {
    int width, height;
    float scale;     // screen pixels per canvas unit
    Vector2 canvas;  // canvas size in units
};

class ScalerTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScalerTest, RectanglesFollowTheScreen) {
    const ScreenCase c = GetParam();
    engine::Runtime runtime;
    engine::Screen::SetSize(c.width, c.height);
    Canvas& canvas = CreateCanvas(runtime.ActiveScene(), "Canvas");
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas.Size().x, c.canvas.x, 0.05f);
    EXPECT_NEAR(canvas.Size().y, c.canvas.y, 0.05f);

    // Top-left corner, 50 units in: a coin counter.
    RectTransform& topLeft = CreateElement(canvas.gameObject(), "TopLeft", {0, 1}, {200, 100}, {50, -50});
    // Bottom-right corner.
    RectTransform& bottomRight = CreateElement(canvas.gameObject(), "BottomRight", {1, 0}, {300, 120}, {-20, 20});
    // Full screen, 10 units in on every side.
    RectTransform& panel = CreateElement(canvas.gameObject(), "Panel");
    panel.Stretch(10);
    // Centred in the panel, the panel's child: a title.
    RectTransform& title = CreateElement(panel.gameObject(), "Title", {0.5f, 0.5f}, {400, 200}, {0, 100});
    canvas.Layout();

    const float s = c.scale, W = static_cast<float>(c.width), H = static_cast<float>(c.height);
    guitest::ExpectRect(topLeft.ScreenRect(), 50 * s, 50 * s, 200 * s, 100 * s);
    guitest::ExpectRect(bottomRight.ScreenRect(), W - 320 * s, H - 140 * s, 300 * s, 120 * s, 0.05f);
    guitest::ExpectRect(panel.ScreenRect(), 10 * s, 10 * s, W - 20 * s, H - 20 * s, 0.05f);
    guitest::ExpectRect(title.ScreenRect(), W / 2 - 200 * s, H / 2 - 100 * s - 100 * s, 400 * s, 200 * s, 0.05f);
    EXPECT_NEAR(title.CanvasRect().y, c.canvas.y / 2, 0.05f);  // y-up: the title's bottom edge at the centre

    // A resize is followed by the next layout.
    engine::Screen::SetSize(c.width * 2, c.height * 2);
    canvas.Layout();
    guitest::ExpectRect(topLeft.ScreenRect(), 100 * s, 100 * s, 400 * s, 200 * s, 0.05f);
    engine::Screen::SetSize(540, 960);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScalerTest,
                         ::testing::Values(ScreenCase{540, 960, 0.5f, {1080, 1920}},
                                           ScreenCase{1080, 2340, 1.0f, {1080, 2340}},
                                           ScreenCase{1280, 720, 0.375f, {1280 / 0.375f, 1920}}));

class LayoutTest : public guitest::GuiTest {};

TEST_F(LayoutTest, ScaleAboutThePivotReachesTheChildrenAndOpacityMultiplies) {
    RectTransform& badge = CreateElement(Root(), "Badge", {0.5f, 0.5f}, {200, 200});
    badge.scale = Vector2(2.0f);
    badge.alpha = 0.5f;
    RectTransform& corner = CreateElement(badge.gameObject(), "Corner", {1, 1}, {20, 20});
    corner.pivot = Vector2(1, 1);
    CanvasGroup& group = corner.gameObject().AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    canvas->Layout();
    guitest::ExpectRect(badge.ScreenRect(), 540 - 200, 960 - 200, 400, 400);
    // The corner sits in the scaled badge's top-right corner at twice its size.
    guitest::ExpectRect(corner.ScreenRect(), 540 + 200 - 40, 960 - 200, 40, 40);
    EXPECT_EQ(corner.PixelScale(), Vector2(2.0f));
    EXPECT_FLOAT_EQ(corner.InheritedAlpha(), 0.25f);
}

TEST_F(LayoutTest, InactiveElementsAreNotLaidOutAndViewportPositionsMapToCanvasUnits) {
    RectTransform& shown = CreateElement(Root(), "Shown");
    RectTransform& hidden = CreateElement(Root(), "Hidden");
    CreateElement(hidden.gameObject(), "HiddenChild");
    hidden.gameObject().SetActive(false);
    canvas->Layout();
    EXPECT_EQ(canvas->Elements().size(), 2u);  // the canvas and Shown
    EXPECT_EQ(shown.LaidOutBy(), canvas);
    EXPECT_EQ(hidden.LaidOutBy(), nullptr);
    // Screen and canvas conversions agree with the layout.
    EXPECT_EQ(canvas->CanvasCenterToScreen({540, 960}), Vector2(1080, 0));
    EXPECT_EQ(canvas->ScreenToCanvas({0, 1920}), Vector2(0, 0));
}

}  // namespace
