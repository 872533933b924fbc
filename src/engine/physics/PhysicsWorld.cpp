// PhysicsWorld: set-up, component registration, and turning changed components into Bullet
// objects (shapes, bodies, trigger objects, constraints) at the start of a step.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace detail {

// Returns position and rotation only. The scale is dropped here, so code that places a shape or an
// offset has to fetch it from WorldScale and apply it itself, as PoseTriggers does with a
// collider's centre.
btTransform WorldPose(const Transform& t) {
    // The matrix's columns without their scale are the rotation Bullet stores anyway.
    const Matrix4& m = t.LocalToWorldMatrix();
    auto unit = [](const glm::vec4& column) {
        const Vector3 v(column);
        const float length2 = glm::dot(v, v);
        // A column (0, 2, 0) has length2 = 4 and comes back as (0, 1, 0). A column within 1e-6 of
        // unit length is returned untouched, which spares the square root and its rounding.
        return std::abs(length2 - 1.0f) < 1e-6f ? v : v / std::sqrt(length2);  // unscaled: as it is
    };
    const Vector3 x = unit(m[0]);
    const Vector3 y = unit(m[1]);
    const Vector3 z = unit(m[2]);
    // btMatrix3x3 takes its nine values row by row while glm indexes by column, so each axis is
    // spread down the rows here. Listing x, y, z one after the other would give the inverse
    // rotation.
    return btTransform(btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z), btVector3(m[3][0], m[3][1], m[3][2]));
}

// A column's length has no sign, so an axis scaled by -2 is reported as 2.
Vector3 WorldScale(const Transform& t) {
    const Matrix4& m = t.LocalToWorldMatrix();
    return {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))};
}

// Decides which pairs the broadphase keeps. Group and mask must agree in both directions, so one
// side refusing the other's layer is enough to drop the pair.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
        return false;
    }
    auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
    // Objects of another kind get no pair here, whatever their layers say.
    if (oa->getUserIndex() != KIND_BODY || ob->getUserIndex() != KIND_BODY) return false;
    // At least one side must be dynamic: between two static or kinematic bodies the solver has
    // nothing to move.
    return !(oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject());
}

}  // namespace detail

using detail::BodySlot;
using detail::ColliderSlot;
using detail::JointSlot;
using detail::WorldState;
using detail::QueueBody;
using detail::QueueCollider;
using detail::QueueJoint;
using detail::Suspend;

namespace {

// Handed out by reference so that the constructor and destructor can assign through it. It is null
// until the first world is made.
PhysicsWorld*& CurrentWorld() {
    static PhysicsWorld* current = nullptr;
    return current;
}

// Removes in constant time by moving the last element into the gap, so the list's order is not
// kept. Of four items, removing index 1 puts the old item 3 there and sets its index to 1.
// `item->index` must be its true position, and the pop frees the item, so no other list may still
// point at it.
template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T* item) {
    size_t i = item->index;
    if (i + 1 != list.size()) {
        std::swap(list[i], list.back());
        list[i]->index = i;
    }
    list.pop_back();
}

