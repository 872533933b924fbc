// Collider and its shapes: parameter checks and change notices to the physics world.
#include "engine/physics/Collider.h"

#include "engine/core/Errors.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Colliders only check and store their parameters here; the physics world learns of a change
// through MarkChanged and applies it later. OnEnable registers the collider, and OnDisable,
// OnDestroy and the destructor unregister it. slot_, the world's state for this collider, gates
// everything but registration: while it is null, setters just update fields. Setters validate
// before they assign, so a throwing call leaves the old values in place.
Collider::~Collider() {
    if (slot_) {
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->Unregister(*this);
    }
}

// The world is looked up on each call and may be absent, in which case the new value simply stays
// in its field.
void Collider::MarkChanged() {
    if (slot_) {
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->MarkChanged(*this);
    }
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger_ == isTrigger) return;
    isTrigger_ = isTrigger;
    MarkChanged();
}

void Collider::SetCenter(const Vector3& center) {
    center_ = center;
    MarkChanged();
}

void Collider::SetFriction(float friction) {
    // Written as a negated comparison so that NaN is rejected too; the other range checks here do
    // the same.
    if (!(friction >= 0.0f)) throw ArgumentOutOfRangeError("friction", "friction is 0 or more");
    friction_ = friction;
    MarkChanged();
}

void Collider::SetRestitution(float restitution) {
    if (!(restitution >= 0.0f && restitution <= 1.0f)) {
        throw ArgumentOutOfRangeError("restitution", "restitution is from 0 to 1");
    }
    restitution_ = restitution;
    MarkChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    // Null without a slot, without a body, or when the body has no Rigidbody behind it.
    return slot_ && slot_->body ? slot_->body->rigidbody : nullptr;
}

void Collider::OnEnable() {
    // Without a current world the collider stays unregistered and no error is raised.
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(*this);
}

void Collider::OnDisable() {
    if (slot_) {
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->Unregister(*this);
    }
}

void Collider::OnDestroy() { OnDisable(); }
void Collider::OnLayerChanged() { MarkChanged(); }
// A new parent can put a different Rigidbody nearest above this collider, so its attachment must
// be worked out again.
void Collider::OnTransformParentChanged() { MarkChanged(); }

void BoxCollider::SetSize(const Vector3& size) {
    if (!(size.x > 0 && size.y > 0 && size.z > 0)) throw ArgumentOutOfRangeError("size", "box sizes are above 0");
    size_ = size;
    MarkChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (!(radius > 0)) throw ArgumentOutOfRangeError("radius", "a sphere's radius is above 0");
    // Setting the same radius again queues no work, so code may call this every frame.
    if (radius == radius_) return;
    radius_ = radius;
    MarkChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (!(radius > 0)) throw ArgumentOutOfRangeError("radius", "a capsule's radius is above 0");
    radius_ = radius;
    MarkChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height > 0)) throw ArgumentOutOfRangeError("height", "a capsule's height is above 0");
    height_ = height;
    MarkChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    direction_ = direction;
    MarkChanged();
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    // Empty lists pass, since zero is a multiple of three.
    if (indices.size() % 3 != 0) throw ArgumentOutOfRangeError("indices", "a mesh has three indices per triangle");
    for (uint32_t i : indices) {
        // With 4 vertices the valid indices are 0 to 3. This must run before the moves below,
        // which empty the vertices argument it measures against.
        if (i >= vertices.size()) throw ArgumentOutOfRangeError("indices", "an index names a vertex the mesh lacks");
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    MarkChanged();
}

}  // namespace engine
