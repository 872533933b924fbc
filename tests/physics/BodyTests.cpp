// Rigid bodies: drag (world and relative to a carrier), switching kinematic, axis locks, the
// angular speed limit, collision enter, a trigger turned solid, compound shapes, code-moved
// static colliders and moves, kinematic bodies with nothing solid.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Errors.h"

namespace physics_test {
namespace {

struct DragCase {
    const char* name;
    float drag;
    bool underCarrier;   // parented under a body moving at 5 u/s along x
    float startSpeed;    // rider's starting speed along x
    float expectedSpeed; // after `steps` steps of 0.02 s
    int steps = 50;
};

class DragTest : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

// v ← v / (1 + k·dt) per substep, in the carrier's frame when there is one.
TEST_P(DragTest, DampsInTheRightFrame) {
    const DragCase& c = GetParam();
    GameObject& carrier = Box("Carrier", Vector3(0, 0, 0), Vector3(3, 0.2f, 3));
    auto& carrierBody = carrier.AddComponent<Rigidbody>();
    carrierBody.SetMass(1000);
    carrierBody.SetUseGravity(false);
    carrierBody.SetVelocity(Vector3(5, 0, 0));
    GameObject& holder = carrier.CreateChild("Holder");
    GameObject& rider = Sphere("Rider", Vector3(0, 3, 0), 0.2f, false);
    if (c.underCarrier) rider.transform.SetParent(&holder.transform);
    auto& rb = rider.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetDrag(c.drag);
    rb.SetVelocity(Vector3(c.startSpeed, 0, 0));
    Step(c.steps);
    EXPECT_NEAR(carrierBody.Velocity().x, 5.0f, 1e-4f);
    EXPECT_NEAR(rb.Velocity().x, c.expectedSpeed, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DragTest,
    ::testing::Values(DragCase{"WorldFrame", 3, false, 5, 5 * std::pow(1.06f, -50.0f)},
                      // Ten steps leave 0.81 u/s: a frozen body (0) or a drag clamped lower
                      // (8: 1.13 u/s) is far outside the tolerance.
                      DragCase{"HighDragIsNotFrozenOrClamped", 10, false, 5, 5 * std::pow(1.2f, -10.0f), 10},
                      DragCase{"RiderMovingWithCarrierKeepsItsSpeed", 3, true, 5, 5},
                      DragCase{"RiderAtRestIsTakenAlong", 3, true, 0, 5 - 5 * std::pow(1.06f, -50.0f)},
                      DragCase{"NoDrag", 0, true, 0, 0}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// A falling body with a drag of 10 reaches the terminal speed g(1 + k·dt)/k, not zero.
TEST_F(PhysicsTest, HighDragFallsAtTerminalSpeed) {
    GameObject& ball = Sphere("Ball", Vector3(0, 50, 0), 0.2f, false);
    auto& rb = ball.AddComponent<Rigidbody>();
    rb.SetDrag(10);
    Step(100);
    EXPECT_NEAR(rb.Velocity().y, -9.81f * 1.2f / 10.0f, 0.02f);
}

struct AngularCase {
    const char* name;
    float limit;
    float expected;
};

class AngularLimit : public PhysicsTest, public ::testing::WithParamInterface<AngularCase> {};

TEST_P(AngularLimit, CapsTheSpin) {
    GameObject& o = Box("Spinner", Vector3(0, 0, 0), Vector3(1, 1, 1));
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0);
    rb.SetMaxAngularVelocity(GetParam().limit);
    Step();
    rb.SetAngularVelocity(Vector3(0, 20, 0));
    Step(3);
    EXPECT_NEAR(glm::length(rb.AngularVelocity()), GetParam().expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Limits, AngularLimit,
                         ::testing::Values(AngularCase{"Default", 7, 7}, AngularCase{"Unlimited", Rigidbody::kUnlimited, 20},
                                           AngularCase{"Low", 2, 2}),
                         [](const ::testing::TestParamInfo<AngularCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, FrozenAxesHoldWhileOthersMove) {
    GameObject& o = Sphere("Ball", Vector3(0, 5, 0), 0.5f, false);
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetConstraints(RigidbodyConstraints::FREEZE_POSITION_Y | RigidbodyConstraints::FREEZE_ROTATION);
    rb.SetVelocity(Vector3(1, 0, 0));
    rb.SetAngularVelocity(Vector3(0, 3, 0));
    Step(25);
    EXPECT_FLOAT_EQ(o.transform.Position().y, 5.0f);
    EXPECT_NEAR(o.transform.Position().x, 0.5f, 1e-3f);
    EXPECT_LT(glm::length(rb.AngularVelocity()), 1e-6f);
}

// Kinematic to dynamic and back: the pose is the transform's at the switch, the velocity zero
// (the kinematic body moved fast before the switch, the dynamic one moved after).
TEST_F(PhysicsTest, KinematicSwitchKeepsPoseWithZeroVelocity) {
    GameObject& o = Box("Body", Vector3(0, 2, 0), Vector3(0.5f, 0.5f, 0.5f));
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    rb.SetUseGravity(false);
    for (int i = 1; i <= 5; ++i) {
        o.transform.SetPositionAndRotation(Vector3(0.5f * static_cast<float>(i), 2, 0), EulerDegrees(0, 10.0f * static_cast<float>(i), 0));
        Step();
    }
    EXPECT_GT(rb.Velocity().x, 20.0f);  // the kinematic body's own motion
    const Vector3 p = o.transform.Position();
    const Quaternion q = o.transform.Rotation();

    rb.SetIsKinematic(false);
    Step();
    EXPECT_LT(glm::length(o.transform.Position() - p), 1e-5f);
    EXPECT_GT(std::abs(glm::dot(o.transform.Rotation(), q)), 1 - 1e-6f);
    EXPECT_EQ(rb.Velocity(), Vector3(0.0f));
    EXPECT_EQ(rb.AngularVelocity(), Vector3(0.0f));

    rb.SetVelocity(Vector3(0, 0, 2));
    Step(10);
    const Vector3 moved = o.transform.Position();
    EXPECT_NEAR(moved.z, 0.4f, 1e-3f);
    rb.SetIsKinematic(true);
    Step(3);
    EXPECT_LT(glm::length(o.transform.Position() - moved), 1e-5f);
    EXPECT_LT(glm::length(rb.Velocity()), 1e-5f);
}

// Velocity set in the same frame as the switch to dynamic applies after it.
TEST_F(PhysicsTest, VelocitySetWhileSwitchingToDynamicApplies) {
    GameObject& o = Sphere("Ball", Vector3(0, 0, 0), 0.5f, false);
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    Step();
    rb.SetIsKinematic(false);
    rb.SetUseGravity(false);
    rb.SetVelocity(Vector3(3, 0, 0));
    Step(10);
    EXPECT_NEAR(o.transform.Position().x, 0.6f, 1e-3f);
}

// A box dropped on the ground reports the collision once, to both sides, with points.
TEST_F(PhysicsTest, CollisionEnterOnlyOnFirstStepOfContact) {
    GameObject& ground = Ground();
    GameObject& crate = Box("Crate", Vector3(0, 0.6f, 0), Vector3(0.5f, 0.5f, 0.5f));
    crate.AddComponent<Rigidbody>();
    auto& crateLog = crate.AddComponent<ContactLog>();
    auto& groundLog = ground.AddComponent<ContactLog>();
    Step(150);
    EXPECT_EQ(crateLog.events, std::vector<std::string>{"collide:Ground"});
    EXPECT_EQ(groundLog.events, std::vector<std::string>{"collide:Crate"});
    ASSERT_EQ(crateLog.collisions.size(), 1u);
    const Collision& c = crateLog.collisions[0];
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.gameObject, &ground);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_GT(c.contacts[0].normal.y, 0.99f);  // from the ground towards the crate
    EXPECT_LT(c.relativeVelocity.y, -1.0f);    // it was falling onto it
    ASSERT_EQ(groundLog.collisions.size(), 1u);
    EXPECT_LT(groundLog.collisions[0].contacts[0].normal.y, -0.99f);

    // Lifted clear and dropped again: a new contact, a new report.
    crate.transform.SetPosition(Vector3(0, 1.0f, 0));
    Step(60);
    EXPECT_EQ(crateLog.Count("collide:Ground"), 2);
}

// A kinematic box driven into a resting body: the solver starts pushing while the shapes are
// still a gap apart, and the enter comes no later than the step in which the body first moves
// (a saw reached the ladle and shoved it for many steps before the crash was reported).
TEST_F(PhysicsTest, KinematicPusherReportsItsEnterByTheStepItFirstMovesTheBody) {
    for (float speed : {1.0f, 4.0f, 12.0f}) {
        SCOPED_TRACE(speed);
        Runtime localRuntime;
        PhysicsWorld localWorld{localRuntime};
        localWorld.SetSubsteps(2);
        Scene& local = localRuntime.ActiveScene();
        GameObject& pusher = local.CreateGameObject("Saw");
        pusher.transform.SetPosition(Vector3(-2, 0, 0));
        pusher.AddComponent<BoxCollider>().SetSize(Vector3(1, 1, 1));
        pusher.AddComponent<Rigidbody>().SetIsKinematic(true);
        GameObject& bowl = local.CreateGameObject("Bowl");
        bowl.AddComponent<BoxCollider>().SetSize(Vector3(1, 1, 1));
        auto& body = bowl.AddComponent<Rigidbody>();
        body.SetMass(1000);
        body.SetUseGravity(false);
        auto& log = bowl.AddComponent<ContactLog>();
        const float dt = localRuntime.Clock().fixedDeltaTime;
        int firstMoved = -1;
        int entered = -1;
        for (int step = 1; step <= 200 && (firstMoved < 0 || entered < 0); ++step) {
            pusher.transform.SetPosition(Vector3(-2 + speed * dt * static_cast<float>(step), 0, 0));
            localRuntime.Frame(dt);
            if (firstMoved < 0 && std::abs(bowl.transform.Position().x) > 1e-4f) firstMoved = step;
            if (entered < 0 && log.Count("collide:Saw") > 0) entered = step;
        }
        ASSERT_GT(firstMoved, 0) << "the saw never reached the body";
        ASSERT_GT(entered, 0) << "no enter reported";
        EXPECT_LE(entered, firstMoved);
        EXPECT_EQ(log.Count("collide:Saw"), 1);
        ASSERT_EQ(log.collisions.size(), 1u);
        EXPECT_FALSE(log.collisions[0].contacts.empty());
    }
}

// A trigger zone turned solid drops its overlaps without exit and pushes the ball out of it.
TEST_F(PhysicsTest, TriggerTurnedSolidPushesBodiesOut) {
    Ground();
    // A tall thin zone standing on the ground; the ball's nearest way out is its +x face.
    GameObject& zone = Box("Zone", Vector3(0, 2, 0), Vector3(1.2f, 4, 2), true);
    GameObject& ball = Sphere("Ball", Vector3(0.4f, 0.3f, 0), 0.3f, false);
    ball.AddComponent<Rigidbody>();
    auto& zoneLog = zone.AddComponent<ContactLog>();
    Step(5);
    EXPECT_EQ(zoneLog.Count("enter:Ball"), 1);
    zoneLog.Take();
    zone.GetComponent<Collider>()->SetIsTrigger(false);
    Step(60);
    EXPECT_EQ(zoneLog.Count("exit:Ball"), 0);
    EXPECT_EQ(zoneLog.Count("collide:Ball"), 1);
    const Vector3 p = ball.transform.Position();
    EXPECT_GT(p.x, 0.6f + 0.3f - 0.02f) << "ball at " << p.x << ", " << p.y;
}

// A collider on a body switched to trigger and back keeps the body and its velocity.
TEST_F(PhysicsTest, SwitchingBodyColliderToTriggerKeepsBodyMotion) {
    GameObject& bowl = Box("Bowl", Vector3(0, 0, 0), Vector3(1, 0.2f, 1));
    auto& rb = bowl.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    GameObject& mouth = bowl.CreateChild("Mouth");
    mouth.transform.SetLocalPosition(Vector3(0, 0, 1));
    auto& mouthBox = mouth.AddComponent<BoxCollider>();
    mouthBox.SetSize(Vector3(1, 0.5f, 0.1f));
    mouthBox.SetIsTrigger(true);
    rb.SetVelocity(Vector3(2, 0, 0));
    Step(5);
    mouthBox.SetIsTrigger(false);
    Step();
    EXPECT_NEAR(rb.Velocity().x, 2.0f, 1e-4f);
    EXPECT_EQ(mouthBox.AttachedRigidbody(), &rb);
    mouthBox.SetIsTrigger(true);
    Step();
    EXPECT_NEAR(rb.Velocity().x, 2.0f, 1e-4f);
    EXPECT_EQ(world.TriggerCount(), 1);
}

// Colliders on children form one body: it rests level on both feet and a ray finds the foot.
TEST_F(PhysicsTest, ChildCollidersFormTheBodysCompoundShape) {
    Ground();
    GameObject& table = Make("Table", Vector3(0, 1, 0));
    auto& rb = table.AddComponent<Rigidbody>();
    auto& tableLog = table.AddComponent<ContactLog>();
    std::vector<ContactLog*> footLogs;
    for (float x : {-1.0f, 1.0f}) {
        GameObject& foot = table.CreateChild(x < 0 ? "LeftFoot" : "RightFoot");
        foot.transform.SetLocalPosition(Vector3(x, 0, 0));
        foot.AddComponent<BoxCollider>().SetSize(Vector3(0.4f, 0.4f, 0.4f));
        footLogs.push_back(&foot.AddComponent<ContactLog>());
    }
    Step(100);
    // Each foot touches the ground as its own collider; the body's object hears both.
    for (ContactLog* log : footLogs) EXPECT_EQ(log->events, std::vector<std::string>{"collide:Ground"});
    EXPECT_EQ(tableLog.Count("collide:Ground"), 2);
    EXPECT_NEAR(table.transform.Position().y, 0.2f, 0.02f);
    EXPECT_GT(std::abs(glm::dot(table.transform.Rotation(), kIdentityRotation)), 0.9999f);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Vector3(1, 5, 0), Vector3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "RightFoot");
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_NEAR(hit.distance, 4.6f, 0.03f);
}

// A plain object holding a collider, re-parented under a body, becomes part of that body.
TEST_F(PhysicsTest, ReparentedColliderJoinsTheNewBody) {
    GameObject& body = Sphere("Body", Vector3(0, 0, 0), 0.5f, false);
    auto& rb = body.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    GameObject& group = Make("Group", Vector3(3, 0, 0));
    GameObject& part = group.CreateChild("Part");
    auto& box = part.AddComponent<BoxCollider>();
    Step();
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    group.transform.SetParent(&body.transform);
    Step();
    EXPECT_EQ(box.AttachedRigidbody(), &rb);
}

// A static collider moved by code becomes a kinematic body and pushes what it meets.
TEST_F(PhysicsTest, StaticColliderMovedByCodePushesBodies) {
    Ground();
    GameObject& pusher = Box("Pusher", Vector3(-2, 0.5f, 0), Vector3(1, 1, 1));
    GameObject& ball = Sphere("Ball", Vector3(0, 0.3f, 0), 0.3f, false);
    ball.AddComponent<Rigidbody>();
    auto& ballLog = ball.AddComponent<ContactLog>();
    Step(20);
    for (int i = 1; i <= 50; ++i) {
        pusher.transform.SetPosition(Vector3(-2 + 0.05f * static_cast<float>(i), 0.5f, 0));
        Step();
    }
    EXPECT_GT(ball.transform.Position().x, 0.5f);
    EXPECT_EQ(ballLog.Count("collide:Pusher"), 1);
}

// MoveRotation and MovePosition: kinematic bodies move there through the step; dynamic ones
// are placed there keeping their velocity.
TEST_F(PhysicsTest, MoveRotationAndPosition) {
    GameObject& k = Box("Kinematic", Vector3(0, 0, 0), Vector3(1, 1, 1));
    auto& kb = k.AddComponent<Rigidbody>();
    kb.SetIsKinematic(true);
    GameObject& d = Box("Dynamic", Vector3(5, 0, 0), Vector3(1, 1, 1));
    auto& db = d.AddComponent<Rigidbody>();
    db.SetUseGravity(false);
    db.SetVelocity(Vector3(0, 0, 1));
    Step();
    const Quaternion yaw = EulerDegrees(0, 90, 0);
    kb.MovePosition(Vector3(1, 2, 3));
    kb.MoveRotation(yaw);
    db.MoveRotation(yaw);
    Step();
    EXPECT_LT(glm::length(k.transform.Position() - Vector3(1, 2, 3)), 1e-5f);
    EXPECT_GT(std::abs(glm::dot(k.transform.Rotation(), yaw)), 1 - 1e-5f);
    EXPECT_GT(std::abs(glm::dot(d.transform.Rotation(), yaw)), 1 - 1e-5f);
    EXPECT_NEAR(db.Velocity().z, 1.0f, 1e-5f);
    EXPECT_NEAR(d.transform.Position().z, 0.04f, 1e-4f);
}

// Setting a dynamic body's transform teleports it.
TEST_F(PhysicsTest, SettingTransformTeleportsDynamicBody) {
    GameObject& o = Sphere("Ball", Vector3(0, 10, 0), 0.5f, false);
    o.AddComponent<Rigidbody>();
    Step(10);
    o.transform.SetPosition(Vector3(7, 3, 0));
    Step();
    EXPECT_NEAR(o.transform.Position().x, 7.0f, 1e-5f);
    EXPECT_NEAR(o.transform.Position().y, 3.0f, 0.1f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A ball rolls down a static triangle-mesh ramp and comes to rest on the mesh floor.
TEST_F(PhysicsTest, MeshColliderIsSolidGround) {
    GameObject& ground = Make("Mesh", Vector3(0, 0, 0));
    ground.AddComponent<MeshCollider>().SetMesh(
        {Vector3(-5, 0, -5), Vector3(5, 0, -5), Vector3(5, 0, 5), Vector3(-5, 0, 5)}, {0, 2, 1, 0, 3, 2});
    GameObject& ball = Sphere("Ball", Vector3(1, 2, 1), 0.25f, false);
    ball.AddComponent<Rigidbody>();
    auto& log = ball.AddComponent<ContactLog>();
    Step(100);
    EXPECT_NEAR(ball.transform.Position().y, 0.25f, 0.02f);
    EXPECT_EQ(log.events, std::vector<std::string>{"collide:Mesh"});
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Vector3(-3, 1, -3), Vector3(0, -1, 0), 5, hit));
    EXPECT_EQ(hit.collider, ground.GetComponent<Collider>());
}

// A radius set on a trigger sphere (an exit sizing its zone at start) applies next step.
TEST_F(PhysicsTest, SphereRadiusChangeResizesTheZone) {
    GameObject& zone = Sphere("Zone", Vector3(0, 0, 0), 0.5f, true);
    GameObject& mover = Sphere("Mover", Vector3(1.2f, 0, 0), 0.25f, false);
    mover.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& log = zone.AddComponent<ContactLog>();
    Step();
    EXPECT_TRUE(log.Take().empty());
    zone.GetComponent<SphereCollider>()->SetRadius(1.0f);
    Step();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"enter:Mover", "stay:Mover"}));
    zone.GetComponent<SphereCollider>()->SetRadius(0.5f);
    Step();
    EXPECT_EQ(log.Take(), std::vector<std::string>{"exit:Mover"});
}

// Bodies and colliders made before the world exists join it when it starts.
TEST(PhysicsWorldStart, AdoptsExistingComponents) {
    Runtime runtime;
    GameObject& ball = runtime.ActiveScene().CreateGameObject("Ball");
    ball.transform.SetPosition(Vector3(0, 5, 0));
    ball.AddComponent<SphereCollider>();
    auto& rb = ball.AddComponent<Rigidbody>();
    PhysicsWorld world(runtime);
    runtime.Frame(0.02);
    EXPECT_EQ(world.BodyCount(), 1);
    runtime.Frame(0.02);
    EXPECT_LT(rb.Velocity().y, -0.1f);
    EXPECT_LT(ball.transform.Position().y, 5.0f);
}

// Invalid values are refused with the parameter named.
TEST_F(PhysicsTest, InvalidPropertiesAreRefused) {
    GameObject& o = Make("Body", Vector3(0, 0, 0));
    auto& rb = o.AddComponent<Rigidbody>();
    auto& sphere = o.AddComponent<SphereCollider>();
    auto expectParam = [](auto&& call, const std::string& param) {
        try {
            call();
            ADD_FAILURE() << param << " accepted";
        } catch (const ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ParamName(), param);
        }
    };
    expectParam([&] { rb.SetMass(0); }, "mass");
    expectParam([&] { rb.SetDrag(-1); }, "drag");
    expectParam([&] { rb.SetMaxAngularVelocity(0); }, "maxAngularVelocity");
    expectParam([&] { sphere.SetRadius(-0.5f); }, "radius");
    expectParam([&] { world.SetSubsteps(0); }, "substeps");
    expectParam([&] { o.AddComponent<MeshCollider>().SetMesh({Vector3(0.0f)}, {0, 0, 1}); }, "indices");
    EXPECT_EQ(rb.Mass(), 1.0f);
    EXPECT_EQ(sphere.Radius(), 0.5f);
}

