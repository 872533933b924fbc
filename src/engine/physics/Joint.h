// Joints between the Rigidbody on their object and a connected body: cone-twist (CharacterJoint),
// hinge (HingeJoint) and fixed (FixedJoint). A joint with no connected body is off; connecting
// the same body again switches it on with the frames it had, so a ragdoll re-forms around the
// poses it was built in. The joined bodies do not collide with each other.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
namespace detail {
struct JointSlot;
}

enum class JointType { CONE_TWIST = 0, HINGE = 1, FIXED = 2 };

class Joint : public Component {
public:
    ~Joint() override;

    JointType Type() const { return type_; }

    // Null switches the joint off (next step); the body is kept for switching it on again.
    Rigidbody* ConnectedBody() const;
    void SetConnectedBody(Rigidbody* body);

    // Pivot in this object's local frame [units] and the joint's main axis (local, unit).
    const Vector3& Anchor() const { return anchor_; }
    void SetAnchor(const Vector3& anchor);
    const Vector3& Axis() const { return axis_; }
    void SetAxis(const Vector3& axis);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    detail::JointSlot* Slot() const { return slot_; }
    void SetSlot(detail::JointSlot* slot) { slot_ = slot; }

protected:
    explicit Joint(JointType type) : type_(type) {}
    void MarkChanged();

private:
    JointType type_;
    Ref<Rigidbody> connected_;
    Vector3 anchor_{0.0f};
    Vector3 axis_{1.0f, 0.0f, 0.0f};
    detail::JointSlot* slot_ = nullptr;
};

// Swing about the two axes across Axis() within ± swing limits, twist about Axis() within
// ± twistLimit [radians, 0..π].
class CharacterJoint : public Joint {
public:
    CharacterJoint() : Joint(JointType::CONE_TWIST) {}
    float Swing1Limit() const { return swing1_; }
    float Swing2Limit() const { return swing2_; }
    float TwistLimit() const { return twist_; }
    void SetLimits(float swing1, float swing2, float twist);

private:
    float swing1_ = 0.7f;
    float swing2_ = 0.7f;
    float twist_ = 0.4f;
};

// Turns about Axis() only; limits in radians (min ≤ max), none by default.
class HingeJoint : public Joint {
public:
    HingeJoint() : Joint(JointType::HINGE) {}
    bool UseLimits() const { return useLimits_; }
    float MinLimit() const { return min_; }
    float MaxLimit() const { return max_; }
    void SetLimits(float min, float max);
    void ClearLimits();

private:
    bool useLimits_ = false;
    float min_ = 0.0f;
    float max_ = 0.0f;
};

class FixedJoint : public Joint {
public:
    FixedJoint() : Joint(JointType::FIXED) {}
};

}  // namespace engine
