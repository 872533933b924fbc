// Rigidbody: properties kept on the component and mirrored on its Bullet body.
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// Null both before the first build and while the body is out of the simulation; the getters below
// then return zero.
btRigidBody* BodyOf(const detail::BodySlot* slot) { return slot && slot->inWorld ? slot->body.get() : nullptr; }
// Tests the slot's kinematic flag, which describes the body as built. It can differ from
// isKinematic_ between SetIsKinematic and the next step.
bool Dynamic(const detail::BodySlot* slot) { return BodyOf(slot) && !slot->kinematic; }
}  // namespace

// Covers a component destroyed while still registered. After OnDisable, or once the world is gone,
// slot_ is null and nothing happens.
Rigidbody::~Rigidbody() {
    if (slot_) {
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->Unregister(*this);
    }
}

// Without a slot the new value simply stays on the component.
void Rigidbody::MarkChanged() {
    if (slot_) {
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->MarkChanged(*this);
    }
}

// With no current world the component stays unregistered until a new world adopts it.
void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(*this);
}

void Rigidbody::OnDisable() {
    if (slot_) {
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->Unregister(*this);
    }
}

void Rigidbody::OnDestroy() { OnDisable(); }
void Rigidbody::OnLayerChanged() { MarkChanged(); }

void Rigidbody::OnTransformParentChanged() {
    if (slot_) {
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->MarkParentChanged(*this);
    }
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated test so that NaN, which fails every comparison, is refused along with
    // 0, negatives and infinity.
    if (!(mass > 0.0f && std::isfinite(mass))) throw ArgumentOutOfRangeError("mass", "a body's mass is above 0");
    mass_ = mass;
    MarkChanged();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    // Setting the same value again must not raise zeroVelocity.
    if (isKinematic_ == isKinematic) return;
    isKinematic_ = isKinematic;
    if (slot_) slot_->zeroVelocity = true;
    MarkChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity_ == useGravity) return;
    useGravity_ = useGravity;
    MarkChanged();
}

// Needs no MarkChanged, because PreTick reads the drag from the component on each substep. With
// drag 2 and dt 0.02, the velocity relative to the carrier is divided by 1.04.
void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0.0f)) throw ArgumentOutOfRangeError("drag", "drag is 0 or more");
    drag_ = drag;
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    if (!(angularDrag >= 0.0f)) throw ArgumentOutOfRangeError("angularDrag", "angular drag is 0 or more");
    angularDrag_ = angularDrag;
}

// Infinity is accepted and means no limit: PreTick and SetAngularVelocity clamp only to a finite
// value.
void Rigidbody::SetMaxAngularVelocity(float maxAngularVelocity) {
    if (!(maxAngularVelocity > 0.0f)) {
        throw ArgumentOutOfRangeError("maxAngularVelocity", "the maximum angular velocity is above 0");
    }
    maxAngularVelocity_ = maxAngularVelocity;
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    MarkChanged();
}

// Both values are checked before either is stored, so a throw changes nothing. They go straight to
// an existing body, without queueing a rebuild.
void Rigidbody::SetSleepThresholds(float linear, float angular) {
    if (!(linear >= 0.0f)) throw ArgumentOutOfRangeError("linear", "a sleep threshold is 0 or more");
    if (!(angular >= 0.0f)) throw ArgumentOutOfRangeError("angular", "a sleep threshold is 0 or more");
    sleepLinear_ = linear;
    sleepAngular_ = angular;
    if (btRigidBody* b = BodyOf(slot_)) b->setSleepingThresholds(linear, angular);
}

Vector3 Rigidbody::Velocity() const {
    btRigidBody* b = BodyOf(slot_);
    return b ? detail::FromBt(b->getLinearVelocity()) : Vector3(0.0f);
}

// Has no effect on a kinematic or unregistered body. While a switch to dynamic is pending, a later
// call replaces the velocity held from an earlier one.
void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (slot_ && !isKinematic_ && !Dynamic(slot_)) {
        // Becomes dynamic at the next step: the velocity is applied after the switch.
        slot_->hasPendingVelocity = true;
        slot_->pendingVelocity = detail::ToBt(velocity);
        return;
    }
    if (!Dynamic(slot_)) return;
    btRigidBody* b = slot_->body.get();
    // Bullet ignores the velocity of a sleeping body: wake it first.
    b->activate(true);
    // Bullet does not apply the linear factor in its setter, so it is done here: a factor of (1,
    // 0, 1) turns (3, 4, 5) into (3, 0, 5).
    b->setLinearVelocity(detail::ToBt(velocity) * b->getLinearFactor());
}

