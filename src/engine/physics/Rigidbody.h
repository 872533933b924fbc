// Rigidbody: makes its object (with its solid child colliders) a simulated body, dynamic or
// kinematic. Dynamic bodies write their pose to the transform after each fixed step; kinematic
// ones follow their transform (or MovePosition/MoveRotation). Setting the transform of a dynamic
// body teleports it, keeping its velocity.
//
// Drag is per second, applied each substep as v ← v / (1 + drag · dt), so any drag ≥ 0 is
// stable. A body parented (at any depth) under another moving body that is not joined to it by
// joints, such as a rider under a carrier's holder, is damped relative to the carrier's velocity
// at its point instead of the world. Velocities, forces, drag, sleep and the angular limit
// apply at once; the kinematic flag, gravity, mass, frozen axes and shape at the next fixed
// step, keeping the pose. Velocities and forces on a kinematic body are ignored.
#pragma once

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace detail {
struct BodySlot;
}

class Rigidbody : public Component {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    ~Rigidbody() override;

    float Mass() const { return mass_; }          // [kg] > 0
    void SetMass(float mass);
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool isKinematic);        // next step; zero velocity, pose kept
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    float Drag() const { return drag_; }          // [1/s] ≥ 0
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }  // [1/s] ≥ 0, default 0.05
    void SetAngularDrag(float angularDrag);
    // [rad/s] > 0, or kUnlimited; default 7.
    float MaxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float maxAngularVelocity);
    RigidbodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    // World-space velocities [units/s, rad/s]. Setting one wakes the body.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::FORCE);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::FORCE);
    // Velocity of the body's material at a world point [units/s].
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // The body's pose as the simulation has it (the transform's between steps).
    Vector3 Position() const;
    Quaternion Rotation() const;
    // Kinematic: the pose the body moves to during the next step (contacts see the motion).
    // Dynamic: the pose is set at the next step, keeping the velocity.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Sleep: a resting body is put to sleep by the simulation when its speeds stay under the
    // thresholds [units/s, rad/s] for 2 s; Sleep() stops it at once (zero velocities).
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    void SetSleepThresholds(float linear, float angular);
    float LinearSleepThreshold() const { return sleepLinear_; }
    float AngularSleepThreshold() const { return sleepAngular_; }

    // Engine calls.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLayerChanged() override;
    void OnTransformParentChanged() override;

    detail::BodySlot* Slot() const { return slot_; }
    void SetSlot(detail::BodySlot* slot) { slot_ = slot; }

private:
    void MarkChanged();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    float sleepLinear_ = 0.8f;
    float sleepAngular_ = 1.0f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::NONE;
    detail::BodySlot* slot_ = nullptr;
};

}  // namespace engine
