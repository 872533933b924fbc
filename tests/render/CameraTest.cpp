// Camera projections (screen origin top-left, y down) and the letterboxed game viewport.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        engine::GameObject& o = runtime.ActiveScene().CreateGameObject("Main Camera");
        o.transform.SetPosition({0.0f, 10.0f, -10.0f});
        o.transform.LookAt({0.0f, 0.0f, 0.0f});
        camera = &o.AddComponent<engine::Camera>();
    }
    engine::Runtime runtime;
    engine::Camera* camera = nullptr;
};

TEST_F(CameraTest, ProjectionPutsRightRightAndUpUpWithTheOriginTopLeft) {
    const Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 270.0f, 0.01f);
    EXPECT_NEAR(centre.y, 480.0f, 0.01f);
    EXPECT_NEAR(centre.z, std::sqrt(200.0f), 1e-3f);
    // The camera looks along +z: +x is to the right of the screen, the far side (+z) is higher up.
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, 270.0f);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, 2}).y, 480.0f);
    EXPECT_LT(camera->WorldToViewportPoint({0, 20, -20}).z, 0.0f);  // behind the eye
}

TEST_F(CameraTest, ScreenRaysPassThroughWhatProjectsThere) {
    for (const Vector3 world : {Vector3(0, 0, 0), Vector3(3, 0, 4), Vector3(-2, 1.5f, -3)}) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        const engine::Ray ray = camera->ScreenPointToRay(Vector2(screen));
        const Vector3 along = ray.origin + ray.direction * glm::dot(world - ray.origin, ray.direction);
        EXPECT_LT(glm::length(along - world), 1e-3f) << world.x << ", " << world.y << ", " << world.z;
    }
}

TEST_F(CameraTest, TheLowestDepthEnabledCameraIsMain) {
    engine::GameObject& other = runtime.ActiveScene().CreateGameObject("Other");
    auto& second = other.AddComponent<engine::Camera>();
    second.depth = -1;
    EXPECT_EQ(engine::Camera::Main(), &second);
    other.SetActive(false);
    EXPECT_EQ(engine::Camera::Main(), camera);
}

TEST(ViewportTest, ThePortraitScreenFitsWholeAndCentredInAnyFramebuffer) {
    const struct {
        int w, h;
        float aspect;
        engine::Viewport expected;
    } cases[] = {
        {540, 960, 0.5625f, {0, 0, 540, 960}},
        {1920, 1080, 0.5625f, {656, 0, 608, 1080}},   // landscape monitor: pillarbox
        {540, 1200, 0.5625f, {0, 120, 540, 960}},     // taller than the screen: letterbox
        {1, 1, 0.5625f, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::FitViewport(c.w, c.h, c.aspect), c.expected) << c.w << "x" << c.h;
    }
    // The game's aspect follows the opening size within the phone shapes.
    EXPECT_FLOAT_EQ(engine::GameAspectFor(540, 960), 0.5625f);
    EXPECT_FLOAT_EQ(engine::GameAspectFor(1920, 1080), 0.75f);
    EXPECT_FLOAT_EQ(engine::GameAspectFor(300, 1000), 9.0f / 21.0f);
}

}  // namespace
