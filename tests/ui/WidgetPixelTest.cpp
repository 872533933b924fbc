// The widgets drawn offscreen and read back: the settings screen shows the picture of each
// switch's state and not the other, and a catch's label and a gold human's coin start on the
// target's pixel, on a phone screen and a tall one.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UiFactory.h"
#include "engine/gui/UiParticles.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "platform/TempFolder.h"
#include "storage/Storage.h"
#include "support/ContentCopy.h"
#include "engine/gui/Text.h"
#include "engine/core/Time.h"
#include "engine/gui/Button.h"
#include "ui/CoinCollectAnimationController.h"
#include "ui/FadeInOutScreenController.h"
#include "ui/PellimoCounterSpawner.h"
#include "ui/SettingsController.h"
#include "ui/WidgetScreens.h"

namespace pellimo {
namespace {

// An offscreen window of its own size per test, with a renderer and a runtime.
class WidgetPixelTest : public ::testing::Test {
  protected:
    // The window opens before the renderer is made. The screen size comes from the window's game
    // viewport and not from the size asked for, so the interface is laid out for the area that is
    // really drawn.
    void Open(int width, int height) {
        std::string error;
        engine::WindowOptions options;
        options.offscreen = true;
        options.width = width;
        options.height = height;
        window = engine::Window::Open(options, error);
        ASSERT_NE(window, nullptr) << error;
        renderer = std::make_unique<engine::Renderer>();
        engine::Screen::SetSize(window->GameViewport().width, window->GameViewport().height);
    }
    // Runs before the members are destroyed, so the renderer goes first, then the window, and both
    // while the runtime still exists. The screen size is set through a static call and would
    // otherwise carry over into the next test.
    ~WidgetPixelTest() override {
        renderer.reset();
        window.reset();
        engine::Screen::SetSize(540, 960);
    }
    // Draws the scene as it stands without advancing time, and reads back only the game viewport.
    engine::Image Draw() {
        const engine::Viewport vp = window->GameViewport();
        renderer->Render(window->DrawableWidth(), window->DrawableHeight(), vp);
        return renderer->ReadPixels(vp);
    }
    // The box around the pixels inside `r` that `match` (empty when none).
    template <class Match>
    static engine::Rect Bounds(const engine::Image& image, const engine::Rect& r, Match match) {
        // The box starts inside out, so the first match sets all four sides. If nothing matches,
        // x1 stays at -1, which is how the empty result is recognised below.
        int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
        // The rectangle is clipped to the image, so one that reaches past an edge cannot read
        // outside it.
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(image.Height(), static_cast<int>(r.y + r.height)); ++y) {
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(image.Width(), static_cast<int>(r.x + r.width)); ++x) {
                if (!match(engine::ScreenPixel(image, x, y))) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        }
        if (x1 < 0) return {};
        // Both end pixels belong to the box, hence the + 1: matches from x = 10 to x = 14 are 5
        // wide.
        return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)};
    }
    // Centre of the pixels inside `r` (screen pixels) that `match`, and how many there are.
    template <class Match>
    static std::pair<engine::Vector2, int> Centroid(const engine::Image& image, const engine::Rect& r,
                                                    Match match) {
        engine::Vector2 sum(0.0f);
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(image.Height(), static_cast<int>(r.y + r.height)); ++y) {
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(image.Width(), static_cast<int>(r.x + r.width)); ++x) {
                if (!match(engine::ScreenPixel(image, x, y))) continue;
                // Adds the middle of the pixel, not its corner, so a single match at x = 10 gives
                // 10.5 and can be compared with a projected point.
                sum += engine::Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                ++n;
            }
        }
        // With no match the sum is still zero and is returned without dividing, so callers must
        // look at the count before they trust the position.
        return {n ? sum / static_cast<float>(n) : sum, n};
    }
    // The limits are loose enough to take in shades of a colour, yet no pixel can be both red and
    // white, because green must be below 140 for one and above 220 for the other.
    static bool Red(engine::Color32 p) { return p.r > 200 && p.g < 140 && p.b < 140; }
    static bool White(engine::Color32 p) { return p.r > 220 && p.g > 220 && p.b > 220; }
    static bool Gold(engine::Color32 p) { return p.r > 180 && p.g > 110 && p.b < 90; }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    // Declared before the event system and the animation system, which are both built on it, so it
    // outlives them.
    engine::Runtime runtime;
    engine::gui::EventSystem events{&runtime};
    engine::AnimationSystem animation{runtime};
};