// Several substeps: a fast ball does not pass through a thin wall it would skip at one step.
TEST_F(PhysicsTest, SubstepsStopFastBodiesAtThinWalls) {
    world.SetSubsteps(4);
    Box("Wall", Vector3(0, 0, 0), Vector3(0.1f, 4, 4));
    GameObject& ball = Sphere("Ball", Vector3(-1, 0, 0), 0.1f, false);
    auto& rb = ball.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity(Vector3(30, 0, 0));  // 0.6 per step: from -0.4 to 0.2, clean over the wall
    Step(10);
    EXPECT_LT(ball.transform.Position().x, 0.0f);
}


// A kinematic body with no solid collider (an animated figure's main body, carrying only its
// trigger) is kept out of Bullet's broadphase; it must still do all a kinematic body does.
TEST_F(PhysicsTest, KinematicBodyWithoutSolidColliderHasTheVelocityOfItsMotion) {
    GameObject& o = Sphere("Runner", Vector3(0, 1, 0), 0.2f, true);
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    for (int i = 1; i <= 5; ++i) {
        o.transform.SetPosition(Vector3(0.1f * static_cast<float>(i), 1, 0));
        Step();
    }
    EXPECT_NEAR(rb.Velocity().x, 5.0f, 1e-3f);
    Step();
    EXPECT_LT(glm::length(rb.Velocity()), 1e-5f);
}

