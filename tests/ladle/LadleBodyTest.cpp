// The ladle's body and zones: the crash on a deadly obstacle (once, colliders off until
// ResetLadle), the mouth closing when full and opening again when emptied, riders removed, scale
// and start poses (a bad scale or a missing pose keeps what the ladle has).
#include "LadleFixture.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "game/LevelController.h"
#include "game/Tags.h"

namespace pellimo::testing {
namespace {

// The helpers work on the fixture's current runtime and its ladle pointer. AddRiders and
// AnyColliderOn dereference that pointer, so a test has to build its ladle before calling them,
// and has to build it again after Fresh.
class LadleBody : public LadleFixture {
  protected:
    // The tag is the one thing that separates a deadly wall from a harmless one. Size and shape
    // are the same for both, so the crash test and the harmless test differ in the ladle's
    // reaction, not in the geometry it meets.
    engine::GameObject& Wall(const char* tag, const engine::Vector3& at) {
        engine::GameObject& o =
            runtime().ActiveScene().CreateGameObject(std::string("Wall_") + tag);
        o.SetTag(tag);
        o.transform.SetPosition(at);
        o.AddComponent<engine::BoxCollider>().SetSize({6.0f, 2.0f, 0.5f});
        return o;
    }
    // Drives the ladle towards +z for `ticks` physics ticks.
    void DriveForward(int ticks) {
        // The finger lands and gets a frame of its own before it moves, so the drag starts from a
        // known point. With 40 ticks it then climbs 10 pixels a frame from y = 100 to y = 500, and
        // the lift takes one more frame, 42 frames in all.
        Down(300.0f, 100.0f);
        Frame();
        float y = 100.0f;
        for (int i = 0; i < ticks; ++i) {
            y += 10.0f;
            Move(300.0f, y);
            Frame();
        }
        Up();
        Frame();
    }
    // Riders are bare objects hung under the ladle's rider origin, with no human component, so
    // fullness here depends on the child count alone. Nothing tells the ladle about them: a test
    // that wants the mouth updated at once calls ChangeBlockCatchZoneParametersIfNeed itself.
    void AddRiders(int count) {
        for (int i = 0; i < count; ++i) {
            runtime().ActiveScene().CreateGameObject("Rider").transform.SetParent(
                ladle->HumanOriginWhenInLadle());
        }
    }
    // Covers both mouth colliders as well as the list in Parts().colliders, which the tests check
    // separately. A false result therefore proves that the whole set is off, while a true one does
    // not say which collider is on.
    bool AnyColliderOn() const {
        bool on = ladle->Parts().blockCatchZone->Enabled() ||
                  ladle->Parts().blockCatchZoneSolid->Enabled();
        for (engine::Collider* c : ladle->Parts().colliders) on = on || c->Enabled();
        return on;
    }
};

TEST_F(LadleBody, ADeadlyObstacleCrashesItOnceAndItsCollidersStayOffUntilReset) {
    Ladle& l = Create();
    int crashes = 0;
    l.OnLadleCrash.Add([&] { ++crashes; });
    Wall(Tags::DESTROYER_OBSTACLE, {0.0f, 0.5f, 4.0f});
    // A ball resting in the bowl: it falls through once the floor is off.
    engine::GameObject& ball = Ball("Ball", {0.0f, 0.3f, 0.0f});
    // The wall's centre is 4 units ahead of the start, and the drag goes on for its full 40 moves
    // whether or not the crash comes early. A second report during the remaining moves would show
    // up in the count.
    DriveForward(40);
    EXPECT_EQ(crashes, 1);
    EXPECT_TRUE(l.IsCrashed());
    EXPECT_FALSE(l.Enabled());
    EXPECT_FALSE(l.IsVisible());
    EXPECT_FALSE(l.gameObject().GetComponent<engine::MeshRenderer>()->Enabled());
    ASSERT_NE(l.Parts().shadow, nullptr);
    EXPECT_FALSE(l.Parts().shadow->Enabled()) << "no shadow under a wreck";
    EXPECT_FALSE(AnyColliderOn());
    EXPECT_EQ(l.Body()->Velocity(), engine::Vector3(0.0f));
    // A human re-parenting itself does not reopen the wreck's mouth.
    l.ChangeBlockCatchZoneParametersIfNeed();
    // The mouth update has to respect the crashed state. If it looked only at the number of
    // riders, an empty wreck would get its catch zone switched back on here.
    EXPECT_FALSE(AnyColliderOn());
    // These frames serve two checks: the ball gets time to drop from 0.3 to below -0.5, and the
    // wreck gets time near the obstacle in which a repeated crash would be counted.
    Frame(30);
    EXPECT_LT(ball.transform.Position().y, -0.5f) << "nothing holds it up";
    EXPECT_EQ(crashes, 1) << "touching the obstacle again reports nothing";

    l.ResetLadle();
    EXPECT_TRUE(l.Enabled());
    EXPECT_TRUE(l.IsVisible());
    EXPECT_TRUE(l.Parts().shadow->Enabled());
    EXPECT_FALSE(l.IsCrashed());
    // An open mouth means blockCatchZone on and blockCatchZoneSolid off; a full bowl swaps the
    // two. Reset must restore this pair and not simply enable every collider, or the ladle would
    // come back with its mouth closed.
    EXPECT_TRUE(l.Parts().blockCatchZone->Enabled());
    EXPECT_FALSE(l.Parts().blockCatchZoneSolid->Enabled());
    for (engine::Collider* c : l.Parts().colliders)
        EXPECT_TRUE(c->Enabled()) << c->gameObject().Name();
    EXPECT_NEAR(glm::distance(l.transform().Position(), engine::Vector3(0.0f, 0.029f, 0.0f)), 0.0f,
                1e-5f);
    // Steering state has to be cleared along with the pose. A desired velocity or drag left over
    // from the run into the wall would carry the ladle away from its start on the next ticks.
    EXPECT_EQ(l.DesiredVelocity(), engine::Vector3(0.0f));
    EXPECT_EQ(l.Drag(), engine::Vector3(0.0f));
}

// Same wall position and same drag as in the crash test, with only the tag changed, so a failure
// here points at the tag check and not at the collision itself.
TEST_F(LadleBody, AHarmlessObstacleStopsTheLadleWithoutACrash) {
    Ladle& l = Create();
    int crashes = 0;
    l.OnLadleCrash.Add([&] { ++crashes; });
    Wall(Tags::UNTAGGED, {0.0f, 0.5f, 4.0f});
    DriveForward(40);
    EXPECT_EQ(crashes, 0);
    EXPECT_TRUE(l.Enabled());
    EXPECT_LT(l.transform().Position().z, 4.0f) << "the wall holds the ladle back";
}

// A ball flying at the mouth above the lip: through into the bowl while there is room, off the
// closed mouth when the bowl is full.
TEST_F(LadleBody, TheMouthClosesAtTheMaximumAndOpensAgainWhenTheBowlEmpties) {
    Ladle& l = Create();
    const int maxHumans = l.Config().maxHumansInLadle;
    // Both sides of the limit are tried: one rider short of maxHumansInLadle must leave the mouth
    // open, and the next one must close it. An off-by-one in the comparison fails one of the two.
    AddRiders(maxHumans - 1);
    l.ChangeBlockCatchZoneParametersIfNeed();
    EXPECT_FALSE(l.IsFull());
    EXPECT_TRUE(l.Parts().blockCatchZone->Enabled());
    AddRiders(1);
    l.ChangeBlockCatchZoneParametersIfNeed();
    EXPECT_TRUE(l.IsFull());
    EXPECT_FALSE(l.Parts().blockCatchZone->Enabled());
    EXPECT_TRUE(l.Parts().blockCatchZoneSolid->Enabled());

    // Gravity is off so that the ball keeps its height of 0.5 and meets the mouth instead of
    // dropping short. Its z is read before it is destroyed, and the extra frame lets it go before
    // the next throw, which starts from the same place.
    auto throwBall = [&] {
        engine::GameObject& ball = Ball("Thrown", {0.0f, 0.5f, 3.0f}, 0.1f);
        auto* rb = ball.GetComponent<engine::Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetVelocity({0.0f, 0.0f, -3.0f});
        Frame(40);
        const float z = ball.transform.Position().z;
        engine::Destroy(&ball);
        Frame();
        return z;
    };
    EXPECT_GT(throwBall(), 1.5f) << "the closed mouth knocks it back";

    // Emptied with no human calling: the ladle's own tick opens the mouth.
    for (engine::Transform* rider : l.HumanOriginWhenInLadle()->Children())
        engine::Destroy(&rider->gameObject());
    // Two frames pass so that both the removal of the riders and the ladle's own update can happen
    // before the checks, whichever of them comes first within a frame.
    Frame();
    Frame();
    EXPECT_FALSE(l.IsFull());
    EXPECT_TRUE(l.Parts().blockCatchZone->Enabled());
    EXPECT_FALSE(l.Parts().blockCatchZoneSolid->Enabled());
    EXPECT_LT(throwBall(), 1.0f) << "it flies over the lip into the bowl";
}

TEST_F(LadleBody, DestroyAllHumansInLadleRemovesEveryRider) {
    Ladle& l = Create();
    AddRiders(3);
    l.DestroyAllHumansInLadle();
    Frame();
    EXPECT_EQ(l.HumanOriginWhenInLadle()->ChildCount(), 0u);
}

TEST_F(LadleBody, TheBonusBurstWaitsForABonusLevelAndTheLookFollowsTheLoadedShape) {
    Ladle& l = Create();
    Frame(5);
    EXPECT_FALSE(l.Parts().bonusBurst->IsAlive()) << "nothing plays before a bonus level begins";
    l.PlayBonusLevelStartBurst();
    Frame();
    EXPECT_TRUE(l.Parts().bonusBurst->IsAlive());
    EXPECT_GT(l.Parts().bonusBurst->ParticleCount(), 0);

    auto* renderer = l.gameObject().GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(renderer->mesh) << "the built-in look until the asset manager exists";
    const engine::MeshPtr shape = engine::meshes::Box({1.0f, 1.0f, 1.0f});
    l.OnLadleShapeLoaded(shape);
    // Compares the mesh pointers, so the renderer and the burst must share the very mesh that was
    // handed in; an equal-looking copy would fail.
    EXPECT_EQ(renderer->mesh, shape);
    EXPECT_EQ(l.BurstMesh(), shape) << "the burst's particles use the ladle's mesh";
    l.SetLadleVisibility(false);
    EXPECT_FALSE(renderer->Enabled());
    l.SetLadleVisibility(true);
    EXPECT_TRUE(renderer->Enabled());
}

TEST_F(LadleBody, TheDoorIsShutExactlyWhenRidersMayNotEscape) {
    for (bool allow : {true, false}) {
        // Each pass starts from a fresh fixture so that the ladle of the previous pass, built with
        // the opposite setting, cannot affect this one.
        Fresh();
        auto config = TestConfig();
        config->allowHumansToEscapeLadle = allow;
        Ladle& l = Create(config);
        EXPECT_EQ(l.Parts().door->ActiveSelf(), !allow);
    }
}

TEST_F(LadleBody, ChangeScaleTakesThePositiveDefaultScaleAndKeepsTheSizeOtherwise) {
    struct Case {
        engine::Vector3 defaultScale;
        engine::Vector3 expected;
    };
    // A scale is taken only if all three components are above zero. One zero or negative component
    // is enough to keep the size of 1 that the ladle was built with.
    const Case cases[] = {
        {{2.0f, 1.0f, 1.5f}, {2.0f, 1.0f, 1.5f}},
        {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},  // an asset's default: nothing would be left
        {{1.0f, -1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}},
        {{1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        // Packs the scale into one number to label a failing case: {2, 1, 1.5} gives 211.5, {1,
        // -1, 1} gives 91 and {1, 1, 0} gives 110.
        SCOPED_TRACE(c.defaultScale.x * 100 + c.defaultScale.y * 10 + c.defaultScale.z);
        Fresh();
        auto config = TestConfig();
        config->defaultScale = c.defaultScale;
        Ladle& l = Create(config);
        l.ChangeScale();
        EXPECT_EQ(l.transform().LocalScale(), c.expected);
    }
}

TEST_F(LadleBody, AScaledLadleCarriesItsShapesAtTheNewSize) {
    auto config = TestConfig();
    config->defaultScale = {2.0f, 1.0f, 2.0f};
    Ladle& l = Create(config);
    l.ChangeScale();
    // A frame runs between the scaling and the drop, so the colliders can take up the new size
    // before the ball needs them. At x scale 2 the ball's x of 2.6 is 1.3 in the ladle's own
    // units.
    Frame();
    // A ball dropped where only the doubled floor reaches.
    engine::GameObject& ball = Ball("Ball", {2.6f, 0.3f, 0.0f}, 0.1f);
    Frame(40);
    EXPECT_GT(ball.transform.Position().y, 0.0f);
}

// The level's own placement, else the configuration's; neither keeps the ladle where it is.
TEST_F(LadleBody, ResetLadlePlacesAtTheLevelsPoseOrTheDefaultOrStaysPut) {
    auto extra = std::make_shared<LadlePositionConfig>();
    extra->position = {1.0f, 0.029f, 5.0f};
    extra->rotation = {0.0f, 90.0f, 0.0f};
    struct Case {
        const char* name;
        std::string levelPose;  // the level's extraLadlePositionConfig
        bool hasDefault;
        engine::Vector3 expected;
        float yaw;
    };
    // The first case also has a default, which shows that the level's pose wins over it. The
    // expected pose of the last case is the one set by hand further down, since ResetLadle then
    // has nothing to apply.
    const Case cases[] = {
        {"level's own", "ladle/positions/Extra.json", true, {1.0f, 0.029f, 5.0f}, 90.0f},
        {"default", "", true, {0.0f, 0.029f, 0.0f}, 0.0f},
        {"none", "", false, {-3.0f, 0.029f, 2.0f}, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        auto config = TestConfig();
        if (!c.hasDefault) config->DefaultLadlePositionConfig = nullptr;
        auto level = std::make_shared<Level>();
        level->extraLadlePositionConfig = c.levelPose;
        level->waves.push_back(std::make_shared<WaveTemplate>());
        auto manager = std::make_shared<LevelManagerConfig>();
        manager->levels.push_back(level);
        LevelControllerSetup levelSetup;
        levelSetup.config = manager;
        auto& levels =
            runtime().ActiveScene().CreateGameObject("Levels").AddComponent<LevelController>(
                levelSetup);

        // The scene is put together by hand because the ladle needs a level controller and a table
        // of poses here. The fixture's game and ladle pointers are set all the same, so that
        // helpers such as Yaw() read this ladle.
        game = &runtime()
                    .ActiveScene()
                    .CreateGameObject("GameController")
                    .AddComponent<GameController>();
        LadleSetup setup;
        setup.ladleConfig = config;
        setup.gameController = game;
        setup.levelController = &levels;
        // The key must match the path in the level's extraLadlePositionConfig exactly, as that
        // string is what connects the level to the loaded pose.
        setup.positions["ladle/positions/Extra.json"] = extra;
        ladle = &BuildLadle(runtime().ActiveScene(), std::move(setup));
        // This pose differs from both the level's and the default one in position and yaw, so
        // staying put cannot be mistaken for either placement.
        ladle->transform().SetPosition({-3.0f, 0.029f, 2.0f});
        ladle->transform().SetRotation(engine::EulerDegrees(0.0f, 30.0f, 0.0f));
        Frame();
        ladle->ResetLadle();
        EXPECT_NEAR(glm::distance(ladle->transform().Position(), c.expected), 0.0f, 1e-5f);
        EXPECT_NEAR(Yaw(), c.yaw, 1e-3f);
    }
}

}  // namespace
}  // namespace pellimo::testing
