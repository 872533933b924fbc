// PhysicsWorld: the Bullet simulation as a FrameSystem. Each fixed step, after every component's
// FixedUpdate, it applies the changes made to bodies, colliders, joints and layers, moves
// kinematic bodies to their transforms, steps the simulation, writes dynamic poses back to the
// transforms and reports contacts (OnCollisionEnter, OnTriggerEnter/Stay/Exit).
//
// Contact reports go to the enabled components of the collider's object and, where different,
// of its Rigidbody's object, after the step, in a fixed order:
// - OnCollisionEnter: the first step two solid colliders touch (one side dynamic). A resting
//   contact reports once, however long it lasts.
// - OnTriggerEnter: the first step a trigger overlaps another collider (solid or trigger) of
//   another body, one side having a Rigidbody (kinematic counts); then OnTriggerStay on that and
//   every following step of the overlap, asleep or not; OnTriggerExit on the first step after.
//   Overlaps are exact (shapes, not bounding boxes) and tested on the poses after the step.
// - A pair that ends because a collider was disabled, destroyed or its object deactivated, its
//   trigger turned solid, or a layer change that stops the pair colliding, is dropped without
//   an exit; a layer change that keeps it colliding changes nothing.
// One world at a time is current; components created before it are picked up when it starts.
// Destroy the world before its Runtime. A collider's shape takes its object's scale when it is
// built (first step, or after a change to the collider or its parent), not on every step.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/DebugDraw.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Runtime;
class Collider;
class Rigidbody;
class Joint;
namespace detail {
struct WorldState;
struct ColliderSlot;
struct BodySlot;
struct JointSlot;
}

struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};  // [units/s²]
    // Substeps per fixed step (1..16); more keep fast bodies out of thin walls, at their cost.
    int substeps = 1;
    int solverIterations = 10;
};

class PhysicsWorld : public FrameSystem {
public:
    // Registers itself on `runtime` (FixedStep called in ascending `order` among systems).
    explicit PhysicsWorld(Runtime& runtime, PhysicsSettings settings = {}, int order = 100);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world components register with, or null.
    static PhysicsWorld* Current();

    const PhysicsSettings& Settings() const { return settings_; }
    void SetGravity(const Vector3& gravity);
    void SetSubsteps(int substeps);

    // Layer matrix; changes apply to every body at the next step.
    const LayerCollisionMatrix& Matrix() const { return matrix_; }
    void SetLayerCollision(int layerA, int layerB, bool collides);
    // Loads names and matrix from a content file (format in LayerCollisionMatrix.h).
    void LoadLayerMatrix(const std::string& path);

    void FixedStep(float dt) override;

    // The nearest collider a ray hits within `maxDistance` [units]; `direction` need not be unit.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::IGNORE) const;
    // Every collider whose shape overlaps the sphere or box, each once, in a fixed order.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask = kAllLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::IGNORE) const;
    std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                                      uint32_t layerMask = kAllLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::IGNORE) const;

    // Outlines of every collider: static grey, kinematic blue, dynamic green (dark asleep),
    // triggers yellow; joints as red pivots.
    void DrawDebug(DebugDraw& draw) const;

    // Counts for tools and tests: bodies and trigger objects in the simulation.
    int BodyCount() const;
    int TriggerCount() const;

    // Internal: component registration.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void MarkChanged(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void MarkChanged(Rigidbody& body);
    void MarkParentChanged(Rigidbody& body);
    void Register(Joint& joint);
    void Unregister(Joint& joint);
    void MarkChanged(Joint& joint);
    detail::WorldState& State() { return *state_; }

private:
    void AdoptExisting();
    // One step, in order (PhysicsBuild.cpp, PhysicsStep.cpp, PhysicsContacts.cpp).
    void ApplyChanges();
    void BuildCollider(detail::ColliderSlot& c);
    void BuildBody(detail::BodySlot& b);
    void BuildJoint(detail::JointSlot& j);
    void RefreshOrderAndCarriers();
    void SyncFromTransforms();
    void WriteBack();
    void PoseTriggers();
    void ReportContacts();
    int LayerFilter(int layer) const;

    Runtime& runtime_;
    PhysicsSettings settings_;
    LayerCollisionMatrix matrix_;
    std::unique_ptr<detail::WorldState> state_;
    PhysicsWorld* previous_ = nullptr;
};

}  // namespace engine
