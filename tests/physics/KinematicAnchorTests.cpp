// Joints hanging from kinematic bodies: an anchor that was dynamic before it was parked (out of
// Bullet's world, nothing solid on it) still holds its joint, and a body asleep on a joint
// follows when its anchor moves.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, FormerlyDynamicBodyWithoutSolidColliderAnchorsAJoint) {
    // Other bodies first, so the anchor's island while dynamic is not the first one.
    std::vector<GameObject*> others;
    for (int i = 0; i < 5; ++i) {
        GameObject& o = Sphere("Other" + std::to_string(i), Vector3(10.0f + 3.0f * i, 5, 0), 0.2f, false);
        o.AddComponent<Rigidbody>().SetUseGravity(false);
        others.push_back(&o);
    }
    GameObject& anchor = Make("Anchor", Vector3(0, 2, 0));
    auto& anchorBody = anchor.AddComponent<Rigidbody>();
    anchorBody.SetUseGravity(false);
    Step(2);  // dynamic: Bullet files it in an island
    for (GameObject* o : others) Destroy(o);
    anchorBody.SetIsKinematic(true);  // animated, nothing solid: out of Bullet's world
    Step();
    GameObject& bob = Box("Bob", Vector3(0, 1.4f, 0), Vector3(0.2f, 1.0f, 0.2f));
    bob.AddComponent<Rigidbody>();
    auto& joint = bob.AddComponent<CharacterJoint>();
    joint.SetAnchor(Vector3(0, 0.5f, 0));
    joint.SetConnectedBody(&anchorBody);
    Step(50);
    EXPECT_NEAR(bob.transform.Position().y, 1.4f, 0.05f);
}

TEST_F(PhysicsTest, BodyAsleepOnAJointWakesWhenItsKinematicAnchorMoves) {
    GameObject& anchor = Make("Anchor", Vector3(0, 2, 0));
    anchor.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& bob = Box("Bob", Vector3(0, 1.4f, 0), Vector3(0.2f, 1.0f, 0.2f));
    auto& rb = bob.AddComponent<Rigidbody>();
    auto& joint = bob.AddComponent<CharacterJoint>();
    joint.SetAnchor(Vector3(0, 0.5f, 0));
    joint.SetConnectedBody(anchor.GetComponent<Rigidbody>());
    Step(300);
    ASSERT_TRUE(rb.IsSleeping());
    for (int i = 1; i <= 50; ++i) {
        anchor.transform.SetPosition(Vector3(0.02f * static_cast<float>(i), 2, 0));
        Step();
    }
    EXPECT_GT(bob.transform.Position().x, 0.8f);
}

}  // namespace
}  // namespace physics_test