TEST_F(PhysicsTest, KinematicBodyWithoutSolidColliderCarriesItsRiders) {
    GameObject& carrier = Make("Carrier", Vector3(0, 0, 0));
    carrier.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& rider = Sphere("Rider", Vector3(0, 3, 0), 0.2f, false);
    rider.transform.SetParent(&carrier.transform);
    auto& rb = rider.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetDrag(3);
    // The carrier moves at 5 u/s; the rider starts at rest and is taken along by its drag.
    for (int i = 1; i <= 50; ++i) {
        carrier.transform.SetPosition(Vector3(0.1f * static_cast<float>(i), 0, 0));
        Step();
    }
    EXPECT_NEAR(rb.Velocity().x, 5 - 5 * std::pow(1.06f, -50.0f), 0.02f);
}

TEST_F(PhysicsTest, KinematicBodyWithoutSolidColliderAnchorsAJoint) {
    GameObject& anchor = Make("Anchor", Vector3(0, 2, 0));
    anchor.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& bob = Box("Bob", Vector3(0, 1.4f, 0), Vector3(0.2f, 1.0f, 0.2f));
    bob.AddComponent<Rigidbody>();
    auto& joint = bob.AddComponent<CharacterJoint>();
    joint.SetAnchor(Vector3(0, 0.5f, 0));
    joint.SetConnectedBody(anchor.GetComponent<Rigidbody>());
    Step(20);
    auto pivotFromAnchor = [&] { return bob.transform.TransformPoint(Vector3(0, 0.5f, 0)) - anchor.transform.Position(); };
    const Vector3 held = pivotFromAnchor();
    // The anchor walks off at 1 u/s: the box's top stays where the joint holds it, and follows.
    for (int i = 1; i <= 50; ++i) {
        anchor.transform.SetPosition(Vector3(0.02f * static_cast<float>(i), 2, 0));
        Step();
        ASSERT_LT(glm::length(pivotFromAnchor() - held), 0.05f) << "step " << i;
    }
    EXPECT_GT(bob.transform.Position().x, 0.8f);
}

TEST_F(PhysicsTest, KinematicBodyWithoutSolidColliderTurnedLimpFallsOntoTheGround) {
    Ground();
    GameObject& o = Sphere("Runner", Vector3(0, 2, 0), 0.25f, true);
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    Step(3);
    o.GetComponent<SphereCollider>()->SetIsTrigger(false);
    rb.SetIsKinematic(false);
    Step(100);
    EXPECT_NEAR(o.transform.Position().y, 0.25f, 0.02f);
    // And back: animated again, it stays where it is put.
    rb.SetIsKinematic(true);
    o.GetComponent<SphereCollider>()->SetIsTrigger(true);
    o.transform.SetPosition(Vector3(1, 2, 0));
    Step(5);
    EXPECT_LT(glm::length(o.transform.Position() - Vector3(1, 2, 0)), 1e-5f);
}

}  // namespace
}  // namespace physics_test
