// The ladle's steering tick: the movement threshold, the first tick of a touch, smoothing towards
// the desired velocity, the maxSpeed bound, friction coast-down after a release or a resting
// finger, and the turn: dead zone, gradual turn, snap above honestAngle.
#include <cmath>

#include "LadleFixture.h"
#include "ladle/LadleContent.h"

namespace pellimo::testing {
namespace {

// The shipped steering (start pose at the origin).
std::shared_ptr<LadleConfig> ShippedConfig() {
    ContentErrors errors;
    const LadleContent content = ReadLadleContent(ShippedContent(), nullptr, errors);
    EXPECT_TRUE(errors.empty());
    auto config = std::make_shared<LadleConfig>(*content.ladleConfig);
    config->DefaultLadlePositionConfig = TestConfig()->DefaultLadlePositionConfig;
    return config;
}

float HeadingError(float yaw, float heading) { return std::fabs(DeltaAngle(yaw, heading)); }

class LadleSteering : public LadleFixture {};

// A touch, then one movement of `dy` pointer units up the screen in the next tick.
TEST_F(LadleSteering, MovementOfAtLeastTheThresholdSteersAndTheFirstTickNever) {
    struct Case {
        float dy;
        bool steers;
    };
    // thresholdMagnitude 2: the squared lengths are compared with >=.
    for (const Case c :
         {Case{2.0f, true}, Case{1.0f, false}, Case{0.0f, false}, Case{20.0f, true}}) {
        SCOPED_TRACE(c.dy);
        Fresh();
        Ladle& l = Create();
        Down(200.0f, 300.0f);
        Frame();  // the touch lands: no movement yet
        EXPECT_TRUE(l.IsTouching());
        EXPECT_EQ(l.DesiredVelocity(), engine::Vector3(0.0f));
        Move(200.0f, 300.0f + c.dy);
        Frame();
        // desired = drag * speed, then friction takes 40 % of it at the end of the tick.
        const float expected = c.steers ? c.dy * 0.3f * 0.6f : 0.0f;
        EXPECT_NEAR(l.DesiredVelocity().z, expected, 1e-5f);
        EXPECT_EQ(l.DesiredVelocity().x, 0.0f);
        // The body went 0.7 of the way towards the desired velocity before the friction.
        EXPECT_NEAR(Velocity().z, c.steers ? c.dy * 0.3f * 0.7f : 0.0f, 1e-3f);
    }
}

TEST_F(LadleSteering, LandingFarFromTheLastTouchDoesNotJump) {
    Ladle& l = Create();
    Down(100.0f, 100.0f);
    Frame();
    Up();
    Frame();
    EXPECT_FALSE(l.IsTouching());
    Down(500.0f, 800.0f);  // 400 units away from where the last touch ended
    Frame();
    EXPECT_EQ(l.DesiredVelocity(), engine::Vector3(0.0f));
    EXPECT_NEAR(glm::length(Velocity()), 0.0f, 1e-6f);
}

// At 60 frames a second and 50 ticks, one frame in six runs no tick: a finger lifted in such a
// frame and landed far away in the next is a new touch all the same, and does not jump.
TEST_F(LadleSteering, ALiftInAFrameWithoutATickStillEndsTheTouch) {
    Ladle& l = Create();
    Down(100.0f, 100.0f);
    Frame();
    Up();
    runtime().Frame(runtime().Clock().fixedDeltaTime * 0.5f);  // no tick sees the lift
    Down(500.0f, 800.0f);
    runtime().Frame(runtime().Clock().fixedDeltaTime * 0.5f);  // the tick of the new touch
    EXPECT_EQ(l.DesiredVelocity(), engine::Vector3(0.0f));
    EXPECT_NEAR(glm::length(Velocity()), 0.0f, 1e-6f);
}

// A lift and a landing that arrive for the same frame end one touch and start another.
TEST_F(LadleSteering, ALiftAndALandingInOneFrameDoNotJump) {
    Ladle& l = Create();
    Down(100.0f, 100.0f);
    Frame();
    Up();
    Down(500.0f, 800.0f);
    Frame();
    EXPECT_TRUE(l.IsTouching());
    EXPECT_EQ(l.DesiredVelocity(), engine::Vector3(0.0f));
    EXPECT_NEAR(glm::length(Velocity()), 0.0f, 1e-6f);
}

TEST_F(LadleSteering, MaxSpeedBoundsTheDesiredVelocityOnlyAndTheBodyFollowsThroughSmoothing) {
    Ladle& l = Create();
    Down(0.0f, 0.0f);
    Frame();
    Move(0.0f, 300.0f);  // drag 300 * 0.3 = 90, bounded to 8
    Frame();
    EXPECT_NEAR(glm::length(l.DesiredVelocity()), 8.0f * 0.6f, 1e-4f);
    EXPECT_NEAR(Velocity().z, 8.0f * 0.7f, 1e-3f);
    Move(0.0f, 600.0f);
    Frame();
    // lerp(5.6, 8, 0.7): the body approaches the bound, never passes it.
    EXPECT_NEAR(Velocity().z, 5.6f + (8.0f - 5.6f) * 0.7f, 1e-3f);
    EXPECT_NEAR(l.transform().Position().y, 0.029f, 1e-5f) << "the body never leaves its height";
}

TEST_F(LadleSteering, AStillFingerOrAReleaseCoastsToAStop) {
    for (bool release : {false, true}) {
        SCOPED_TRACE(release ? "released" : "finger resting");
        Fresh();
        Ladle& l = Create();
        Down(0.0f, 0.0f);
        Frame();
        Move(0.0f, 20.0f);
        Frame();
        float desired = l.DesiredVelocity().z;
        ASSERT_GT(desired, 0.0f);
        if (release) Up();
        for (int tick = 0; tick < 20; ++tick) {
            Frame();
            EXPECT_NEAR(l.DesiredVelocity().z, desired * 0.6f, 1e-5f) << tick;
            desired = l.DesiredVelocity().z;
        }
        EXPECT_EQ(l.IsTouching(), !release);
        EXPECT_LT(glm::length(Velocity()), 0.01f);
        const engine::Vector3 at = l.transform().Position();
        Frame(10);
        EXPECT_LT(glm::distance(at, l.transform().Position()), 0.01f);
    }
}

TEST_F(LadleSteering, NothingMovesOutsidePlay) {
    Ladle& l = Create();
    Down(0.0f, 0.0f);
    Frame();
    Move(0.0f, 20.0f);
    Frame();
    const engine::Vector3 desired = l.DesiredVelocity();
    game->SetState(GameState::PAUSE);
    Move(0.0f, 80.0f);
    l.FixedUpdate();  // paused: no fixed steps run, and a tick by hand changes nothing
    EXPECT_EQ(l.DesiredVelocity(), desired);
    game->SetState(GameState::PLAY);
}

// A drag at heading `heading` (degrees from +z towards +x) on a ladle facing +z.
TEST_F(LadleSteering, HeadingErrorsInTheDeadZoneGraduallyOrAboveHonestAngle) {
    struct Case {
        float heading;
        float yawAfterOneTick;
    };
    // Gradual: step = error * rotationSpeed 0.3, blended from the body's angular velocity (0) by
    // rotationSmooth 0.5 * 0.02 s: the yaw moves by error * 0.003 degrees in the first tick.
    const Case cases[] = {
        {1.5f, 0.0f},  // under the 2 degree dead zone
        {-1.9f, 0.0f},
        {45.0f, 45.0f * 0.003f},  // gradual, both ways
        {-90.0f, -90.0f * 0.003f},
        {150.0f, 150.0f * 0.003f},  // exactly honestAngle still turns gradually
        {160.0f, 160.0f},           // snaps
        {-170.0f, -170.0f},
        {180.0f, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        Fresh();
        Create();
        Down(300.0f, 300.0f);
        Frame();
        const float r = glm::radians(c.heading);
        Move(300.0f + 100.0f * std::sin(r), 300.0f + 100.0f * std::cos(r));
        Frame();
        float yaw = Yaw();
        if (std::fabs(c.yawAfterOneTick) > 179.0f) yaw = std::fabs(yaw);
        EXPECT_NEAR(yaw, c.yawAfterOneTick, 2e-3f);
    }
}

// It turns one way, overshoots by no more than the dead zone, and ends facing the drag.
TEST_F(LadleSteering, AHeldDragKeepsTurningTowardsItsHeading) {
    Create(ShippedConfig());
    Down(300.0f, 300.0f);
    Frame();
    float x = 300.0f;
    float most = 0.0f;
    for (int tick = 0; tick < 100; ++tick) {
        x += 10.0f;  // to the right: heading +90
        Move(x, 300.0f);
        Frame();
        ASSERT_GE(Yaw(), most - 2.0f) << tick;
        most = std::max(most, Yaw());
    }
    EXPECT_LT(most, 92.5f);
    EXPECT_NEAR(Yaw(), 90.0f, 2.5f);
    EXPECT_GT(ladle->transform().Position().x, 5.0f);
}

class ShippedTurn : public LadleFixture {
  protected:
    // A drag at `heading` of `step` pointer units per tick for `ticks` ticks from (x, y); returns
    // the first tick at which the bowl faced it within 3 degrees, or -1.
    int Drag(float heading, int ticks, float step = 10.0f, float x = 500.0f, float y = 300.0f) {
        Down(x, y);
        Frame();
        const float r = glm::radians(heading);
        int facedAt = -1;
        for (int tick = 1; tick <= ticks; ++tick) {
            x += step * std::sin(r);
            y += step * std::cos(r);
            Move(x, y);
            Frame();
            if (facedAt < 0 && HeadingError(Yaw(), heading) < 3.0f) facedAt = tick;
        }
        Up();
        Frame();
        return facedAt;
    }
    // The most the yaw strays from where it is now over `ticks` more ticks with the finger up.
    float YawDrift(int ticks) {
        const float from = Yaw();
        float most = 0.0f;
        for (int i = 0; i < ticks; ++i) {
            Frame();
            most = std::max(most, HeadingError(Yaw(), from));
        }
        return most;
    }
};

// A steady drag in a new direction: the bowl faces it within about half a second, and once the
// finger lifts it stays where it faces (the turning rate was blended in radians per second and
// applied as degrees, and nothing damped it: a 0.3 s flick kept turning for 15 s).
TEST_F(ShippedTurn, TheBowlFacesASteadyDragWithinHalfASecondAndStaysStillOnceLifted) {
    for (float heading : {90.0f, -45.0f, 135.0f}) {
        SCOPED_TRACE(heading);
        Fresh();
        Create(ShippedConfig());
        const int facedAt = Drag(heading, 40);
        ASSERT_GT(facedAt, 0) << "never faced the drag";
        EXPECT_LE(facedAt, 30) << "ticks of 0.02 s";
        EXPECT_LT(HeadingError(Yaw(), heading), 3.0f);
        Frame(25);
        EXPECT_LT(YawDrift(500), 1.0f) << "turned on by itself in the 10 s after the lift";
    }
}

TEST_F(ShippedTurn, AFlickComesToRestFacingItsHeading) {
    Create(ShippedConfig());
    Drag(90.0f, 15, 20.0f);  // 0.3 s
    Frame(50);
    EXPECT_LT(HeadingError(Yaw(), 90.0f), 3.0f);
    EXPECT_LT(std::fabs(ladle->Body()->AngularVelocity().y), 0.02f);
    EXPECT_LT(YawDrift(500), 1.0f);
}

// A drag up the field whose bowl clips a crate: the knock turns it, and with the finger lifted
// it comes back to its drag's heading and rests there instead of spinning on (one brush with a
// crate left it turning at some 40 degrees a second for 20 s).
TEST_F(ShippedTurn, AKnockFromACrateDiesOutOnceTheFingerLifts) {
    for (float crateX : {2.2f, -2.2f}) {
        SCOPED_TRACE(crateX);
        Fresh();
        Create(ShippedConfig());
        engine::GameObject& crate = runtime().ActiveScene().CreateGameObject("Crate");
        crate.transform.SetPosition({crateX, 0.5f, 5.0f});
        crate.SetLayer("Obstacles");
        crate.AddComponent<engine::BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
        Drag(0.0f, 120);
        EXPECT_GT(HeadingError(Yaw(), 0.0f), 10.0f) << "the crate never turned the bowl";
        // It slides off the crate and turns back to its drag, then rests within 3 s.
        int restedAt = -1;
        for (int tick = 1; tick <= 150 && restedAt < 0; ++tick) {
            Frame();
            if (std::fabs(ladle->Body()->AngularVelocity().y) < 0.02f &&
                HeadingError(Yaw(), 0.0f) < 3.0f)
                restedAt = tick;
        }
        EXPECT_GT(restedAt, 0) << "still turning 3 s after the lift";
        EXPECT_LT(YawDrift(500), 1.0f);
        EXPECT_LT(HeadingError(Yaw(), 0.0f), 3.0f) << "faces its drag again";
    }
}
}  // namespace
}  // namespace pellimo::testing
