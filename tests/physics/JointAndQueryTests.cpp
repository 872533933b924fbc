// Joints switched off and on, the layer matrix content file, raycasts, overlap queries and
// the debug outlines.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "PhysicsFixture.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Errors.h"

namespace physics_test {
namespace {

// A kinematic anchor with a box hanging below it on a joint at the box's top.
class Hanging : public PhysicsTest {
protected:
    // Each test calls this once before it uses joint or bobBody, which are null until then. The
    // connected body goes in last, when the joint exists and the anchor already has its body.
    void Build(JointType type) {
        anchor.AddComponent<Rigidbody>().SetIsKinematic(true);
        bob.AddComponent<BoxCollider>().SetSize(Vector3(0.2f, 1.0f, 0.2f));
        bobBody = &bob.AddComponent<Rigidbody>();
        switch (type) {
            case JointType::CONE_TWIST: joint = &bob.AddComponent<CharacterJoint>(); break;
            case JointType::HINGE: joint = &bob.AddComponent<HingeJoint>(); break;
            case JointType::FIXED: joint = &bob.AddComponent<FixedJoint>(); break;
        }
        // The joint's anchor is in the box's own space: 1.4 + 0.5 puts the pivot at y = 1.9, which
        // is 0.1 below the anchor's centre.
        joint->SetAnchor(Vector3(0, 0.5f, 0));
        joint->SetConnectedBody(anchor.GetComponent<Rigidbody>());
    }
    // The base fixture is constructed before these initialisers run, so its helpers can be used
    // here. Only the objects are made at this point; their bodies come with Build.
    GameObject& anchor = Sphere("Anchor", Vector3(0, 2, 0), 0.1f, false);
    GameObject& bob = Make("Bob", Vector3(0, 1.4f, 0));
    Rigidbody* bobBody = nullptr;
    Joint* joint = nullptr;
};

class JointKinds : public Hanging, public ::testing::WithParamInterface<JointType> {};

TEST_P(JointKinds, HoldsFallsWhenOffAndReformsInPlace) {
    Build(GetParam());
    Step(50);
    EXPECT_NEAR(bob.transform.Position().y, 1.4f, 0.02f) << "the joint holds the box";

    // A null connected body switches the joint off. Free fall over 20 steps (0.4 s) is about 0.8,
    // so the box ends near 0.6, well under the 1.0 tested.
    joint->SetConnectedBody(nullptr);
    Step(20);
    EXPECT_LT(bob.transform.Position().y, 1.0f) << "off: it falls";

    // Animated back into place (kinematic), then limp again with the joint on: nothing jumps.
    bobBody->SetIsKinematic(true);
    bob.transform.SetPositionAndRotation(Vector3(0, 1.4f, 0), kIdentityRotation);
    // Stepped once while still kinematic, so that the box goes limp from this pose and not with
    // the speed of its fall.
    Step();
    bobBody->SetIsKinematic(false);
    joint->SetConnectedBody(anchor.GetComponent<Rigidbody>());
    Step();
    // One step of falling from rest moves the box about 0.004 at most, so a miss of more than
    // 0.005 means the joint pulled it. The 50 steps after this tell holding from falling.
    EXPECT_LT(glm::length(bob.transform.Position() - Vector3(0, 1.4f, 0)), 0.005f);
    Step(50);
    EXPECT_NEAR(bob.transform.Position().y, 1.4f, 0.02f) << "on again: it holds";
}

INSTANTIATE_TEST_SUITE_P(Kinds, JointKinds, ::testing::Values(JointType::CONE_TWIST, JointType::HINGE, JointType::FIXED));

// A body switched on after its joint completes it, on either side (a caught human's limbs come
// on with the ragdoll): the box hangs where it was from then on.
class LateBody : public Hanging, public ::testing::WithParamInterface<bool> {};

TEST_P(LateBody, CompletesItsJointWhenSwitchedOn) {
    Build(JointType::CONE_TWIST);
    // True makes the anchor's body the late one, false the box's.
    Rigidbody* late = GetParam() ? anchor.GetComponent<Rigidbody>() : bobBody;
    // Switched off before the first step, so the joint starts out with one side missing.
    late->SetEnabled(false);
    Step(3);
    late->SetEnabled(true);
    Step();
    // Measured and not assumed to be 1.4, because a box whose anchor is off can drop a little
    // during the first three steps. Without a working joint it would then fall about 5 in the next
    // second.
    const float y = bob.transform.Position().y;
    Step(50);
    EXPECT_NEAR(bob.transform.Position().y, y, 0.02f) << (GetParam() ? "the anchor's body" : "the box's body");
}

INSTANTIATE_TEST_SUITE_P(Sides, LateBody, ::testing::Bool());

// The whole figure moves while its joints are off; switched on, the joint keeps that pose.
TEST_F(Hanging, ReconnectedAfterTheFigureMovedKeepsItsPose) {
    Build(JointType::CONE_TWIST);
    Step(5);
    joint->SetConnectedBody(nullptr);
    // Kinematic, so that the box can be placed by hand. Both objects then move by (3, 0, 1), which
    // leaves the box 0.6 below the anchor as before.
    bobBody->SetIsKinematic(true);
    Step();
    anchor.transform.SetPosition(Vector3(3, 2, 1));
    bob.transform.SetPosition(Vector3(3, 1.4f, 1));
    Step();
    bobBody->SetIsKinematic(false);
    joint->SetConnectedBody(anchor.GetComponent<Rigidbody>());
    Step(30);
    EXPECT_LT(glm::length(bob.transform.Position() - Vector3(3, 1.4f, 1)), 0.02f);
}

// The joint keeps its rest frames when the body's shape changes (here a second collider turns
// solid while the joint is off and the box is posed askew): switched on, the box hangs straight.
TEST_F(Hanging, JointFramesSurviveAChangeOfTheBodysShape) {
    Build(JointType::CONE_TWIST);
    // The cast holds because Build was given CONE_TWIST. Limits this tight keep the box near its
    // rest frames: frames taken anew from the askew pose would hold it near 30 degrees, far over
    // the 6 allowed at the end.
    static_cast<CharacterJoint*>(joint)->SetLimits(0.05f, 0.05f, 0.05f);
    // Off-centre, so that the body's frame (the one box's centre) moves when the weight joins.
    bob.GetComponent<BoxCollider>()->SetCenter(Vector3(0, -0.05f, 0));
    GameObject& weight = bob.CreateChild("Weight");
    weight.transform.SetLocalPosition(Vector3(0, -0.4f, 0));
    auto& weightBox = weight.AddComponent<BoxCollider>();
    weightBox.SetSize(Vector3(0.3f, 0.1f, 0.3f));
    weightBox.SetIsTrigger(true);
    Step(20);
    joint->SetConnectedBody(nullptr);
    bobBody->SetIsKinematic(true);
    // Askew by 30 degrees about the pivot at (0, 1.9, 0).
    const Quaternion askew = EulerDegrees(0, 0, 30);
    // Turning the offset along with the box keeps its top on the pivot. At 30 degrees the centre
    // lies 0.25 to the side and at y = 1.9 - 0.433 = 1.467.
    bob.transform.SetPositionAndRotation(Vector3(0, 1.9f, 0) + askew * Vector3(0, -0.5f, 0), askew);
    weightBox.SetIsTrigger(false);
    Step();
    bobBody->SetIsKinematic(false);
    joint->SetConnectedBody(anchor.GetComponent<Rigidbody>());
    Step(150);
    // The dot product of two unit vectors can round to just above 1, where acos gives NaN and the
    // check would fail for a perfectly upright box.
    const float tilt = glm::degrees(std::acos(std::min(1.0f, glm::dot(bob.transform.Up(), Vector3(0, 1, 0)))));
    EXPECT_LT(tilt, 6.0f);
}

TEST_F(PhysicsTest, LayerMatrixLoadsNamesAndIgnoredPairs) {
    world.LoadLayerMatrix(std::string(PELLIMO_SOURCE_DIR) + "/tests/physics/fixtures/layers.json");
    const int field = Layers::NameToLayer("HumanField");
    const int ladle = Layers::NameToLayer("HumanLadle");
    const int limbs = Layers::NameToLayer("HumanLegsArms");
    // An unknown name gives -1, so the test stops here before using it as a layer index.
    ASSERT_EQ(field, 8);
    EXPECT_EQ(Layers::NameToLayer("HumanGravity"), 11);
    // Asked in both orders, because one ignored pair has to work whichever layer comes first.
    EXPECT_FALSE(world.Matrix().Collides(field, ladle));
    EXPECT_FALSE(world.Matrix().Collides(ladle, field));
    // A layer can also ignore itself. The checks after this one show that an ignored pair leaves
    // the other pairs of its layers alone.
    EXPECT_FALSE(world.Matrix().Collides(limbs, limbs));
    EXPECT_TRUE(world.Matrix().Collides(field, field));
    EXPECT_TRUE(world.Matrix().Collides(limbs, ladle));
    EXPECT_TRUE(world.Matrix().Collides(0, ladle));

    // The loaded matrix filters bodies: a ladle-layer ball falls through a field-layer floor.
    GameObject& floor = Ground();
    floor.SetLayer("HumanField");
    GameObject& ball = Sphere("Ball", Vector3(0, 1, 0), 0.3f, false);
    ball.SetLayer("HumanLadle");
    ball.AddComponent<Rigidbody>();
    // One second of free fall takes the ball from 1 to about -4; a floor that stopped it would
    // leave it near 0.3.
    Step(50);
    EXPECT_LT(ball.transform.Position().y, -1.0f);
}

struct BadMatrix {
    const char* name;
    const char* text;
    const char* mentions;  // the field and value the error names
};

class BadMatrixFile : public ::testing::TestWithParam<BadMatrix> {};

TEST_P(BadMatrixFile, NamesFileFieldAndValue) {
    // Layer names are shared by the whole process, so names left by another test could make "Mine"
    // or "Nowhere" resolve here.
    Layers::Reset();
    LayerCollisionMatrix matrix;
    // This pair marks the old matrix: a load that cleared or replaced it before failing would let
    // the two layers collide again.
    matrix.SetCollides(3, 4, false);
    try {
        matrix.LoadFromText(GetParam().text, "physics.json");
        FAIL() << "accepted";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("physics.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
    }
    EXPECT_FALSE(matrix.Collides(3, 4)) << "a failed load keeps the old matrix";
    EXPECT_EQ(Layers::NameToLayer("Mine"), -1) << "and the old names";
    Layers::Reset();
}

// Positions in the messages count from 0, so the 3 in [["Mine", 3]] is ignore[0][1]. That last
// case names layer 9 correctly before it fails, so it shows that names are not registered until
// the whole text has passed. "Mine" must still be known while the pairs are read, or the error
// would point at ignore[0][0].
INSTANTIATE_TEST_SUITE_P(
    Files, BadMatrixFile,
    ::testing::Values(BadMatrix{"NotJson", "{ layers", "not valid JSON"},
                      BadMatrix{"UnknownField", R"({"layer": {}})", "layer: unknown field"},
                      BadMatrix{"BuiltInIndex", R"({"layers": {"3": "Mine"}})", "layers.3"},
                      BadMatrix{"NotAnIndex", R"({"layers": {"x9": "Mine"}})", "layers.x9"},
                      BadMatrix{"EmptyName", R"({"layers": {"9": ""}})", "layers.9"},
                      BadMatrix{"UnknownLayer", R"({"ignore": [["Default", "Nowhere"]]})", "ignore[0][1]: no layer is named 'Nowhere'"},
                      BadMatrix{"NotAPair", R"({"ignore": [["Default"]]})", "ignore[0]"},
                      BadMatrix{"NamedThenBadPair", R"({"layers": {"9": "Mine"}, "ignore": [["Mine", 3]]})", "ignore[0][1]"}),
    [](const ::testing::TestParamInfo<BadMatrix>& info) { return std::string(info.param.name); });

TEST(LayerMatrixFile, MissingFileIsNamed) {
    LayerCollisionMatrix matrix;
    EXPECT_THROW(matrix.LoadFromFile("/nonexistent/physics.json"), FormatError);
}

// A wall on layer 8, a trigger in front of it, a ball behind.
class Queries : public PhysicsTest {
protected:
    // The objects below exist before this body runs. The name must be set before SetLayer looks it
    // up, and the step brings the colliders into the world before a test queries it.
    Queries() {
        Layers::SetName(8, "Walls");
        wall.SetLayer("Walls");
        Step();
    }
    // None of the three has a body, so they stay put. Along z the zone spans 1.75 to 2.25, the
    // wall 4.75 to 5.25 and the ball 7.5 to 8.5; the distances expected below follow from these.
    GameObject& zone = Box("Zone", Vector3(0, 0, 2), Vector3(2, 2, 0.5f), true);
    GameObject& wall = Box("Wall", Vector3(0, 0, 5), Vector3(2, 2, 0.5f));
    GameObject& ball = Sphere("Ball", Vector3(0, 0, 8), 0.5f, false);
};

struct RayCase {
    const char* name;
    // Bit n admits layer n, so ~(1u << 8) admits every layer but the walls'.
    uint32_t mask;
    QueryTriggerInteraction triggers;
    const char* expected;  // "" = no hit
    float distance;
};

class RayCases : public Queries, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCases, HitsNearestAllowedCollider) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    // The direction has length 2 on purpose. Distances are in world units all the same: the wall
    // is expected at 4.75, not at 2.375.
    const bool found = world.Raycast(Vector3(0, 0, 0), Vector3(0, 0, 2), 20, hit, c.mask, c.triggers);
    if (std::string(c.expected).empty()) {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->gameObject().Name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Rays, RayCases,
    ::testing::Values(RayCase{"SolidsOnly", kAllLayers, QueryTriggerInteraction::IGNORE, "Wall", 4.75f},
                      RayCase{"WithTriggers", kAllLayers, QueryTriggerInteraction::COLLIDE, "Zone", 1.75f},
                      RayCase{"MaskSkipsWalls", ~(1u << 8), QueryTriggerInteraction::IGNORE, "Ball", 7.5f},
                      RayCase{"NothingInMask", 1u << 20, QueryTriggerInteraction::COLLIDE, "", 0}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

TEST_F(Queries, RayStopsAtMaxDistance) {
    RaycastHit hit;
    // The ray ends 0.75 short of the wall. It does cross the zone, but triggers are ignored by
    // default.
    EXPECT_FALSE(world.Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 4.0f, hit));
}

TEST_F(Queries, OverlapsFindShapesInRange) {
    // Sorted, so that the tests do not depend on the order in which a query returns its colliders.
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject().Name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The centre is 1.25 from both the zone's far face and the wall's near face: a radius of 1.3
    // reaches both, 1.0 neither.
    EXPECT_EQ(names(world.OverlapSphere(Vector3(0, 0, 3.5f), 1.3f)), (std::vector<std::string>{"Wall"}));
    EXPECT_EQ(names(world.OverlapSphere(Vector3(0, 0, 3.5f), 1.3f, kAllLayers, QueryTriggerInteraction::COLLIDE)),
              (std::vector<std::string>{"Wall", "Zone"}));
    EXPECT_TRUE(world.OverlapSphere(Vector3(0, 0, 3.5f), 1.0f).empty());
    // The second argument holds half extents: the box spans z from 5.2 to 7.8 and just reaches the
    // wall and the ball. Read as full sizes it would span 5.85 to 7.15 and touch neither.
    EXPECT_EQ(names(world.OverlapBox(Vector3(0, 0, 6.5f), Vector3(0.1f, 0.1f, 1.3f), kIdentityRotation)),
              (std::vector<std::string>{"Ball", "Wall"}));
    EXPECT_EQ(names(world.OverlapBox(Vector3(0, 0, 6.5f), Vector3(0.1f, 0.1f, 1.3f), kIdentityRotation, ~(1u << 8))),
              (std::vector<std::string>{"Ball"}));
}

TEST_F(Queries, DebugDrawOutlinesEveryColliderByKind) {
    DebugDrawRecorder recorder;
    world.DrawDebug(recorder);
    auto countColour = [&](const Vector4& colour) {
        return std::count_if(recorder.Lines().begin(), recorder.Lines().end(),
                             [&](const DebugDrawRecorder::LineRecord& l) { return l.color == colour; });
    };
    EXPECT_EQ(countColour(Vector4(1.0f, 0.9f, 0.2f, 1.0f)), 12);  // the trigger box's edges
    EXPECT_EQ(countColour(Vector4(0.6f, 0.6f, 0.6f, 1.0f)), 12 + 48);  // the wall and the static ball
    for (const auto& line : recorder.Lines()) {
        if (line.color.r == 1.0f && line.color.g == 0.9f) {
            // A box drawn at the origin instead would give 1.75 or 2.25 here.
            EXPECT_NEAR(std::abs(line.from.z - 2.0f), 0.25f, 1e-4f);  // posed at the zone
        }
    }
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Two fresh worlds given the same scene step to the same bits.
TEST(PhysicsDeterminism, SameSceneSamePoses) {
    // Each run builds its own runtime and world and drops them on return, so no solver state or
    // contact carries over to the next.
    auto run = [] {
        Runtime runtime;
        PhysicsWorld world(runtime);
        Scene& scene = runtime.ActiveScene();
        GameObject& ground = scene.CreateGameObject("Ground");
        ground.transform.SetPosition(Vector3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().SetSize(Vector3(20, 1, 20));
        std::vector<GameObject*> bodies;
        for (int i = 0; i < 12; ++i) {
            GameObject& o = scene.CreateGameObject("Box");
            // The sideways offsets cycle through 0, 0.3 and 0.6 and each box is turned
            // differently, so the boxes land unevenly on one another and the pile has many
            // contacts to solve.
            o.transform.SetPositionAndRotation(Vector3(0.3f * static_cast<float>(i % 3), 0.6f + 0.7f * static_cast<float>(i), 0),
                                               EulerDegrees(0, 17.0f * static_cast<float>(i), 9.0f * static_cast<float>(i)));
            o.AddComponent<BoxCollider>().SetSize(Vector3(0.5f, 0.5f, 0.5f));
            o.AddComponent<Rigidbody>().SetAngularDrag(1);
            bodies.push_back(&o);
        }
        for (int i = 0; i < 120; ++i) runtime.Frame(0.02);
        std::vector<float> poses;
        for (GameObject* o : bodies) {
            const Vector3 p = o->transform.Position();
            const Quaternion q = o->transform.Rotation();
            // Seven floats for each box, in order of creation, so the first three are the lowest
            // box's position.
            poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return poses;
    };
    const std::vector<float> first = run();
    // Compared exactly, since a tolerance would hide small differences that grow with more steps.
    EXPECT_EQ(first, run());
    // The lowest box starts at x = 0 and z = 0. Without this check two runs in which nothing
    // happened would also count as equal.
    EXPECT_GT(std::abs(first[0]) + std::abs(first[2]), 0.01f) << "the pile moved";
}

}  // namespace
}  // namespace physics_test
