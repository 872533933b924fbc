// Private to the physics module's .cpp files: the Bullet objects behind the components, and
// conversions between GLM and Bullet. Nothing outside src/engine/physics includes it.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
class Rigidbody;
class Joint;
class PhysicsWorld;
}  // namespace engine

namespace engine::detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Bullet walks its bodies, shapes and constraints many times a step: keeping them side by side
// in memory (not scattered between game objects) was worth a quarter of the step time with 200
// ragdolls. An arena of equal slots, 16-byte aligned as Bullet wants, with a free list.
class BulletArena {
public:
    explicit BulletArena(size_t slotSize) : slot_((slotSize + 15) / 16 * 16) {}
    BulletArena(const BulletArena&) = delete;
    BulletArena& operator=(const BulletArena&) = delete;
    ~BulletArena() {
        for (void* chunk : chunks_) ::operator delete[](chunk, std::align_val_t(16));
    }
    void* Allocate() {
        if (!free_.empty()) {
            void* p = free_.back();
            free_.pop_back();
            return p;
        }
        if (chunks_.empty() || used_ == kPerChunk) {
            chunks_.push_back(::operator new[](slot_ * kPerChunk, std::align_val_t(16)));
            used_ = 0;
        }
        return static_cast<char*>(chunks_.back()) + slot_ * used_++;
    }
    void Free(void* p) { free_.push_back(p); }

private:
    static constexpr size_t kPerChunk = 256;
    size_t slot_;
    size_t used_ = 0;
    std::vector<void*> chunks_;
    std::vector<void*> free_;
};

struct BulletPools {
    std::map<size_t, std::unique_ptr<BulletArena>> arenas;
    BulletArena& For(size_t size) {
        auto& arena = arenas[size];
        if (!arena) arena = std::make_unique<BulletArena>(size);
        return *arena;
    }
};

template <class T>
struct PoolDelete {
    BulletArena* arena = nullptr;
    PoolDelete() = default;
    explicit PoolDelete(BulletArena* a) : arena(a) {}
    template <class U>
    PoolDelete(const PoolDelete<U>& other) : arena(other.arena) {}  // NOLINT: as unique_ptr converts
    void operator()(T* p) const {
        if (!p) return;
        p->~T();
        arena->Free(p);
    }
};
template <class T>
using PoolPtr = std::unique_ptr<T, PoolDelete<T>>;

template <class T, class... Args>
PoolPtr<T> MakePooled(BulletPools& pools, Args&&... args) {
    BulletArena& arena = pools.For(sizeof(T));
    void* memory = arena.Allocate();
    T* object = new (memory) T(std::forward<Args>(args)...);
    return PoolPtr<T>(object, PoolDelete<T>(&arena));
}

// World pose of a transform without its scale.
btTransform WorldPose(const Transform& t);
// Absolute scale along the transform's own axes.
Vector3 WorldScale(const Transform& t);

// What a Bullet collision object stands for (its user index).
enum ObjectKind : int { KIND_BODY = 1, KIND_TRIGGER = 2, KIND_QUERY = 3 };

struct BodySlot;

class KinematicMotion : public btMotionState {
public:
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform& t) override { pose = t; }
    btTransform pose = btTransform::getIdentity();
};

struct ColliderSlot {
    Collider* collider = nullptr;
    // Mesh data first: the shape built on it goes before it.
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    PoolPtr<btCollisionShape> shape;  // built with the object's scale; user pointer = collider
    bool shapeDirty = true;
    bool dirty = true;            // attachment, trigger flag or layer to be applied
    bool queued = false;          // in the world's dirty list
    BodySlot* body = nullptr;     // Rigidbody slot it belongs to (solid or trigger), or null
    std::unique_ptr<BodySlot> staticBody;        // its own body when solid and unattached
    PoolPtr<btCollisionObject> ghost;    // when a trigger
    bool ghostInWorld = false;
    btTransform offset = btTransform::getIdentity();  // collider frame in the owner object's frame
    uint64_t poseVersion = UINT64_MAX;  // trigger pose last taken from this transform version
    size_t index = 0;             // in WorldState::colliders
};

struct JointSlot;

struct BodySlot {
    Rigidbody* rigidbody = nullptr;   // null: the static body of `single`
    Collider* single = nullptr;
    GameObject* object = nullptr;
    PoolPtr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    KinematicMotion motion;
    std::vector<Collider*> solids;    // compound children in order (or the one shape)
    std::vector<Collider*> triggers;  // triggers attached to this body
    std::vector<JointSlot*> joints;   // joints using this body on either side
    btTransform offset = btTransform::getIdentity();  // body frame in the object's frame
    bool offsetIsIdentity = true;
    bool inWorld = false;
    // In the simulation but kept out of Bullet's world: a kinematic body with no solid collider
    // has nothing to touch, and in the world it would only be moved through the broadphase every
    // step (an animated human's main body, which carries just its trigger). Its pose and
    // velocity are kept up to date all the same, for its joints, its riders and its readers.
    bool parked = false;
    bool dirty = true;
    bool queued = false;
    bool kinematic = false;           // as built (explicit flag, or a static body moved by code)
    bool movedByCode = false;
    bool wasActive = true;            // awake after the previous step
    bool zeroVelocity = false;        // the kinematic flag changed: start at rest
    bool hasMove = false;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    btVector3 movePosition{0, 0, 0};
    btQuaternion moveRotation = btQuaternion::getIdentity();
    bool hasPendingVelocity = false;  // set before the body became dynamic
    bool hasPendingAngular = false;
    btVector3 pendingVelocity{0, 0, 0};
    btVector3 pendingAngular{0, 0, 0};
    btVector3 stepStartVelocity{0, 0, 0};  // for a contact's relative velocity
    uint64_t syncedVersion = UINT64_MAX;
    BodySlot* carrier = nullptr;      // moving body it rides on (relative drag), or null
    int depth = 0;                    // transform depth, for writing parents first
    int group = 0;                    // joint group (bodies joined by joints)
    size_t index = 0;                 // in WorldState::bodies (Rigidbody slots only)
};

