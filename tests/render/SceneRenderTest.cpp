// Drawing the known placeholder scene offscreen and checking what lands on the pixels.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "RenderFixture.h"
#include "engine/render/Backgrounds.h"
#include "engine/render/BackgroundImage.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Placeholders.h"
#include "engine/render/Showcase.h"

namespace rendertest {
namespace {

using engine::Color32;
using engine::Vector3;
using engine::Vector4;

// The colour's direction in RGB, so lit and shaded versions of one colour compare equal.
Vector3 Chroma(const Vector3& c) {
    // Dividing by the largest channel removes brightness: (0.4, 0.2, 0) and (0.8, 0.4, 0) both
    // become (1, 0.5, 0). The lower limit keeps black from dividing by zero.
    const float m = std::max({c.r, c.g, c.b, 1e-3f});
    return c / m;
}

Vector3 ToVector(Color32 c) { return Vector3(c.r, c.g, c.b) / 255.0f; }

::testing::AssertionResult HueNear(Color32 pixel, const Vector4& expected, float tolerance) {
    const Vector3 got = Chroma(ToVector(pixel));
    const Vector3 want = Chroma(Vector3(expected));
    // Brightness is already gone from both sides, so a pixel in deep shade passes as long as its
    // hue is right.
    const float d = glm::length(got - want);
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << int(pixel.r) << ", " << int(pixel.g) << ", " << int(pixel.b)
                                         << ") has hue (" << got.r << ", " << got.g << ", " << got.b
                                         << "), expected (" << want.r << ", " << want.g << ", " << want.b << ")";
}

int ColourDistance(Color32 a, Color32 b) {
    // The sum over three channels, from 0 to 765, with alpha ignored. The bytes are promoted to
    // int before subtracting, so a negative difference does not wrap round.
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

Color32 PixelAt(const engine::Image& image, const Vector3& screen) {
    // Rounds the projected point to the nearest pixel. The point must lie on the screen, as
    // ScreenPixel throws for coordinates outside the image.
    return engine::ScreenPixel(image, static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)));
}

const std::string kContent = std::string(PELLIMO_SOURCE_DIR) + "/content";

class SceneRenderTest : public OffscreenTest {};

TEST_F(SceneRenderTest, KnownSceneShowsBackgroundLadleFigureAndLabel) {
    engine::ShowcaseOptions options;
    options.background = engine::LoadBackground(kContent, "backgrounds/sunset.png");
    engine::Showcase showcase(runtime.ActiveScene(), options);
    runtime.Frame(1.0 / 60.0);
    const engine::Image shot = Draw();
    // Set the variable to a folder to keep the picture for a look by eye; without it the test
    // writes no file.
    if (const char* keep = std::getenv("PELLIMO_KEEP_SCREENSHOTS")) {
        engine::WritePng(std::string(keep) + "/known-scene.png", shot, 1);
    }
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);

    // The background picture, stretched whole, in its own colours above the field's far edge.
    const engine::Image& picture = options.background->Pixels();
    const Color32 clear{static_cast<uint8_t>(camera->backgroundColor.r * 255), static_cast<uint8_t>(camera->backgroundColor.g * 255),
                        static_cast<uint8_t>(camera->backgroundColor.b * 255), 255};
    for (auto [x, y] : {std::pair{270, 60}, std::pair{40, 200}, std::pair{500, 120}}) {
        const Color32 drawn = engine::ScreenPixel(shot, x, y);
        // Scales the screen position to the picture's own size, multiplying before dividing so
        // that the integer division does not cut the fraction to zero. In a picture twice as wide
        // as the screen, x = 270 reads column 540.
        const Color32 source = engine::ScreenPixel(picture, x * picture.Width() / shot.Width(), y * picture.Height() / shot.Height());
        EXPECT_LE(ColourDistance(drawn, source), 12) << "at " << x << ", " << y;
        // Together with the check above this shows that the picture itself was drawn: if the clear
        // colour happened to resemble the picture, the match alone would prove nothing.
        EXPECT_GT(ColourDistance(drawn, clear), 60) << "at " << x << ", " << y;
    }