TEST_F(WidgetPixelTest, TheSettingsScreenDrawsTheOnPictureAndNotTheOffPicture) {
    Open(540, 960);
    testing_support::TempFolder folder;
    Storage storage;
    storage.Enable(folder.Path());
    SettingsController& settings =
        BuildSettingsScreen(runtime.ActiveScene(), testsupport::kShippedContent, storage, nullptr);
    settings.Init();
    EXPECT_FALSE(settings.IsVisible()) << "closed until the game controller opens it";
    settings.SetVisible(true);
    // One frame after opening gives the screen its layout, which the rectangle read next depends
    // on.
    runtime.Frame(1.0 / 60.0);
    // The on picture's rectangle is searched in both states, so the off picture has to be drawn in
    // the same place for its cross to be found.
    const engine::Rect icon = settings.SoundOn->rectTransform().ScreenRect();

    // Sound on: the speaker with its waves, and no red cross of the off-picture.
    engine::Image image = Draw();
    EXPECT_GT(Centroid(image, icon, White).second, 200);
    EXPECT_EQ(Centroid(image, icon, Red).second, 0);

    // No frame is needed before the next drawing: the switch must show as soon as the call
    // returns.
    settings.SoundSettings(false);
    image = Draw();
    EXPECT_GT(Centroid(image, icon, Red).second, 100) << "the off-picture's cross is drawn";
}

TEST_F(WidgetPixelTest, TheFadeCoversTheWholeScreenWhilePausedAndTakesNoPointerOnceGone) {
    Open(540, 960);
    engine::gui::Canvas& canvas = engine::gui::CreateCanvas(runtime.ActiveScene(), "Canvas");
    // This green comes out as about (51, 153, 51), which the last check finds by green above 120
    // and red below 80.
    auto& field = engine::gui::CreateImage(canvas.gameObject(), "Field", {0.2f, 0.6f, 0.2f, 1.0f});
    field.rectTransform().Stretch();
    // Made before the fade, which has to lie over it and take its clicks while covering.
    engine::gui::Button& below = engine::gui::CreateButton(canvas.gameObject(), "Below", "GO");
    int clicks = 0;
    below.onClick.Add([&] { ++clicks; });
    FadeInOutScreenController& fade = BuildFadeScreen(canvas.gameObject(), testsupport::kShippedContent);
    fade.Init();
    int covered = 0, uncovered = 0;
    fade.OnFadeOut.Add([&] { ++covered; });
    fade.OnFadeIn.Add([&] { ++uncovered; });
    engine::Time::SetTimeScale(0.0f);  // the level switch happens while the game is paused
    // Lays out the canvas, so the button's centre read next is its real place on the screen.
    runtime.Frame(1.0 / 60.0);
    const engine::Vector2 button = below.gameObject().GetComponent<engine::gui::RectTransform>()->ScreenCenter();
    // Press and release at the same point, handed straight to the event system.
    auto click = [&] {
        events.Process({engine::PointerPhase::DOWN, button});
        events.Process({engine::PointerPhase::UP, button});
    };
    click();
    EXPECT_EQ(clicks, 1) << "the hidden overlay lets the pointer through";

    fade.Show();
    // 30 frames are 0.5 s of real time, enough for the 0.4 s fade, which must play although the
    // game's time stands still.
    for (int i = 0; i < 30; ++i) runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(covered, 1);
    const engine::Image image = Draw();
    const engine::Rect all{0, 0, static_cast<float>(image.Width()), static_cast<float>(image.Height())};
    // Looks for pixels that are not black. The limit is on the sum of the three channels, so
    // slight rounding such as (2, 2, 2) still counts as covered.
    EXPECT_EQ(Centroid(image, all, [](engine::Color32 p) { return p.r + p.g + p.b > 6; }).second, 0)
        << "every pixel is covered";
    click();
    EXPECT_EQ(clicks, 1) << "the overlay takes the pointer while it covers";

    fade.Hide();
    for (int i = 0; i < 30; ++i) runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(uncovered, 1);
    const engine::Image after = Draw();
    // More than half is enough, because the button hides part of the field.
    EXPECT_GT(Centroid(after, all, [](engine::Color32 p) { return p.g > 120 && p.r < 80; }).second,
              after.Width() * after.Height() / 2) << "the field shows again";
    click();
    // The second click that counts: the press made under the cover was lost, not kept for later.
    EXPECT_EQ(clicks, 2);
}

// The target's world point, its projected pixel, the canvas and a camera looking at the field.
struct Field {
    // Not owned; the canvas belongs to the runtime's scene and lives as long as that does.
    engine::gui::Canvas* canvas;
    // Off the camera's line of sight in both directions, so a mirrored axis or a label left in the
    // middle of the screen would miss the expected pixel.
    engine::Vector3 target{2.0f, 0.0f, 6.0f};
};

