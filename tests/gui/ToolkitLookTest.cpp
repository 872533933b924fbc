// A small screen of every kind of element drawn offscreen at two phone sizes: the toggle's
// on-picture is drawn and its off-picture not, a slider's fill covers its value's share, a sliced
// panel keeps its corners, a button's caption sits on the button.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "engine/gui/Toggle.h"
#include "engine/gui/UiFactory.h"
#include "engine/input/Screen.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

using namespace engine::gui;

// A 32 x 32 panel picture: an 8-texel dark frame round a light centre.
engine::TexturePtr FramedPanel() {
    engine::Image pixels(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool frame = x < 8 || y < 8 || x >= 24 || y >= 24;
            pixels.SetPixel(x, y, frame ? 40 : 230, frame ? 40 : 230, frame ? 120 : 230);
        }
    }
    return std::make_shared<engine::Texture>(std::move(pixels), "panel");
}

struct Size {
    int width, height;
};

class ToolkitLookTest : public ::testing::TestWithParam<Size> {};

engine::Color32 At(const engine::Image& image, engine::Vector2 p) {
    return engine::ScreenPixel(image, static_cast<int>(p.x), static_cast<int>(p.y));
}

TEST_P(ToolkitLookTest, EveryElementDrawsWhereItIsLaidOut) {
    const Size size = GetParam();
    std::string error;
    engine::WindowOptions options;
    options.width = size.width;
    options.height = size.height;
    options.offscreen = true;
    auto window = engine::Window::Open(options, error);
    ASSERT_NE(window, nullptr) << error;
    engine::Renderer renderer;
    const engine::Viewport vp = window->GameViewport();
    engine::Screen::SetSize(vp.width, vp.height);
    engine::Runtime runtime;

    Canvas& canvas = CreateCanvas(runtime.ActiveScene(), "Canvas");
    Image& panel = CreateImage(canvas.gameObject(), "Panel");
    panel.texture = FramedPanel();
    panel.border = engine::Vector4(8.0f);
    panel.borderScale = 4.0f;  // a 32-unit frame on the 1080-wide canvas
    panel.rectTransform().Place({0.5f, 0.5f}, {900, 1300});
    Text& title = CreateText(panel.gameObject(), "Title", "SETTINGS", 100);
    title.color = engine::Vector4(0.1f, 0.1f, 0.3f, 1.0f);
    title.rectTransform().Place({0.5f, 0.9f}, {800, 160});
    Toggle& on = CreateToggle(panel.gameObject(), "Sound");
    on.gameObject().GetComponent<RectTransform>()->Place({0.3f, 0.7f}, {200, 120});
    static_cast<Image*>(on.graphic)->color = engine::Vector4(0.1f, 0.8f, 0.1f, 1.0f);
    on.SetIsOnWithoutNotify(true);
    Toggle& off = CreateToggle(panel.gameObject(), "Vibration");
    off.gameObject().GetComponent<RectTransform>()->Place({0.7f, 0.7f}, {200, 120});
    static_cast<Image*>(off.graphic)->color = engine::Vector4(0.1f, 0.8f, 0.1f, 1.0f);
    static_cast<Image*>(off.offGraphic)->color = engine::Vector4(0.8f, 0.1f, 0.1f, 1.0f);
    Slider& bar = CreateSlider(panel.gameObject(), "Gift");
    bar.gameObject().GetComponent<RectTransform>()->Place({0.5f, 0.45f}, {700, 60});
    bar.SetMaxValue(10);
    bar.SetValue(3);
    Button& play = CreateButton(panel.gameObject(), "Continue", "CONTINUE");
    play.gameObject().GetComponent<Image>()->color = engine::Vector4(1.0f, 0.7f, 0.1f, 1.0f);
    play.gameObject().GetComponent<RectTransform>()->Place({0.5f, 0.2f}, {600, 150});

    renderer.Render(window->DrawableWidth(), window->DrawableHeight(), vp);
    const engine::Image shot = renderer.ReadPixels(vp);
    if (const char* keep = std::getenv("PELLIMO_KEEP_SCREENSHOTS")) {
        engine::WritePng(std::string(keep) + "/toolkit-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png", shot, 1);
    }

    // The toggles: on shows its on-picture (green), off its off-picture (red), never the other.
    const engine::Color32 onPixel = At(shot, on.gameObject().GetComponent<RectTransform>()->ScreenCenter());
    EXPECT_GT(onPixel.g, 150);
    EXPECT_LT(onPixel.r, 80);
    const engine::Color32 offPixel = At(shot, off.gameObject().GetComponent<RectTransform>()->ScreenCenter());
    EXPECT_GT(offPixel.r, 150);
    EXPECT_LT(offPixel.g, 80);
    // The gift bar: green up to 3/10 of its width, the dark track after.
    const engine::Rect& track = bar.gameObject().GetComponent<RectTransform>()->ScreenRect();
    const float y = track.y + track.height / 2;
    EXPECT_GT(At(shot, {track.x + track.width * 0.25f, y}).g, 150);
    EXPECT_LT(At(shot, {track.x + track.width * 0.35f, y}).g, 80);
    // The sliced panel: its frame is as thick at the corner as along an edge, the centre is light.
    const engine::Rect& p = panel.rectTransform().ScreenRect();
    const float frame = 32.0f * canvas.ScaleFactor();
    EXPECT_LT(At(shot, {p.x + frame * 0.5f, p.y + frame * 0.5f}).r, 80);
    EXPECT_LT(At(shot, {p.x + frame * 0.5f, p.y + p.height / 2}).r, 80);
    EXPECT_GT(At(shot, {p.x + frame * 1.5f, p.y + p.height * 0.6f}).r, 200);
    // The caption: some dark pixels on the orange button.
    const engine::Rect& b = play.gameObject().GetComponent<RectTransform>()->ScreenRect();
    int dark = 0;
    for (int yy = static_cast<int>(b.y); yy < static_cast<int>(b.y + b.height); ++yy) {
        for (int xx = static_cast<int>(b.x); xx < static_cast<int>(b.x + b.width); ++xx) {
            dark += engine::ScreenPixel(shot, xx, yy).g < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, static_cast<int>(b.width * b.height * 0.01f));
    EXPECT_LT(dark, static_cast<int>(b.width * b.height * 0.5f));
    engine::Screen::SetSize(540, 960);
}

INSTANTIATE_TEST_SUITE_P(Phones, ToolkitLookTest, ::testing::Values(Size{540, 960}, Size{1080, 2340}));

}  // namespace
