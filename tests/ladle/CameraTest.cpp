// Camera placement between the nearest authored set-ups, and the crash shake over real time.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "ladle/CameraPositionController.h"
#include "ladle/CameraShake.h"

namespace pellimo {
namespace {

// Only the ratio of width to height matters in these tests: 1 by 2 stands for aspect 0.5. The
// rotation is Euler angles in degrees, zero unless given.
CameraConfig Config(int32_t w, int32_t h, int32_t fov, engine::Vector3 position,
                    engine::Vector3 rotation = {}) {
    CameraConfig c;
    c.width = w;
    c.height = h;
    c.fov = fov;
    c.position = position;
    c.rotation = rotation;
    return c;
}

float Yaw(const engine::Quaternion& q) {
    return engine::ToEulerDegrees(q).y;
}

TEST(CameraPlacement, InterpolatesFromTheNearestSetUpTowardsTheSecond) {
    // Aspects 0.5 and 0.75 (and a far one listed first, never among the two nearest).
    const std::vector<CameraConfig> configs = {
        Config(2, 1, 40, {9, 9, 9}),
        Config(1, 2, 60, {0, 10, 0}, {50, 0, 0}),
        Config(3, 4, 65, {0, 20, 4}, {60, 0, 0}),
    };
    struct Case {
        const char* name;
        float aspect;
        float t;
        engine::Vector3 position;
        float fov;
    };
    // The expected t is the distance to the nearest aspect divided by the gap between the two
    // nearest. For 0.5625 that is 0.0625 / 0.25 = 0.25, so y is 10 + 0.25 * 10 = 12.5. At 0.625
    // both set-ups are equally near, and t = 0.5 gives the same result whichever comes first.
    const Case cases[] = {
        {"exact", 0.5f, 0.0f, {0, 10, 0}, 60},
        {"exact other", 0.75f, 0.0f, {0, 20, 4}, 65},
        {"halfway", 0.625f, 0.5f, {0, 15, 2}, 62},       // 62.5 rounds to the even 62
        {"quarter", 0.5625f, 0.25f, {0, 12.5f, 1}, 61},  // 61.25
        // Outside the span: still from the nearest towards the second nearest, clamped.
        {"beyond", 0.25f, 1.0f, {0, 20, 4}, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CameraPlacement p = PlaceCamera(c.aspect, configs);
        EXPECT_NEAR(p.t, c.t, 1e-5f);
        EXPECT_NEAR(glm::distance(p.position, c.position), 0.0f, 1e-4f);
        // Exact equality works because the blended field of view is rounded to a whole number.
        EXPECT_EQ(p.fov, c.fov);
    }
    // The table leaves rotation out, so the pitch is checked here: midway between 50 and 60
    // degrees.
    const CameraPlacement halfway = PlaceCamera(0.625f, configs);
    EXPECT_NEAR(engine::ToEulerDegrees(halfway.rotation).x, 55.0f, 1e-3f);
}

TEST(CameraPlacement, EulerAnglesBlendByComponentAndEqualAspectsUseTheFirst) {
    // 350 -> 10 by components passes 180, not 0 (the shortest arc would).
    const std::vector<CameraConfig> turning = {Config(1, 2, 60, {}, {0, 350, 0}),
                                               Config(1, 1, 60, {}, {0, 10, 0})};
    // Aspect 0.75 lies midway between 0.5 and 1, so the yaw is (350 + 10) / 2 = 180.
    EXPECT_NEAR(Yaw(PlaceCamera(0.75f, turning).rotation), 180.0f, 1e-3f);
    // 9:16 and 18:32 are the same aspect, and both are nearer to 0.6 than 1:1 is. The gap between
    // the two nearest is therefore zero, which leaves nothing to divide by; t must come out as 0.
    const std::vector<CameraConfig> same = {
        Config(9, 16, 60, {1, 2, 3}), Config(18, 32, 70, {7, 7, 7}), Config(1, 1, 90, {0, 0, 0})};
    const CameraPlacement p = PlaceCamera(0.6f, same);
    EXPECT_EQ(p.t, 0.0f);
    EXPECT_EQ(p.position, engine::Vector3(1, 2, 3));
    EXPECT_EQ(p.fov, 60.0f);
}

TEST(CameraPlacement, TheControllerPlacesTheCameraForTheScreenAtStart) {
    engine::Screen::SetSize(540, 960);  // 9:16
    engine::Runtime runtime;
    engine::GameObject& o = runtime.ActiveScene().CreateGameObject("Main Camera");
    auto& camera = o.AddComponent<engine::Camera>();
    // The matching set-up is listed second, so taking the first entry would fail the checks below.
    o.AddComponent<CameraPositionController>(
        &camera, std::vector<CameraConfig>{Config(3, 4, 50, {0, 5, 5}),
                                           Config(9, 16, 64, {0, 18, -10}, {56, 0, 0})});
    runtime.Frame(1.0 / 60.0);
    EXPECT_NEAR(glm::distance(o.transform.Position(), engine::Vector3(0, 18, -10)), 0.0f, 1e-5f);
    EXPECT_EQ(camera.fieldOfView, 64.0f);
    EXPECT_NEAR(engine::ToEulerDegrees(o.transform.Rotation()).x, 56.0f, 1e-3f);
}

TEST(CameraShakeTest, ShakesWithinMagnitudeInRealTimeAndEndsAtRest) {
    engine::Runtime runtime;
    engine::Random::InitState(3);
    engine::GameObject& o = runtime.ActiveScene().CreateGameObject("Main Camera");
    // A rest position away from the origin shows that the shake is added to it and does not
    // replace it.
    o.transform.SetLocalPosition({1.0f, 2.0f, 3.0f});
    auto& shake = o.AddComponent<CameraShake>();
    shake.duration = 0.5f;
    shake.magnitude = 0.25f;
    runtime.Frame(1.0 / 60.0);
    engine::Time::SetTimeScale(0.0f);  // the crash pauses nothing the shake needs
    shake.Shake();
    int displaced = 0;
    int frames = 0;
    // The frame cap ends the loop even if the routine never finishes; the upper bound on frames
    // then fails.
    while (shake.RunningRoutineCount() > 0 && frames < 100) {
        const engine::Vector3 p = o.transform.LocalPosition();
        EXPECT_LE(std::fabs(p.x - 1.0f), 0.25f);
        EXPECT_LE(std::fabs(p.y - 2.0f), 0.25f);
        // The shake moves only x and y, so depth must match exactly.
        EXPECT_EQ(p.z, 3.0f);
        displaced += p != engine::Vector3(1.0f, 2.0f, 3.0f) ? 1 : 0;
        runtime.Frame(1.0 / 60.0);
        ++frames;
    }
    EXPECT_GE(frames, 29);  // 0.5 s of 1/60 s frames
    EXPECT_LE(frames, 32);
    EXPECT_GT(displaced, frames / 2);
    // Compared without tolerance: the rest position must be restored exactly, with no leftover
    // offset.
    EXPECT_EQ(o.transform.LocalPosition(), engine::Vector3(1.0f, 2.0f, 3.0f));
}

}  // namespace
}  // namespace pellimo