// Erases the first match and keeps the order of the rest. A missing item is no error, and Detach
// relies on that when it tries lists the collider may not be in.
template <class T>
void EraseValue(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

// The range check comes before the world is made current or added to the runtime, so a throw
// leaves nothing registered.
PhysicsWorld::PhysicsWorld(Runtime& runtime, PhysicsSettings settings, int order)
    : runtime_(runtime), settings_(settings), state_(std::make_unique<WorldState>()) {
    if (settings_.substeps < 1 || settings_.substeps > 16) {
        throw ArgumentOutOfRangeError("substeps", "substeps are from 1 to 16");
    }
    WorldState& s = *state_;
    s.world.setGravity(detail::ToBt(settings_.gravity));
    s.world.getPairCache()->setOverlapFilterCallback(&s.filter);
    // Bodies that do not move keep their bounding boxes; we refresh moved ones ourselves.
    s.world.setForceUpdateAllAabbs(false);
    s.world.getSolverInfo().m_numIterations = settings_.solverIterations;
    // The destructor puts this one back if the new world is still the current one then.
    previous_ = CurrentWorld();
    CurrentWorld() = this;
    runtime_.AddSystem(*this, order);
    AdoptExisting();
}

// Constraints leave the simulation first, then trigger objects and static bodies, then the
// Rigidbody bodies. Each component's slot is cleared too, so one that outlives the world finds no
// slot and does not call back into freed state.
PhysicsWorld::~PhysicsWorld() {
    runtime_.RemoveSystem(*this);
    WorldState& s = *state_;
    for (auto& j : s.joints) {
        if (j->inWorld) s.world.removeConstraint(j->constraint.get());
        j->joint->SetSlot(nullptr);
    }
    for (auto& c : s.colliders) {
        if (c->ghostInWorld) s.world.removeCollisionObject(c->ghost.get());
        if (c->staticBody && c->staticBody->inWorld) s.world.removeRigidBody(c->staticBody->body.get());
        c->collider->SetSlot(nullptr);
    }
    for (auto& b : s.bodies) {
        // A parked body is not held by Bullet even though inWorld is set, so it must not be
        // removed there.
        if (b->inWorld && !b->parked) s.world.removeRigidBody(b->body.get());
        b->rigidbody->SetSlot(nullptr);
    }
    // Joints go first because a Bullet constraint keeps references to its bodies.
    s.joints.clear();
    s.colliders.clear();
    s.bodies.clear();
    if (CurrentWorld() == this) CurrentWorld() = previous_;
}

PhysicsWorld* PhysicsWorld::Current() { return CurrentWorld(); }

// Bodies are registered in a pass of their own, so every enabled Rigidbody has its slot before the
// first collider or joint is queued. Disabled components are passed over.
void PhysicsWorld::AdoptExisting() {
    std::vector<GameObject*> objects;
    for (const auto& o : runtime_.Objects()) objects.push_back(o.get());
    for (GameObject* o : objects) {
        for (Rigidbody* r : o->GetComponents<Rigidbody>()) {
            if (r->IsActiveAndEnabled()) Register(*r);
        }
    }
    for (GameObject* o : objects) {
        for (Collider* c : o->GetComponents<Collider>()) {
            if (c->IsActiveAndEnabled()) Register(*c);
        }
        for (Joint* j : o->GetComponents<Joint>()) {
            if (j->IsActiveAndEnabled()) Register(*j);
        }
    }
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    settings_.gravity = gravity;
    state_->world.setGravity(detail::ToBt(gravity));
    // Bullet's world call hands the new value to active bodies only. This loop reaches the
    // sleeping ones as well and wakes them, or they would go on resting under the old gravity.
    // Bodies that do not use gravity are left alone.
    for (auto& b : state_->bodies) {
        if (b->inWorld && !b->kinematic && b->rigidbody->UseGravity()) {
            b->body->setGravity(detail::ToBt(gravity));
            b->body->activate(true);
        }
    }
}

void PhysicsWorld::SetSubsteps(int substeps) {
    if (substeps < 1 || substeps > 16) throw ArgumentOutOfRangeError("substeps", "substeps are from 1 to 16");
    // FixedStep reads this on its next call: with dt = 0.02 and 4 substeps, Bullet steps by 0.005.
    // A rejected count leaves the old one in force.
    settings_.substeps = substeps;
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collides) {
    matrix_.SetCollides(layerA, layerB, collides);
    // Only a flag is raised, so many layer edits between two steps leave a single refresh pending.
    state_->filtersDirty = true;
}

void PhysicsWorld::LoadLayerMatrix(const std::string& path) {
    matrix_.LoadFromFile(path);
    state_->filtersDirty = true;
}

// Static bodies belong to their collider's slot and not to `bodies`, so both lists have to be
// counted.
int PhysicsWorld::BodyCount() const {
    int n = 0;
    for (const auto& b : state_->bodies) n += b->inWorld ? 1 : 0;
    for (const BodySlot* b : state_->staticBodies) n += b->inWorld ? 1 : 0;
    return n;
}

int PhysicsWorld::TriggerCount() const {
    int n = 0;
    for (const auto& c : state_->colliders) n += c->ghostInWorld ? 1 : 0;
    return n;
}

// --- Registration ----------------------------------------------------------------------------

namespace {

// Takes the joint back to its unbuilt state; one that was never built passes through, as its
// pointers are null. It edits the `joints` list of both bodies, so a caller looping over such a
// list needs a copy.
void RemoveConstraint(WorldState& s, JointSlot* j) {
    if (j->inWorld) {
        s.world.removeConstraint(j->constraint.get());
        j->inWorld = false;
    }
    if (j->bodyA) EraseValue(j->bodyA->joints, j);
    // A joint with the same body on both sides is listed once, and a null side has no list.
    if (j->bodyB && j->bodyB != j->bodyA) EraseValue(j->bodyB->joints, j);
    j->constraint.reset();
    j->bodyA = j->bodyB = nullptr;
    j->builtWith = nullptr;
    s.carriersDirty = true;
}

// Files the joint under the body it connects to now (or takes it off the list: null).
void ListJoint(WorldState& s, JointSlot* j, const Rigidbody* connected) {
    // MarkChanged calls this after every joint edit, so an unchanged connection must not be filed
    // twice.
    if (j->listedUnder == connected) return;
    if (j->listedUnder) {
        // The entry has to exist, since listedUnder is set only together with the push into the
        // map.
        auto it = s.jointsByConnected.find(j->listedUnder);
        EraseValue(it->second, j);
        if (it->second.empty()) s.jointsByConnected.erase(it);
    }
    j->listedUnder = connected;
    if (connected) s.jointsByConnected[connected].push_back(j);
}

// Undoes all that a collider contributes to the simulation but keeps its slot.
void Detach(WorldState& s, ColliderSlot* c) {
    detail::RemoveGhost(s, c);
    c->ghost.reset();
    if (c->staticBody) {
        // The static body leaves the Bullet world and both raw-pointer lists before the reset
        // frees it.
        if (c->staticBody->inWorld) s.world.removeRigidBody(c->staticBody->body.get());
        EraseValue(s.staticBodies, c->staticBody.get());
        EraseValue(s.dirtyBodies, c->staticBody.get());
        c->staticBody.reset();
    }
    if (BodySlot* b = c->body) {
        auto solid = std::find(b->solids.begin(), b->solids.end(), c->collider);
        // Losing a solid collider changes the body's shape, so the body is suspended and queued
        // for a rebuild. Losing a trigger only shortens a list.
        if (solid != b->solids.end()) {
            b->solids.erase(solid);
            Suspend(s, b);
            QueueBody(s, b);
        }
        EraseValue(b->triggers, c->collider);
        c->body = nullptr;
    }
}

}  // namespace

// Creates the slot and queues it; the Bullet objects are made at the start of the next step. The
// queue may hold the raw pointer because moving the unique_ptr does not move the slot. A second
// call for the same collider does nothing.
void PhysicsWorld::Register(Collider& collider) {
    if (collider.Slot()) return;
    WorldState& s = *state_;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &collider;
    slot->index = s.colliders.size();
    collider.SetSlot(slot.get());
    QueueCollider(s, slot.get());
    s.colliders.push_back(std::move(slot));
}

void PhysicsWorld::Unregister(Collider& collider) {
    ColliderSlot* c = collider.Slot();
    if (!c) return;
    WorldState& s = *state_;
    // Bodies, queue and component must all let go of the slot before SwapRemove frees it.
    Detach(s, c);
    if (c->queued) EraseValue(s.dirtyColliders, c);
    collider.SetSlot(nullptr);
    SwapRemove(s.colliders, c);
}

void PhysicsWorld::MarkChanged(Collider& collider) {
    if (ColliderSlot* c = collider.Slot()) {
        // Tells a changed shape from a collider that is queued only because its body may have
        // changed, as Register(Rigidbody&) does.
        c->shapeDirty = true;
        QueueCollider(*state_, c);
    }
}

void PhysicsWorld::Register(Rigidbody& body) {
    if (body.Slot()) return;
    WorldState& s = *state_;
    auto slot = std::make_unique<BodySlot>();
    slot->rigidbody = &body;
    slot->object = &body.gameObject();
    slot->index = s.bodies.size();
    body.SetSlot(slot.get());
    QueueBody(s, slot.get());
    s.bodies.push_back(std::move(slot));
    s.orderDirty = s.carriersDirty = true;
    // Colliders below it may have belonged to a body further up, or been static.
    for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>(true)) {
        if (ColliderSlot* cs = c->Slot()) QueueCollider(s, cs);
    }
    // The joints it can complete: those on its object and those connected to it, in the
    // world's joint order.
    std::vector<JointSlot*> joints;
    for (Joint* j : body.gameObject().GetComponents<Joint>()) {
        if (j->Slot()) joints.push_back(j->Slot());
    }
    // Joints are filed by the Rigidbody's address, so one registered before its connected body
    // waits in this map and is found here.
    if (auto it = s.jointsByConnected.find(&body); it != s.jointsByConnected.end())
        joints.insert(joints.end(), it->second.begin(), it->second.end());
    std::sort(joints.begin(), joints.end(), [](const JointSlot* x, const JointSlot* y) { return x->index < y->index; });
    for (JointSlot* j : joints) QueueJoint(s, j);
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    BodySlot* b = body.Slot();
    if (!b) return;
    WorldState& s = *state_;
    // A copy, because RemoveConstraint erases from b->joints during the loop.
    std::vector<JointSlot*> joints = b->joints;
    for (JointSlot* j : joints) {
        RemoveConstraint(s, j);
        QueueJoint(s, j);
    }
    // The colliders drop their pointer to the slot that is about to be freed, and are queued to
    // find another body or become static.
    for (Collider* c : b->solids) {
        c->Slot()->body = nullptr;
        QueueCollider(s, c->Slot());
    }
    for (Collider* c : b->triggers) {
        c->Slot()->body = nullptr;
        QueueCollider(s, c->Slot());
    }
    b->solids.clear();
    b->triggers.clear();
    Suspend(s, b);
    if (b->queued) EraseValue(s.dirtyBodies, b);
    // Carriers and the write order are rebuilt before the next step reads them; a wave of
    // figures removed at once costs no search per body.
    s.writeOrder.clear();
    s.simulatedOrder.clear();
    s.orderDirty = s.carriersDirty = true;
    body.SetSlot(nullptr);
    SwapRemove(s.bodies, b);
}