    // The ladle's colour where its handle projects, the gold figure's where it stands.
    const Vector3 handle = camera->WorldToScreenPoint(showcase.LadleHandlePoint());
    // Compared by hue, because lighting changes how bright the material's colour comes out on the
    // screen.
    EXPECT_TRUE(HueNear(PixelAt(shot, handle), engine::placeholder::colors::kLadle, 0.2f));
    const Vector3 chest = camera->WorldToScreenPoint(showcase.GoldFigureChest());
    EXPECT_TRUE(HueNear(PixelAt(shot, chest), engine::placeholder::colors::kGold, 0.2f));

    // Text pixels inside the level label: the panel colour and the white of the glyphs.
    const engine::Rect label = showcase.LevelLabelRect();
    int white = 0, panel = 0;
    const Color32 panelColour{20, 26, 77, 255};
    for (int y = static_cast<int>(label.y); y < static_cast<int>(label.y + label.height); ++y) {
        for (int x = static_cast<int>(label.x); x < static_cast<int>(label.x + label.width); ++x) {
            const Color32 p = engine::ScreenPixel(shot, x, y);
            // Smoothed glyph edges blend white with the panel colour and mostly fall into neither
            // count, so both limits below are lower bounds and not exact numbers.
            if (p.r > 220 && p.g > 220 && p.b > 220) ++white;
            if (ColourDistance(p, panelColour) < 12) ++panel;
        }
    }
    EXPECT_GT(white, 150);  // "Level 1" at 36 px
    // The panel must fill more than half of its rectangle, which leaves room for the glyphs and
    // their edges.
    EXPECT_GT(panel, static_cast<int>(label.width * label.height) / 2);
    // Glyphs only inside the label: just outside it the background shows.
    EXPECT_LE(ColourDistance(engine::ScreenPixel(shot, static_cast<int>(label.x + label.width + 4), static_cast<int>(label.y + 20)),
                             engine::ScreenPixel(picture, static_cast<int>(label.x + label.width + 4) * picture.Width() / shot.Width(),
                                        static_cast<int>(label.y + 20) * picture.Height() / shot.Height())),
              12);
}

TEST_F(SceneRenderTest, WithoutBackgroundTheCameraClearColourShows) {
    engine::Showcase showcase(runtime.ActiveScene(), engine::ShowcaseOptions{});
    const engine::Image shot = Draw();
    const Vector4 c = engine::Camera::Main()->backgroundColor;
    const Color32 clear{static_cast<uint8_t>(std::lround(c.r * 255)), static_cast<uint8_t>(std::lround(c.g * 255)),
                        static_cast<uint8_t>(std::lround(c.b * 255)), 255};
    // Three in total allows about one rounding step in each of the three channels.
    EXPECT_LE(ColourDistance(engine::ScreenPixel(shot, 270, 60), clear), 3);
}

TEST_F(SceneRenderTest, FiguresAreInstancedSoDrawCallsDoNotGrowWithTheCrowd) {
    int calls[2] = {0, 0};
    int instances[2] = {0, 0};
    const int crowd[2] = {10, 200};
    for (int i = 0; i < 2; ++i) {
        // A runtime for each round, destroyed at the end of the loop body, so the first crowd is
        // gone before the second is built.
        engine::Runtime local;
        engine::ShowcaseOptions options;
        options.figures = crowd[i];
        engine::Showcase showcase(local.ActiveScene(), options);
        Draw();
        // The statistics are read straight after Draw, since they describe the latest render.
        calls[i] = renderer_->Stats().drawCalls;
        instances[i] = renderer_->Stats().meshInstances;
    }
    EXPECT_EQ(calls[0], calls[1]);
    // Taking the difference cancels whatever else the scene draws: 200 - 10 = 190 more figures,
    // each of ten parts, give 1900 more instances.
    EXPECT_EQ(instances[1] - instances[0], 190 * 10);  // ten parts a figure
    // Equal counts alone would also pass if both crowds were expensive, so the total is capped as
    // well.
    EXPECT_LE(calls[1], 30);
}