Field MakeField(engine::Runtime& runtime) {
    engine::GameObject& eye = runtime.ActiveScene().CreateGameObject("Main Camera");
    // Raised and set back, looking down at the ground ahead, so the target's distance along z
    // shows as height on the screen.
    eye.transform.SetPosition({0.0f, 10.0f, -4.0f});
    eye.transform.LookAt({0.0f, 0.0f, 4.0f});
    eye.AddComponent<engine::Camera>();
    return {&engine::gui::CreateCanvas(runtime.ActiveScene(), "Canvas")};
}

class LandingTest : public WidgetPixelTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(LandingTest, ACatchLabelAndAGoldCoinStartOnTheTargetsPixel) {
    Open(GetParam().first, GetParam().second);
    Field field = MakeField(runtime);
    engine::GameObject& root = field.canvas->gameObject();
    PellimoCounterSpawner& spawner =
        BuildPellimoCounterSpawner(root, testsupport::kShippedContent, PellimoCounterSpawnerConfig{}, nullptr);
    // Where the coins fly to, placed far from the target so that it stays out of the area searched
    // for the coin.
    engine::gui::RectTransform& coinsView = engine::gui::CreateElement(root, "CoinsView", {0.85f, 0.95f}, {200, 100});
    engine::gui::RectTransform& effect = engine::gui::CreateElement(root, "CoinFlyIn", {0.5f, 0.5f}, {10, 10});
    CoinCollectAnimationController& coins =
        AttachCoinCollectAnimation(effect.gameObject(), coinsView, testsupport::kShippedContent);
    // Lays out the canvas for this window size before any point is converted.
    runtime.Frame(1.0 / 60.0);

    // The camera's own projection gives the expected pixel, and both the coin and the label are
    // measured against it.
    const engine::Vector3 projected = engine::Camera::Main()->WorldToScreenPoint(field.target);
    const engine::Vector2 pixel(projected.x, projected.y);
    // What the interface is handed: the viewport point, turned into canvas units from its centre.
    const engine::Vector2 canvasPoint = field.canvas->ScreenToCanvas(pixel) - field.canvas->Size() * 0.5f;

    coins.PlayCoinCollectedAnimation(field.target);
    // Drawn with no frame in between, so the coin is still at its start and has not begun its
    // flight.
    engine::Image image = Draw();
    // 80 canvas units turned into pixels, so the search box covers the same part of the interface
    // at both window sizes.
    const float reach = 80.0f * field.canvas->ScaleFactor();
    const engine::Rect around{pixel.x - reach, pixel.y - reach, 2 * reach, 2 * reach};
    const auto [coinAt, coinPixels] = Centroid(image, around, Gold);
    // Fatal, because the centre of no pixels would be (0, 0) and the checks below would mean
    // nothing.
    ASSERT_GT(coinPixels, 50) << "the coin is drawn near the target";
    EXPECT_NEAR(coinAt.x, pixel.x, 4.0f);
    EXPECT_NEAR(coinAt.y, pixel.y, 4.0f);
    // Removes the coin, whose gold could otherwise be counted as the label's yellow in the next
    // picture.
    effect.gameObject().GetComponent<engine::gui::UiParticles>()->Clear();

    spawner.Spawn(canvasPoint);
    runtime.Frame(0.0);  // launched, not yet risen
    image = Draw();
    // The rectangle is checked first, for where the label was placed; the pixels inside it then
    // show that the text is really drawn there.
    const engine::Rect label = spawner.gameObject().GetComponentInChildren<engine::gui::Text>()->rectTransform().ScreenRect();
    EXPECT_NEAR(label.x + label.width / 2, pixel.x, 4.0f);
    EXPECT_NEAR(label.y + label.height / 2, pixel.y, 4.0f);
    // The limit on blue keeps white out, so only the yellow of the text counts.
    auto yellow = [](engine::Color32 p) { return p.r > 200 && p.g > 200 && p.b < 170; };
    ASSERT_GT(Centroid(image, label, yellow).second, 30) << "the +1 is drawn";
    // The ink of "+1" is centred on the target across; upright, the text's line box is.
    const engine::Rect ink = Bounds(image, label, yellow);
    EXPECT_NEAR(ink.x + ink.width / 2, pixel.x, 4.0f);
    // In height the target only has to lie between the top and bottom of the ink, since "+1" does
    // not fill its line evenly.
    EXPECT_LT(ink.y, pixel.y);
    EXPECT_GT(ink.y + ink.height, pixel.y);
}

// The two sizes differ in scale and in shape, 9:16 against 9:19.5, so a conversion that is right
// for only one of them fails on the other.
INSTANTIATE_TEST_SUITE_P(PhoneAndTall, LandingTest,
                         ::testing::Values(std::make_pair(540, 960), std::make_pair(1080, 2340)));

}  // namespace
}  // namespace pellimo
