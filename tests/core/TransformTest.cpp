// World poses through the hierarchy and re-parenting that keeps them.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Builds small hierarchies, moves or re-parents their members, and compares local and world poses
// within a tolerance, since composing and inverting rotations in floats leaves rounding errors.
// World values are read before a change and compared after it, so a test can tell a kept world
// pose from kept local values. The later tests cover the edges: a parent scale of zero, which
// cannot be inverted, and a parent that would close a loop.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A quaternion and its negative are the same rotation, so the dot product of two equal unit
// rotations is 1 or -1; hence the absolute value.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

TEST(TransformTest, WorldPoseComposesParentAndFollowsParentMoves) {
    Runtime runtime;
    GameObject& parent = runtime.ActiveScene().CreateGameObject("P");
    GameObject& child = parent.CreateChild("C");
    parent.transform.SetPosition({10, 0, 0});
    parent.transform.SetRotation(EulerDegrees(0, 90, 0));
    parent.transform.SetLocalScale(Vector3(2.0f));
    child.transform.SetLocalPosition({0, 0, 1});
    ExpectNear(child.transform.Position(), {12, 0, 0});  // +z turned by 90° about y is +x, times 2
    // The child keeps its turned and scaled offset of (2, 0, 0), so it follows to (2, 5, 0).
    parent.transform.SetPosition({0, 5, 0});
    ExpectNear(child.transform.Position(), {2, 5, 0});
    child.transform.SetPosition({0, 5, 4});
    // The world offset from the parent is (0, 0, 4). Undoing the 90° turn gives (-4, 0, 0), and
    // dividing by the scale of 2 gives (-2, 0, 0).
    ExpectNear(child.transform.LocalPosition(), {-2, 0, 0});
    ExpectNear(child.transform.InverseTransformPoint(child.transform.TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(TransformTest, ReparentingKeepsWorldPose) {
    Runtime runtime;
    Scene& scene = runtime.ActiveScene();
    GameObject& a = scene.CreateGameObject("A");
    GameObject& b = scene.CreateGameObject("B");
    a.transform.SetPositionAndRotation({1, 2, 3}, EulerDegrees(10, 20, 30));
    b.transform.SetPositionAndRotation({-4, 0, 7}, EulerDegrees(0, -75, 0));
    // The scale is the same on each axis: an uneven one under a rotation would shear the child,
    // and no position, rotation and scale could then reproduce its world pose.
    b.transform.SetLocalScale(Vector3(0.5f));
    GameObject& rider = a.CreateChild("Rider");
    rider.transform.SetLocalPosition({0.3f, 0.4f, -0.2f});
    rider.transform.SetLocalRotation(EulerDegrees(5, 0, 45));
    // Copies, so that the values from before the re-parenting are still there to compare with.
    const Vector3 pos = rider.transform.Position();
    const Quaternion rot = rider.transform.Rotation();
    const Vector3 scale = rider.transform.LossyScale();

    rider.transform.SetParent(&b.transform);
    ExpectNear(rider.transform.Position(), pos);
    ExpectSameRotation(rider.transform.Rotation(), rot);
    ExpectNear(rider.transform.LossyScale(), scale);
    EXPECT_EQ(b.transform.ChildCount(), 1u);
    EXPECT_EQ(a.transform.ChildCount(), 0u);

    rider.transform.SetParent(nullptr);
    ExpectNear(rider.transform.Position(), pos);
    EXPECT_EQ(rider.transform.Parent(), nullptr);
    // A child set free becomes a root object of the scene and goes to the end of the root list.
    EXPECT_EQ(scene.RootObjects().back(), &rider);

    // Without keeping the world pose the local values stay.
    rider.transform.SetLocalPosition({1, 0, 0});
    // Only the local (1, 0, 0) is kept here, so in the world the rider jumps to a place relative
    // to b.
    rider.transform.SetParent(&b.transform, false);
    ExpectNear(rider.transform.LocalPosition(), {1, 0, 0});
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(TransformTest, PlacingUnderAParentScaledToNothingKeepsFinitePositions) {
    Runtime runtime;
    GameObject& popIn = runtime.ActiveScene().CreateGameObject("PopIn");
    popIn.transform.SetPosition(Vector3(1, 0, 2));
    popIn.transform.SetLocalScale(Vector3(0.0f));  // grows in from nothing
    GameObject& coin = runtime.ActiveScene().CreateGameObject("Coin");
    coin.transform.SetPosition(Vector3(3, 1, 2));
    // Keeping the world position means dividing by the parent's scale, here zero. An infinity or
    // NaN stored in the local position would stay there after the parent has grown.
    coin.transform.SetParent(&popIn.transform);
    EXPECT_TRUE(Finite(coin.transform.LocalPosition()));
    coin.transform.SetPosition(Vector3(0, 5, 0));
    EXPECT_TRUE(Finite(coin.transform.LocalPosition()));
    // Setting position and rotation together is one more way to the same division, so it is
    // checked as well.
    coin.transform.SetPositionAndRotation(Vector3(1, 1, 1), kIdentityRotation);
    EXPECT_TRUE(Finite(coin.transform.LocalPosition()));
    popIn.transform.SetLocalScale(Vector3(1.0f));
    // With the parent back at scale 1, a stored local value that was not finite would show up in
    // the world position.
    EXPECT_TRUE(Finite(coin.transform.Position()));
    // Scaled flat on one axis only: the other two still place the child exactly.
    popIn.transform.SetLocalScale(Vector3(2.0f, 0.0f, 2.0f));
    // On x the local value is (3 - 1) / 2 = 1 and on z (4 - 2) / 2 = 1, which lead back to 3 and
    // 4. The flattened y cannot reach 7 whatever the local value, so it is only required to be
    // finite.
    coin.transform.SetPosition(Vector3(3, 7, 4));
    EXPECT_TRUE(Finite(coin.transform.LocalPosition()));
    EXPECT_NEAR(coin.transform.Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(coin.transform.Position().z, 4.0f, 1e-4f);
}

TEST(TransformTest, ChildrenKeepTheirOrderAndRefuseCycles) {
    Runtime runtime;
    GameObject& root = runtime.ActiveScene().CreateGameObject("Root");
    GameObject& first = root.CreateChild("First");
    GameObject& second = root.CreateChild("Second");
    EXPECT_EQ(&root.transform.GetChild(0), &first.transform);
    // Moving the second child to index 0 pushes the first one to index 1.
    second.transform.SetSiblingIndex(0);
    EXPECT_EQ(&root.transform.GetChild(0), &second.transform);
    EXPECT_EQ(first.transform.GetSiblingIndex(), 1u);
    root.transform.SetParent(&first.transform);  // would make a cycle: ignored
    EXPECT_EQ(root.transform.Parent(), nullptr);
}

}  // namespace