// The instances of one mesh are one draw from a buffer the renderer keeps and grows: each must
// land at its own place in its own colour, also after the crowd grew past the buffer and when it
// shrinks again (stale instances must not linger).
TEST_F(SceneRenderTest, EveryInstanceOfAMeshIsDrawnAtItsPlaceInItsColourAsTheCrowdGrowsAndShrinks) {
    engine::Scene& scene = runtime.ActiveScene();
    engine::GameObject& eye = scene.CreateGameObject("Main Camera");
    eye.transform.SetPosition({0.0f, 30.0f, 0.0f});
    eye.transform.LookAt({0.0f, 0.0f, 0.0f});
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    // A diameter of 0.9 is well below the grid spacing of 2 by 2.5, so no ball covers the centre
    // of another.
    const engine::MeshPtr ball = engine::meshes::Sphere(0.45f, 16);
    // Gives each of the 40 balls a different colour, as i % 5 and i / 5 together identify i, so an
    // instance drawn in the wrong place shows up. Ball 7 gets red 0.2 + 0.8 * 2 / 4 = 0.6, green
    // 0.2 + 0.8 * 1 / 7, about 0.31, and, being odd, blue 0.1.
    const auto colourOf = [](int i) {
        return Vector4(0.2f + 0.8f * static_cast<float>(i % 5) / 4.0f, 0.2f + 0.8f * static_cast<float>(i / 5 % 8) / 7.0f,
                       i % 2 == 0 ? 1.0f : 0.1f, 1.0f);
    };
    std::vector<engine::GameObject*> balls;
    // Shows the first count balls, hides the rest and looks at the pixel over every centre, hidden
    // ones included. It captures the list by reference and indexes 40 entries, so it may be called
    // only after the loop below has filled it.
    const auto check = [&](int count) {
        for (int i = 0; i < 40; ++i) balls[static_cast<size_t>(i)]->SetActive(i < count);
        const engine::Image shot = Draw();
        for (int i = 0; i < 40; ++i) {
            const Color32 p = PixelAt(shot, camera.WorldToScreenPoint(balls[static_cast<size_t>(i)]->transform.Position()));
            const Vector4 c = colourOf(i);
            const Color32 want{static_cast<uint8_t>(std::lround(c.r * 255)), static_cast<uint8_t>(std::lround(c.g * 255)),
                               static_cast<uint8_t>(std::lround(c.b * 255)), 255};
            if (i < count) {
                EXPECT_LE(ColourDistance(p, want), 6) << "ball " << i << " of " << count;
            } else {
                // A hidden ball's pixel must be clearly different from its colour; a stale
                // instance left in the buffer would still match it.
                EXPECT_GT(ColourDistance(p, want), 60) << "ball " << i << " of " << count << " is hidden";
            }
        }
    };
    for (int i = 0; i < 40; ++i) {
        engine::GameObject& o = scene.CreateGameObject("Ball");
        // Eight columns and five rows centred under the camera in x: ball 0 is at (-7, -6) in x
        // and z, and ball 39, in column 7 and row 4, is at (7, 4).
        o.transform.SetPosition({-7.0f + 2.0f * static_cast<float>(i % 8), 0.0f, -6.0f + 2.5f * static_cast<float>(i / 8)});
        // The check expects the material's colour almost exactly, so these balls must come out
        // without shading.
        o.AddComponent<engine::MeshRenderer>(ball, engine::Material{colourOf(i), nullptr, true});
        balls.push_back(&o);
    }
    check(3);
    // Goes from 3 to 40 with the same renderer, so the instance data has to grow between two
    // draws; the step down to 17 then leaves old data behind the live part.
    check(40);
    check(17);
}