void PhysicsWorld::MarkChanged(Rigidbody& body) {
    if (BodySlot* b = body.Slot()) QueueBody(*state_, b);
}

// The body itself is not queued: what goes stale is the write order, the carriers and which body
// the colliders below belong to.
void PhysicsWorld::MarkParentChanged(Rigidbody& body) {
    WorldState& s = *state_;
    s.orderDirty = s.carriersDirty = true;
    for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>(true)) {
        if (ColliderSlot* cs = c->Slot()) QueueCollider(s, cs);
    }
}

void PhysicsWorld::Register(Joint& joint) {
    if (joint.Slot()) return;
    WorldState& s = *state_;
    auto slot = std::make_unique<JointSlot>();
    slot->joint = &joint;
    slot->index = s.joints.size();
    joint.SetSlot(slot.get());
    QueueJoint(s, slot.get());
    // Filed at once, although the constraint is built later, so that a connected body registered
    // in between can find the joint.
    ListJoint(s, slot.get(), joint.ConnectedBody());
    s.joints.push_back(std::move(slot));
}

void PhysicsWorld::Unregister(Joint& joint) {
    JointSlot* j = joint.Slot();
    if (!j) return;
    WorldState& s = *state_;
    RemoveConstraint(s, j);
    if (j->queued) EraseValue(s.dirtyJoints, j);
    // Null takes the joint out of the map, the last place besides its component that points at the
    // slot.
    ListJoint(s, j, nullptr);
    joint.SetSlot(nullptr);
    SwapRemove(s.joints, j);
}

void PhysicsWorld::MarkChanged(Joint& joint) {
    if (JointSlot* j = joint.Slot()) {
        QueueJoint(*state_, j);
        // The edit may have swapped the connected body, so the joint is filed again under the
        // present one.
        ListJoint(*state_, j, joint.ConnectedBody());
    }
}

}  // namespace engine
