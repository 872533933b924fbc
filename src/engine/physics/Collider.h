// Collider: the base of the shapes an object collides with or senses (trigger), its flags and
// surface, and the body it belongs to. The shapes themselves are in ColliderShapes.h.
//
// A solid collider belongs to the nearest Rigidbody on its object or a parent: the solid
// colliders of one body form its (compound) shape. A collider with no Rigidbody above it is
// static; when code moves its transform it becomes a kinematic body that follows it. A trigger
// never pushes: it is sensed on its own, posed from its transform before each step's overlap
// tests. Every change (enabled, trigger flag, size, layer) takes effect on the next fixed step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
namespace detail {
struct ColliderSlot;
}

enum class ColliderShape { BOX = 0, SPHERE = 1, CAPSULE = 2, MESH = 3 };

class Collider : public Component {
public:
    ~Collider() override;

    ColliderShape Shape() const { return shape_; }

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);

    // Offset of the shape's centre in the object's local frame [units, before scale].
    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);

    // Surface: friction coefficient (≥ 0, Bullet multiplies the two sides') and restitution
    // (0 = no bounce .. 1). A body made of several colliders takes its first collider's values.
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    float Restitution() const { return restitution_; }
    void SetRestitution(float restitution);

    // The Rigidbody this collider belongs to as of the last step (null: static).
    Rigidbody* AttachedRigidbody() const;

    // Engine calls.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLayerChanged() override;
    void OnTransformParentChanged() override;

    // Internal: the physics world's state for this collider.
    detail::ColliderSlot* Slot() const { return slot_; }
    void SetSlot(detail::ColliderSlot* slot) { slot_ = slot; }

protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}
    // Tells the world the shape must be built again.
    void MarkChanged();

private:
    ColliderShape shape_;
    bool isTrigger_ = false;
    Vector3 center_{0.0f};
    float friction_ = 0.6f;
    float restitution_ = 0.0f;
    detail::ColliderSlot* slot_ = nullptr;
};

}  // namespace engine