TEST_F(SceneRenderTest, DisabledObjectsAreNotDrawn) {
    engine::Showcase showcase(runtime.ActiveScene(), engine::ShowcaseOptions{});
    // The comma operator finishes the draw before the count is read, and the returned image is
    // dropped.
    const int before = (Draw(), renderer_->Stats().meshInstances);
    engine::GameObject* ladle = runtime.ActiveScene().Find("Ladle");
    ASSERT_NE(ladle, nullptr);
    ladle->SetActive(false);
    EXPECT_EQ((Draw(), renderer_->Stats().meshInstances), before - 1);
    // Find gives one figure of the several that share this name, so exactly one goes.
    engine::Destroy(runtime.ActiveScene().Find("Figure"));
    // A frame runs between Destroy and the next draw, so that the removal has taken effect when
    // the instances are counted.
    runtime.Frame(1.0 / 60.0);
    // The ladle's single instance plus the figure's ten parts make eleven; the ladle is still
    // inactive.
    EXPECT_EQ((Draw(), renderer_->Stats().meshInstances), before - 11);
}

TEST_F(SceneRenderTest, LetterboxBarsStayBlackAroundThePortraitScreen) {
    // A landscape framebuffer: the portrait screen is centred, the sides are bars.
    engine::Showcase showcase(runtime.ActiveScene(), engine::ShowcaseOptions{});
    const engine::Viewport full{0, 0, window_->DrawableWidth(), window_->DrawableHeight()};
    // A quarter as wide as high is narrower than the game's own portrait shape, so there are bars
    // at the sides even in a portrait framebuffer: 540 x 960 gives a 240 x 960 viewport with 150
    // pixels on either side.
    const engine::Viewport narrow = engine::FitViewport(full.width, full.height, 0.25f);
    // The screen size has to follow the viewport used for this render. The fixture's SetUp sets it
    // back to the window's own before the next test.
    engine::Screen::SetSize(narrow.width, narrow.height);
    renderer_->Render(full.width, full.height, narrow);
    // Reads the whole framebuffer and not just the narrow viewport, because the bars lie outside
    // the latter.
    const engine::Image all = renderer_->ReadPixels(full);
    EXPECT_EQ(engine::ScreenPixel(all, 5, full.height / 2), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(engine::ScreenPixel(all, full.width - 5, full.height / 2), (Color32{0, 0, 0, 255}));
    // Guards against a frame that is black all over, which would pass the two bar checks.
    EXPECT_NE(engine::ScreenPixel(all, full.width / 2, full.height / 2), (Color32{0, 0, 0, 255}));
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

TEST_F(SceneRenderTest, DebugLinesAppearOnlyWhileEnabled) {
    engine::Showcase showcase(runtime.ActiveScene(), engine::ShowcaseOptions{});
    const int source = engine::AddDebugDrawSource([](engine::DebugDraw& draw) {
        // Eleven lines side by side cover 0.2 units in z, so the one pixel sampled at their middle
        // is hit in spite of rounding.
        for (float dz = -0.1f; dz <= 0.1f; dz += 0.02f) draw.Line({-5, 0.1f, -8 + dz}, {5, 0.1f, -8 + dz}, {1, 0, 1, 1});
    });
    const engine::Camera* camera = engine::Camera::Main();
    const Vector3 mid = camera->WorldToScreenPoint({0, 0.1f, -8});
    const Color32 magenta{255, 0, 255, 255};
    // Taken with the source already registered but the lines disabled, so it shows that
    // registering alone draws nothing.
    const Color32 off = PixelAt(Draw(), mid);
    const int callsOff = renderer_->Stats().drawCalls;
    renderer_->SetDebugLinesEnabled(true);
    const Color32 on = PixelAt(Draw(), mid);
    // All the lines share one extra draw call, however many the source adds.
    EXPECT_EQ(renderer_->Stats().drawCalls, callsOff + 1);
    EXPECT_EQ(renderer_->Stats().debugLines, 11);
    // The renderer is shared by the whole suite, so lines left enabled would carry over into later
    // tests. The pixels are already copied, so the checks below do not need the lines any more.
    renderer_->SetDebugLinesEnabled(false);
    engine::RemoveDebugDrawSource(source);
    EXPECT_GT(ColourDistance(off, magenta), 200);
    EXPECT_LE(ColourDistance(on, magenta), 10);
}

}  // namespace
}  // namespace rendertest
