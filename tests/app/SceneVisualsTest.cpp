// What a headless screenshot shows of the game scene: emitters' particles drawn by the renderer.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/HeadlessLoop.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"

namespace {

namespace fs = std::filesystem;

// Where its object shows on the screen, taken every frame once the camera has been placed.
class ScreenSpot : public engine::Component {
  public:
    // The pointer is borrowed: its target must outlive the component, which writes to it on each
    // late update.
    explicit ScreenSpot(engine::Vector3* out) : out_(out) {}
    // Runs in the late update so that the camera's moves of the same frame are already included.
    // Without a main camera the last value stays.
    void LateUpdate() override {
        if (const engine::Camera* camera = engine::Camera::Main())
            *out_ = camera->WorldToScreenPoint(transform().Position());
    }

  private:
    engine::Vector3* out_;
};

TEST(SceneVisualsTest, ParticlesOfTheScenesEmittersAppearInTheScreenshot) {
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("pellimo-visuals-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    pellimo::app::AppOptions options;
    options.headless = true;
    options.loadingScreen = false;
    options.dataDir = (dir / "data").string();
    options.frames = 3;
    options.screenshotPath = (dir / "shot.png").string();
    const engine::Vector3 burst{0.0f, 2.0f, 6.0f};
    // Starts with z at 0, so the later check for z above 0 also fails if the spot was never
    // written.
    engine::Vector3 projected{0.0f};
    pellimo::app::RunSummary summary;
    const int code = pellimo::app::RunHeadless(options, &summary, [&](engine::Scene& scene) {
        engine::GameObject& o = scene.CreateGameObject("Burst");
        o.transform.SetPosition(burst);
        auto& ps = o.AddComponent<engine::ParticleSystem>();
        // Nothing is emitted but the explicit burst. With no speed and a lifetime of 100 s, its
        // particles neither fly off nor expire within the 3 frames.
        ps.main.playOnAwake = false;
        ps.main.startSpeed = engine::MinMaxFloat::Constant(0.0f);
        ps.main.startLifetime = engine::MinMaxFloat::Constant(100.0f);
        engine::ParticleEmitParams big;
        big.position = engine::Vector3(0.0f);
        big.startSize = 3.0f;
        big.startColor = engine::Vector4(1.0f, 0.0f, 1.0f, 1.0f);
        ps.Emit(big, 5);
        o.AddComponent<ScreenSpot>(&projected);
    });
    ASSERT_EQ(code, 0);
    ASSERT_GT(projected.z, 0.0f) << "the burst is in front of the camera";
    const engine::Image shot = engine::LoadPng(options.screenshotPath.value());
    // The projection of the last frame gives the pixel to read, so the test does not depend on a
    // fixed camera pose.
    const engine::Color32 c = engine::ScreenPixel(shot, static_cast<int>(projected.x), static_cast<int>(projected.y));
    // The burst is full red and blue with no green; the limits leave room for blending and shading
    // while still ruling out a pixel without the burst.
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.g, 60);
    EXPECT_GT(c.b, 200);
    fs::remove_all(dir);
}

}  // namespace