struct JointSlot {
    Joint* joint = nullptr;
    PoolPtr<btTypedConstraint> constraint;
    BodySlot* bodyA = nullptr;   // as built
    BodySlot* bodyB = nullptr;
    Rigidbody* builtWith = nullptr;
    const Rigidbody* listedUnder = nullptr;  // its key in WorldState::jointsByConnected
    bool inWorld = false;
    bool dirty = true;
    bool queued = false;
    size_t index = 0;
};

// Broadphase filter: layer bits both ways; triggers are never paired (they are tested
// exactly, on their own); two bodies that cannot move each other are not paired.
struct PairFilter : public btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct ContactRecord {
    uint64_t keyA = 0;   // ordered: keyA < keyB
    uint64_t keyB = 0;
    Ref<Collider> a;
    Ref<Collider> b;
    bool operator<(const ContactRecord& o) const { return keyA != o.keyA ? keyA < o.keyA : keyB < o.keyB; }
    bool operator==(const ContactRecord& o) const { return keyA == o.keyA && keyB == o.keyB; }
};

struct WorldState {
    BulletPools pools;  // first: everything below may hold pooled objects
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    btEmptyShape emptyShape;

    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::vector<std::unique_ptr<JointSlot>> joints;
    std::vector<ColliderSlot*> dirtyColliders;
    std::vector<BodySlot*> dirtyBodies;
    std::vector<JointSlot*> dirtyJoints;
    std::vector<ColliderSlot*> triggerSlots;  // colliders whose trigger object is in the world
    // Joints by the body they connect to, so a body coming into the world revisits only the
    // joints it can complete (a crowd has thousands of joints, most of them switched off).
    std::unordered_map<const Rigidbody*, std::vector<JointSlot*>> jointsByConnected;
    std::vector<BodySlot*> staticBodies;   // static colliders' own bodies, in the world
    std::vector<BodySlot*> writeOrder;     // dynamic Rigidbody slots, parents first
    // The slots of writeOrder that were in the simulation when it was last rebuilt, in its
    // order: the per-step passes walk these instead of every slot (a crowd keeps ten of each
    // figure's eleven bodies switched off until its ragdoll). A body that comes into the world
    // rebuilds it (orderDirty); one that leaves stays listed until then, so the passes still
    // check inWorld.
    std::vector<BodySlot*> simulatedOrder;
    bool orderDirty = true;
    bool carriersDirty = true;
    bool filtersDirty = false;
    std::vector<ContactRecord> triggerPairs;    // sorted
    std::vector<ContactRecord> collisionPairs;  // sorted
    // Points where the solver pushed two bodies apart in one of this step's substeps, in the order
    // found. A fast kinematic body can push a dynamic one clear in the first substep, or push it
    // while still a gap apart, so the step's final manifolds need not show the contact at all.
    struct PushedContact {
        ContactRecord record;
        Collider* c0 = nullptr;  // body 0's collider
        Collider* c1 = nullptr;  // body 1's collider
        const btCollisionObject* o0 = nullptr;
        const btCollisionObject* o1 = nullptr;
        btVector3 onA, onB, normalOnB;  // Bullet's normal points from body 1 towards body 0
        btScalar distance = 0;
    };
    std::vector<PushedContact> pushedContacts;
};

// Reports and query results are ordered by creation, so a scene plays the same whatever the
// process did before it.
inline uint64_t KeyOf(const Object& o) {
    return o.Serial();
}

// Bullet's after-substep callback: notes the points at which the substep's solver pushed two
// bodies apart (world user info: the WorldState).
void RecordPushedPairs(btDynamicsWorld* world, btScalar dt);

// After a body's frame moved by `change`, its side of the joint's frames follows.
void MoveJointFrame(JointSlot& j, const BodySlot* body, const btTransform& change);

inline void RemoveGhost(WorldState& s, ColliderSlot* c) {
    if (!c->ghostInWorld) return;
    s.world.removeCollisionObject(c->ghost.get());
    c->ghostInWorld = false;
    for (size_t i = 0; i < s.triggerSlots.size(); ++i) {
        if (s.triggerSlots[i] == c) {
            s.triggerSlots[i] = s.triggerSlots.back();
            s.triggerSlots.pop_back();
            break;
        }
    }
}

inline void QueueCollider(WorldState& s, ColliderSlot* c) {
    c->dirty = true;
    if (!c->queued) {
        c->queued = true;
        s.dirtyColliders.push_back(c);
    }
}

inline void QueueBody(WorldState& s, BodySlot* b) {
    b->dirty = true;
    if (!b->queued) {
        b->queued = true;
        s.dirtyBodies.push_back(b);
    }
}

inline void QueueJoint(WorldState& s, JointSlot* j) {
    j->dirty = true;
    if (!j->queued) {
        j->queued = true;
        s.dirtyJoints.push_back(j);
    }
}

// Takes the body out of the simulation and off any collider shape it points to, so shapes can
// be rebuilt or freed; it is rebuilt at the next step.
inline void Suspend(WorldState& s, BodySlot* b) {
    if (b->inWorld) {
        if (!b->parked) s.world.removeRigidBody(b->body.get());
        b->inWorld = b->parked = false;
    }
    if (b->body) b->body->setCollisionShape(&s.emptyShape);
    b->compound.reset();
}

}  // namespace engine::detail
