// Joint components: parameters and change notices to the physics world.
#include "engine/physics/Joint.h"

#include "engine/core/Errors.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Keeps a joint's parameters and ties the joint to the current PhysicsWorld. OnEnable registers
// it; OnDisable, OnDestroy and the destructor unregister it, but only while slot_ is set. Where a
// setter checks its values, it does so before storing any of them, then MarkChanged passes the
// change on if there is a slot and a current world.
Joint::~Joint() {
    if (slot_) {
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->Unregister(*this);
    }
}

void Joint::MarkChanged() {
    if (slot_) {
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->MarkChanged(*this);
    }
}

Rigidbody* Joint::ConnectedBody() const { return connected_.Get(); }

void Joint::SetConnectedBody(Rigidbody* body) {
    if (body == connected_.Get()) return;
    connected_ = body;
    MarkChanged();
}

void Joint::SetAnchor(const Vector3& anchor) {
    anchor_ = anchor;
    MarkChanged();
}

void Joint::SetAxis(const Vector3& axis) {
    // Normalizing a vector this short would divide by almost nothing. A longer one is stored at
    // length 1: (0, 0, 2) becomes (0, 0, 1).
    if (glm::length(axis) < 1e-6f) throw ArgumentOutOfRangeError("axis", "a joint axis is not zero");
    axis_ = glm::normalize(axis);
    MarkChanged();
}

void Joint::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(*this);
}

void Joint::OnDisable() {
    if (slot_) {
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->Unregister(*this);
    }
}

void Joint::OnDestroy() { OnDisable(); }

void CharacterJoint::SetLimits(float swing1, float swing2, float twist) {
    auto check = [](float v, const char* name) {
        // The negated range test also rejects NaN, which fails both comparisons.
        if (!(v >= 0.0f && v <= 3.1416f)) throw ArgumentOutOfRangeError(name, "a limit is from 0 to pi radians");
    };
    check(swing1, "swing1");
    check(swing2, "swing2");
    check(twist, "twist");
    swing1_ = swing1;
    swing2_ = swing2;
    twist_ = twist;
    MarkChanged();
}

void HingeJoint::SetLimits(float min, float max) {
    // Equal limits are accepted; NaN on either side is rejected.
    if (!(min <= max)) throw ArgumentOutOfRangeError("min", "a hinge's lower limit is not above its upper");
    useLimits_ = true;
    min_ = min;
    max_ = max;
    MarkChanged();
}

void HingeJoint::ClearLimits() {
    useLimits_ = false;
    MarkChanged();
}

}  // namespace engine