Vector3 Rigidbody::AngularVelocity() const {
    btRigidBody* b = BodyOf(slot_);
    return b ? detail::FromBt(b->getAngularVelocity()) : Vector3(0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    if (slot_ && !isKinematic_ && !Dynamic(slot_)) {
        slot_->hasPendingAngular = true;
        slot_->pendingAngular = detail::ToBt(angularVelocity);
        return;
    }
    if (!Dynamic(slot_)) return;
    btRigidBody* b = slot_->body.get();
    b->activate(true);
    btVector3 w = detail::ToBt(angularVelocity) * b->getAngularFactor();
    // Clamped now as well as in PreTick, so a read before the next step already respects the
    // limit. With a limit of 7, a request of length 14 is halved and keeps its direction.
    if (std::isfinite(maxAngularVelocity_) && w.length() > maxAngularVelocity_) w *= maxAngularVelocity_ / w.length();
    b->setAngularVelocity(w);
}

// Bullet knows only forces and impulses, so the two modes that ignore mass are multiplied by it
// first: mass 2 and acceleration 3 apply a force of 6. On a body that is not dynamic yet the call
// is dropped, not held as SetVelocity does.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Dynamic(slot_)) return;
    btRigidBody* b = slot_->body.get();
    b->activate(true);
    const btVector3 f = detail::ToBt(force);
    switch (mode) {
        case ForceMode::FORCE: b->applyCentralForce(f); break;
        case ForceMode::ACCELERATION: b->applyCentralForce(f * mass_); break;
        case ForceMode::IMPULSE: b->applyCentralImpulse(f); break;
        case ForceMode::VELOCITY_CHANGE: b->applyCentralImpulse(f * mass_); break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Dynamic(slot_)) return;
    btRigidBody* b = slot_->body.get();
    b->activate(true);
    const btVector3 t = detail::ToBt(torque);
    switch (mode) {
        case ForceMode::FORCE: b->applyTorque(t); break;
        // Inverting the world inverse inertia gives the inertia tensor, which plays the part mass
        // has in AddForce: it turns a wanted angular acceleration into a torque.
        case ForceMode::ACCELERATION: b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::IMPULSE: b->applyTorqueImpulse(t); break;
        case ForceMode::VELOCITY_CHANGE: b->applyTorqueImpulse(b->getInvInertiaTensorWorld().inverse() * t); break;
    }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    btRigidBody* b = BodyOf(slot_);
    if (!b) return Vector3(0.0f);
    // Bullet wants the point as an offset from the centre of mass, in world axes, and adds ω × r
    // to the linear velocity. With ω = (0, 2, 0) and r = (1, 0, 0) that part is (0, 0, -2).
    return detail::FromBt(b->getVelocityInLocalPoint(detail::ToBt(worldPoint) - b->getCenterOfMassPosition()));
}

Vector3 Rigidbody::Position() const {
    // A pending move is reported as if already made, so code that twice adds a step to Position()
    // within one frame moves by both.
    if (slot_ && slot_->hasMovePosition) return detail::FromBt(slot_->movePosition);
    return transform().Position();
}

Quaternion Rigidbody::Rotation() const {
    if (slot_ && slot_->hasMoveRotation) return detail::FromBt(slot_->moveRotation);
    return transform().Rotation();
}

// With a slot the target waits for SyncFromTransforms, and the last call before the step wins.
// Without one there is no step to wait for, so the transform moves at once.
void Rigidbody::MovePosition(const Vector3& position) {
    if (!slot_) {
        transform().SetPosition(position);
        return;
    }
    slot_->hasMove = true;
    slot_->hasMovePosition = true;
    slot_->movePosition = detail::ToBt(position);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!slot_) {
        transform().SetRotation(rotation);
        return;
    }
    // hasMove is what SyncFromTransforms tests; the second flag tells TargetPose which part to
    // replace, so a rotation alone keeps the transform's position.
    slot_->hasMove = true;
    slot_->hasMoveRotation = true;
    // Normalised before it is stored, so Rotation() returns a unit quaternion as well.
    slot_->moveRotation = detail::ToBt(glm::normalize(rotation));
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = BodyOf(slot_);
    // A kinematic body is never reported as asleep, whatever its activation state.
    return b && !slot_->kinematic && !b->isActive();
}

void Rigidbody::Sleep() {
    if (!Dynamic(slot_)) return;
    btRigidBody* b = slot_->body.get();
    // Velocities and gathered forces are cleared first, so the body does not resume its old motion
    // when something wakes it.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->clearForces();
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (Dynamic(slot_)) slot_->body->activate(true);
}

}  // namespace engine
