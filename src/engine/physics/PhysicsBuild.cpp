// PhysicsWorld, building: turns changed colliders, bodies and joints into Bullet shapes, bodies,
// trigger objects and constraints, at the start of the step after the change.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using detail::BodySlot;
using detail::ColliderSlot;
using detail::FromBt;
using detail::JointSlot;
using detail::ToBt;
using detail::WorldState;

namespace {

// Takes queued changes through three stages in a fixed order, driven by ApplyChanges.
// BuildCollider makes a shape and gives it to a trigger object, to the body above it, or to a
// static body of its own. BuildBody turns a body's solid colliders into one Bullet body and adds
// it to the world. BuildJoint links two bodies once both are in the world. Colliders queue bodies
// and bodies queue joints, so a changed order would leave work for the next call.
// RefreshOrderAndCarriers runs last because it reads the finished bodies and joints.
Rigidbody* FindAttachedBody(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->Parent()) {
        Rigidbody* r = t->gameObject().GetComponent<Rigidbody>();
        // A Rigidbody without a slot is passed over and the search goes on upwards, so the
        // collider joins the next registered body or, with none, counts as static.
        if (r && r->Slot()) return r;
    }
    return nullptr;
}

// The collider's frame (its centre) in world space.
btTransform ColliderPose(const Collider& c) {
    const Vector3 scale = detail::WorldScale(c.transform());
    btTransform pose = detail::WorldPose(c.transform());
    // The centre is scaled before the pose turns and moves it: centre (0, 1, 0) at scale 2 lies 2
    // units along the object's own y axis.
    return pose * btTransform(btQuaternion::getIdentity(), ToBt(c.Center() * scale));
}

// Builds the shape with the world scale baked in, so a new scale needs a new shape. Returns null
// for a mesh without indices, which the caller has to handle. A mesh also fills the slot's vertex
// and index arrays, which must live as long as the shape.
detail::PoolPtr<btCollisionShape> MakeShape(detail::BulletPools& pools, const Collider& collider, ColliderSlot& slot) {
    using detail::MakePooled;
    const Vector3 scale = detail::WorldScale(collider.transform());
    detail::PoolPtr<btCollisionShape> shape;
    switch (collider.Shape()) {
        case ColliderShape::BOX: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            // Bullet takes half extents: size (2, 1, 4) at scale 1 gives (1, 0.5, 2).
            shape = MakePooled<btBoxShape>(pools, ToBt(box.Size() * scale * 0.5f));
            break;
        }
        case ColliderShape::SPHERE: {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            shape = MakePooled<btSphereShape>(pools, sphere.Radius() * std::max({scale.x, scale.y, scale.z}));
            break;
        }
        case ColliderShape::CAPSULE: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            const int axis = static_cast<int>(capsule.Direction());
            float across = 0.0f;
            // The radius follows the larger scale of the two axes across the capsule; the height
            // follows the scale along it.
            for (int i = 0; i < 3; ++i) {
                if (i != axis) across = std::max(across, scale[i]);
            }
            const float radius = capsule.Radius() * across;
            // Bullet's capsule height is only the cylinder between the cap centres: height 2 and
            // radius 0.5 at scale 1 leave 1. A capsule shorter than its two caps is clamped to 0
            // and becomes a sphere.
            const float cylinder = std::max(0.0f, capsule.Height() * scale[axis] - 2.0f * radius);
            if (axis == 0) shape = MakePooled<btCapsuleShapeX>(pools, radius, cylinder);
            else if (axis == 1) shape = MakePooled<btCapsuleShape>(pools, radius, cylinder);
            else shape = MakePooled<btCapsuleShapeZ>(pools, radius, cylinder);
            break;
        }
        case ColliderShape::MESH: {
            const auto& mesh = static_cast<const MeshCollider&>(collider);
            if (mesh.Indices().empty()) return nullptr;
            slot.meshVertices.clear();
            for (const Vector3& v : mesh.Vertices()) slot.meshVertices.push_back(ToBt(v * scale));
            slot.meshIndices.assign(mesh.Indices().begin(), mesh.Indices().end());
            // Bullet keeps pointers into these vectors and copies nothing, so they must not change
            // while a shape uses them. Refilling them above works because BuildCollider frees the
            // old shape first. The stride is the whole btVector3, which holds a fourth, unused
            // component.
            slot.mesh = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(slot.meshIndices.size() / 3), slot.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(slot.meshVertices.size()), &slot.meshVertices[0][0], static_cast<int>(sizeof(btVector3)));
            shape = MakePooled<btBvhTriangleMeshShape>(pools, slot.mesh.get(), true);
            break;
        }
    }
    shape->setUserPointer(const_cast<Collider*>(&collider));
    return shape;
}

}  // namespace

namespace {

// Re-expresses the joint's frame on `body` (one of its two) after the body's frame moved by
// `change` (new frame from old). Bullet's first body is the connected one (JointSlot::bodyB).
template <class C>
void MoveFrames(C& c, bool first, const btTransform& change) {
    btTransform a = c.getFrameOffsetA();
    btTransform b = c.getFrameOffsetB();
    (first ? a : b) = change * (first ? a : b);
    // setFrames replaces both frames, so the other body's frame is passed back unchanged.
    c.setFrames(a, b);
}

}  // namespace

// Does nothing until the joint has a constraint. It also works on one that is out of the world, so
// a joint that is off keeps its frames in step with its bodies. The casts are unchecked and rely
// on BuildJoint having made the constraint from the same Type().
void detail::MoveJointFrame(JointSlot& j, const BodySlot* body, const btTransform& change) {
    if (!j.constraint) return;
    const bool first = body == j.bodyB;
    switch (j.joint->Type()) {
        case JointType::CONE_TWIST: MoveFrames(static_cast<btConeTwistConstraint&>(*j.constraint), first, change); break;
        case JointType::HINGE: MoveFrames(static_cast<btHingeConstraint&>(*j.constraint), first, change); break;
        case JointType::FIXED: MoveFrames(static_cast<btFixedConstraint&>(*j.constraint), first, change); break;
    }
}

// The bits carry over unchanged: a mask with all 32 layers set becomes -1.
int PhysicsWorld::LayerFilter(int layer) const { return static_cast<int>(matrix_.Mask(layer)); }

void PhysicsWorld::ApplyChanges() {
    WorldState& s = *state_;
    // Bullet takes an object's group and mask when it is added, so new filters mean that every
    // collider and body has to be added again.
    if (s.filtersDirty) {
        s.filtersDirty = false;
        for (auto& c : s.colliders) detail::QueueCollider(s, c.get());
        for (auto& b : s.bodies) detail::QueueBody(s, b.get());
    }
    // Colliders first (they tell bodies what they are made of), then bodies, then joints.
    while (!s.dirtyColliders.empty()) {
        std::vector<ColliderSlot*> batch;
        // Swapping first means that colliders queued during the batch go into a fresh list, not
        // into the vector being walked; the loop then picks them up.
        batch.swap(s.dirtyColliders);
        for (ColliderSlot* c : batch) {
            c->queued = false;
            BuildCollider(*c);
        }
    }
    if (!s.dirtyBodies.empty()) {
        std::vector<BodySlot*> batch;
        batch.swap(s.dirtyBodies);
        for (BodySlot* b : batch) {
            b->queued = false;
            BuildBody(*b);
        }
    }
    if (!s.dirtyJoints.empty()) {
        std::vector<JointSlot*> batch;
        batch.swap(s.dirtyJoints);
        for (JointSlot* j : batch) {
            // Cleared before the build so that BuildJoint can queue the same joint again. That
            // entry lands in the new list and waits for the next call.
            j->queued = false;
            BuildJoint(*j);
        }
        // Joints waiting for a body that is not simulated yet stay queued (BuildJoint re-queues).
    }
    RefreshOrderAndCarriers();
}

// Undoes the collider's last placement, renews the shape if needed, then places it again as a
// trigger, as part of the body above it, or as a static body. Starting from nothing each time lets
// the same path handle a new parent, a changed trigger flag and a changed shape.
void PhysicsWorld::BuildCollider(ColliderSlot& c) {
    WorldState& s = *state_;
    Collider& collider = *c.collider;
    Rigidbody* owner = FindAttachedBody(collider);
    BodySlot* ownerSlot = owner ? owner->Slot() : nullptr;
    // Take it out of wherever it was, so that nothing points at the old shape when it is freed.
    detail::RemoveGhost(s, &c);
    if (c.staticBody) {
        if (c.staticBody->inWorld) s.world.removeRigidBody(c.staticBody->body.get());
        c.staticBody->inWorld = false;
        // The static body may outlive the shape freed below, so it is moved to the shared empty
        // shape.
        c.staticBody->body->setCollisionShape(&s.emptyShape);
    }
    if (BodySlot* b = c.body) {
        auto solid = std::find(b->solids.begin(), b->solids.end(), &collider);
        if (solid != b->solids.end()) {
            b->solids.erase(solid);
            // The body's shape was made with this collider, so BuildBody has to make it again from
            // the solids that remain.
            detail::Suspend(s, b);
            detail::QueueBody(s, b);
        }
        // Triggers are no part of the body's shape, so leaving this list needs no rebuild.
        auto trig = std::find(b->triggers.begin(), b->triggers.end(), &collider);
        if (trig != b->triggers.end()) b->triggers.erase(trig);
        c.body = nullptr;
    }
    if (c.ghost && !collider.IsTrigger()) c.ghost.reset();
    // A static body is kept only for a solid collider with no body above it. staticBodies holds
    // plain pointers, so the entry goes before the slot is freed.
    if (c.staticBody && (collider.IsTrigger() || ownerSlot)) {
        auto it = std::find(s.staticBodies.begin(), s.staticBodies.end(), c.staticBody.get());
        if (it != s.staticBodies.end()) s.staticBodies.erase(it);
        c.staticBody.reset();
    }
    if (c.shapeDirty || !c.shape) {
        if (c.ghost) c.ghost->setCollisionShape(nullptr);
        c.shape.reset();
        c.shape = MakeShape(s.pools, collider, c);
        c.shapeDirty = false;
    }
    c.dirty = false;
    // The collider then belongs to no body and stays out of the world until a later build gives it
    // a shape.
    if (!c.shape) return;  // an empty mesh

    const int layer = collider.gameObject().Layer();
    if (collider.IsTrigger()) {
        if (!c.ghost) {
            c.ghost = detail::MakePooled<btCollisionObject>(s.pools);
            // Without contact response, overlaps are still found but push nothing.
            c.ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
            c.ghost->setUserIndex(detail::KIND_TRIGGER);
            c.ghost->setUserPointer(&c);
        }
        c.ghost->setCollisionShape(c.shape.get());
        c.ghost->setWorldTransform(ColliderPose(collider));
        c.poseVersion = collider.transform().Version();
        // The group is the layer's single bit: layer 9 gives 1 << 9 = 512. By default Bullet pairs
        // two objects only if each one's mask holds the other's group.
        s.world.addCollisionObject(c.ghost.get(), 1 << layer, LayerFilter(layer));
        c.ghostInWorld = true;
        s.triggerSlots.push_back(&c);
        if (ownerSlot) {
            c.body = ownerSlot;
            ownerSlot->triggers.push_back(&collider);
        }
        return;
    }
    if (ownerSlot) {
        c.body = ownerSlot;
        ownerSlot->solids.push_back(&collider);
        detail::Suspend(s, ownerSlot);
        // The body is built after all queued colliders, so several new colliders on it cost one
        // rebuild.
        detail::QueueBody(s, ownerSlot);
        return;
    }
    if (!c.staticBody) {
        c.staticBody = std::make_unique<BodySlot>();
        c.staticBody->single = &collider;
        c.staticBody->object = &collider.gameObject();
        s.staticBodies.push_back(c.staticBody.get());
    }
    c.staticBody->solids = {&collider};
    // Built at once, since this body depends on no other collider.
    BuildBody(*c.staticBody);
}

// Takes the body out of the world, sets shape, mass, flags, pose and velocity, then adds it again
// with its filter. The rigidbody is null for the static body of a lone collider, hence the checks
// on rb. A slot's Bullet body is made on the first build and reused afterwards.
void PhysicsWorld::BuildBody(BodySlot& b) {
    WorldState& s = *state_;
    b.dirty = false;
    Rigidbody* rb = b.rigidbody;
    btVector3 keepLinear(0, 0, 0);
    btVector3 keepAngular(0, 0, 0);
    // b.kinematic still holds the kind from the previous build here; step 2 overwrites it.
    const bool wasDynamic = b.body && !b.kinematic && rb;
    if (b.body) {
        keepLinear = b.body->getLinearVelocity();
        keepAngular = b.body->getAngularVelocity();
    }
    if (b.inWorld) {
        // A parked body counts as in the world but was not added to Bullet's, so there is nothing
        // to remove.
        if (!b.parked) s.world.removeRigidBody(b.body.get());
        b.inWorld = b.parked = false;
    }
    // A disabled body stays out of the world, and its pending velocities wait for the build that
    // follows enabling.
    if (rb && !rb->IsActiveAndEnabled()) return;

    // 1. Shape: one collider is used as it is (the body's frame is the collider's); several
    //    form a compound in the object's frame.
    const btTransform objectPose = detail::WorldPose(b.object->transform);
    const btTransform oldOffset = b.offset;
    std::vector<Collider*> solids;
    for (Collider* c : b.solids) {
        if (rb && !rb->IsKinematic() && c->Shape() == ColliderShape::MESH) {
            Log::Warning("a MeshCollider on '" + c->gameObject().Name() + "' cannot be part of a dynamic body; ignored");
            continue;
        }
        if (c->Slot() && c->Slot()->shape) solids.push_back(c);
    }
    btCollisionShape* shape = &s.emptyShape;
    // The Bullet body may still point at the old compound, but it is out of the world and gets its
    // new shape below before it returns.
    b.compound.reset();
    if (solids.size() == 1) {
        shape = solids[0]->Slot()->shape.get();
        // The offset leads from the object's frame to the body's. A lone box with centre (0, 1, 0)
        // at scale 1 puts the body's origin, which Bullet treats as the centre of mass, 1 unit up.
        b.offset = objectPose.inverse() * ColliderPose(*solids[0]);
    } else if (solids.size() > 1) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
        for (Collider* c : solids) b.compound->addChildShape(objectPose.inverse() * ColliderPose(*c), c->Slot()->shape.get());
        shape = b.compound.get();
        b.offset = btTransform::getIdentity();
    } else {
        b.offset = btTransform::getIdentity();
    }
    b.offsetIsIdentity = b.offset == btTransform::getIdentity();
    // The compound's child order is the solids' order: contact points name children by index.
    b.solids = solids.size() == b.solids.size() ? b.solids : solids;

    // 2. Kind, mass and flags.
    b.kinematic = rb ? rb->IsKinematic() : b.movedByCode;
    const bool dynamic = rb && !b.kinematic;
    const float mass = dynamic ? rb->Mass() : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        if (shape != &s.emptyShape) shape->calculateLocalInertia(mass, inertia);
        if (inertia.isZero()) inertia = btVector3(1, 1, 1) * (0.1f * mass);
    }
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        b.body = detail::MakePooled<btRigidBody>(s.pools, info);
        b.body->setUserIndex(detail::KIND_BODY);
        b.body->setUserPointer(&b);
    }
    btRigidBody& body = *b.body;
    body.setCollisionShape(shape);
    body.setMassProps(mass, inertia);
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (!dynamic) flags |= b.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setMotionState(b.kinematic ? &b.motion : nullptr);
    body.setDamping(0, 0);  // drag is ours (PreTick): Bullet's damping clamps to [0, 1]
    if (!solids.empty()) {
        // A body carries one friction and one restitution, so the first solid's values count for
        // the whole compound.
        body.setFriction(solids[0]->Friction());
        body.setRestitution(solids[0]->Restitution());
    }

    // 3. Pose and velocity: the transform's pose; velocity kept unless the kind changed.
    const btTransform pose = objectPose * b.offset;
    body.setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from its change since this pose, so leaving the
    // old one would make a rebuild look like motion.
    body.setInterpolationWorldTransform(pose);
    b.motion.pose = pose;
    if (dynamic) {
        const RigidbodyConstraints k = rb->Constraints();
        using C = RigidbodyConstraints;
        body.setLinearFactor(btVector3(HasFlag(k, C::FREEZE_POSITION_X) ? 0 : 1, HasFlag(k, C::FREEZE_POSITION_Y) ? 0 : 1,
                                       HasFlag(k, C::FREEZE_POSITION_Z) ? 0 : 1));
        body.setAngularFactor(btVector3(HasFlag(k, C::FREEZE_ROTATION_X) ? 0 : 1, HasFlag(k, C::FREEZE_ROTATION_Y) ? 0 : 1,
                                        HasFlag(k, C::FREEZE_ROTATION_Z) ? 0 : 1));
        const bool zero = b.zeroVelocity || !wasDynamic;
        body.setLinearVelocity(zero ? btVector3(0, 0, 0) : keepLinear);
        body.setAngularVelocity(zero ? btVector3(0, 0, 0) : keepAngular);
        // Pending velocities replace the kept or zeroed ones, with frozen axes removed: (3, 4, 0)
        // with y frozen becomes (3, 0, 0).
        if (b.hasPendingVelocity) body.setLinearVelocity(b.pendingVelocity * body.getLinearFactor());
        if (b.hasPendingAngular) body.setAngularVelocity(b.pendingAngular * body.getAngularFactor());
        body.setSleepingThresholds(rb->LinearSleepThreshold(), rb->AngularSleepThreshold());
        // Forced because the ordinary setter does not replace DISABLE_DEACTIVATION, which a body
        // that was kinematic still has.
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    } else {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
    b.zeroVelocity = false;
    b.hasPendingVelocity = b.hasPendingAngular = false;

    // 4. Into the world with its layer's filter (the first collider's object's layer).
    const int layer = solids.empty() ? b.object->Layer() : solids[0]->gameObject().Layer();
    // Has to be set before adding: addRigidBody gives a dynamic body the world's gravity unless
    // this flag is present.
    body.setFlags(dynamic && rb->UseGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
    // A kinematic body with nothing solid has nothing to touch: it stays out of Bullet's world
    // (FixedStep keeps its pose and velocity; joints and carried bodies read them as before).
    b.parked = rb && b.kinematic && solids.empty();
    if (b.parked) {
        // Out of the world, Bullet no longer keeps its island bookkeeping: a body that was
        // dynamic would keep its old island, and its joints would be solved with that island or
        // not at all. Bullet gives a kinematic body in the world no island; neither does this.
        body.setIslandTag(-1);
        body.setCompanionId(-1);
    } else {
        s.world.addRigidBody(&body, 1 << layer, LayerFilter(layer));
    }
    if (dynamic) body.setGravity(rb->UseGravity() ? ToBt(settings_.gravity) : btVector3(0, 0, 0));
    if (!b.parked) s.world.updateSingleAabb(&body);
    // Also true for a parked body, so joints and carriers treat it as simulated.
    b.inWorld = true;
    b.syncedVersion = b.object->transform.Version();
    if (rb) s.orderDirty = s.carriersDirty = true;
    // Joints hold their frames in the body's frame: when that moved (its colliders changed),
    // the frames are carried over so the joints keep the poses they were built in.
    if (!(oldOffset == b.offset)) {
        // The old frame seen from the new one. If the offset goes from zero to (0, 1, 0), the
        // change is a shift of (0, -1, 0), and a pivot at the object's origin stays there.
        const btTransform change = b.offset.inverse() * oldOffset;
        for (JointSlot* j : b.joints) MoveJointFrame(*j, &b, change);
    }
    for (JointSlot* j : b.joints) detail::QueueJoint(s, j);
}

namespace {

// A frame at `worldPoint` whose x axis (z for a hinge) is `worldAxis`, in the body's frame.
btTransform JointFrame(const btRigidBody& body, const btVector3& worldPoint, const btVector3& worldAxis, bool hinge) {
    btVector3 a = worldAxis.normalized();
    // The helper must not be nearly parallel to the axis, or the cross product would vanish. Axis
    // (1, 0, 0) picks y, which gives c = (0, 0, 1) and b = (0, 1, 0).
    btVector3 b = btFabs(a.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
    btVector3 c = a.cross(b).normalized();
    b = c.cross(a);
    // btMatrix3x3 takes its values row by row, so each axis fills a column; a hinge has its axis
    // in the third, as Bullet's hinge turns about z.
    btMatrix3x3 basis = hinge ? btMatrix3x3(b.x(), c.x(), a.x(), b.y(), c.y(), a.y(), b.z(), c.z(), a.z())
                              : btMatrix3x3(a.x(), b.x(), c.x(), a.y(), b.y(), c.y(), a.z(), b.z(), c.z());
    return body.getWorldTransform().inverse() * btTransform(basis, worldPoint);
}

}  // namespace

// Takes the constraint out of the world, then returns if the joint is off, queues it again if a
// body is not ready, or adds it back. New frames are computed only when the joined bodies differ
// from the last build, so the poses at that moment become the joint's rest pose.
void PhysicsWorld::BuildJoint(JointSlot& j) {
    WorldState& s = *state_;
    j.dirty = false;
    Joint& joint = *j.joint;
    Rigidbody* own = joint.gameObject().GetComponent<Rigidbody>();
    Rigidbody* other = joint.ConnectedBody();
    BodySlot* a = own ? own->Slot() : nullptr;
    BodySlot* b = other ? other->Slot() : nullptr;
    if (j.inWorld) {
        s.world.removeConstraint(j.constraint.get());
        j.inWorld = false;
        s.carriersDirty = true;
    }
    if (!other || !a || !b || a == b) return;  // off: frames kept for switching on again
    if (!a->inWorld || !b->inWorld) {
        detail::QueueJoint(s, &j);  // bodies not simulated yet
        return;
    }
    // The Rigidbody is compared as well as the slots, because a freed slot's address can be used
    // again for another body.
    if (!j.constraint || j.bodyA != a || j.bodyB != b || j.builtWith != other) {
        // Leaves the old bodies' lists first; otherwise a body would list the joint twice or move
        // the frames of a joint it no longer has.
        if (j.bodyA) {
            auto& la = j.bodyA->joints;
            la.erase(std::remove(la.begin(), la.end(), &j), la.end());
        }
        if (j.bodyB) {
            auto& lb = j.bodyB->joints;
            lb.erase(std::remove(lb.begin(), lb.end(), &j), lb.end());
        }
        const btVector3 pivot = ToBt(joint.transform().TransformPoint(joint.Anchor()));
        const btVector3 axis = ToBt(joint.transform().TransformDirection(joint.Axis()));
        const bool hinge = joint.Type() == JointType::HINGE;
        // Both frames come from the same world pivot and axis, so the joint starts with no error
        // to correct.
        const btTransform fa = JointFrame(*a->body, pivot, axis, hinge);
        const btTransform fb = JointFrame(*b->body, pivot, axis, hinge);
        // The connected body (the parent bone of a ragdoll) is Bullet's first body: its frame
        // holds the cone the joint's own body swings in.
        switch (joint.Type()) {
            case JointType::CONE_TWIST: {
                auto c = detail::MakePooled<btConeTwistConstraint>(s.pools, *b->body, *a->body, fb, fa);
                const auto& cj = static_cast<const CharacterJoint&>(joint);
                c->setLimit(cj.Swing1Limit(), cj.Swing2Limit(), cj.TwistLimit());
                j.constraint = std::move(c);
                break;
            }
            case JointType::HINGE: {
                auto c = detail::MakePooled<btHingeConstraint>(s.pools, *b->body, *a->body, fb, fa);
                const auto& hj = static_cast<const HingeJoint&>(joint);
                if (hj.UseLimits()) c->setLimit(hj.MinLimit(), hj.MaxLimit());
                j.constraint = std::move(c);
                break;
            }
            case JointType::FIXED:
                j.constraint = detail::MakePooled<btFixedConstraint>(s.pools, *b->body, *a->body, fb, fa);
                break;
        }
        j.bodyA = a;
        j.bodyB = b;
        j.builtWith = other;
        a->joints.push_back(&j);
        b->joints.push_back(&j);
    }
    // The second argument turns off collisions between the two joined bodies.
    s.world.addConstraint(j.constraint.get(), true);
    j.inWorld = true;
    // A sleeping body would not react to the new joint until something else woke it.
    a->body->activate(true);
    b->body->activate(true);
    s.carriersDirty = true;
}

void PhysicsWorld::RefreshOrderAndCarriers() {
    WorldState& s = *state_;
    if (s.orderDirty) {
        s.orderDirty = false;
        s.writeOrder.clear();
        for (auto& b : s.bodies) {
            int depth = 0;
            for (const Transform* t = b->object->transform.Parent(); t; t = t->Parent()) ++depth;
            b->depth = depth;
            s.writeOrder.push_back(b.get());
        }
        // Parents come before their children; bodies of equal depth keep their order in s.bodies.
        std::stable_sort(s.writeOrder.begin(), s.writeOrder.end(),
                         [](const BodySlot* x, const BodySlot* y) { return x->depth < y->depth; });
        s.simulatedOrder.clear();
        for (BodySlot* b : s.writeOrder) {
            if (b->inWorld) s.simulatedOrder.push_back(b);
        }
    }
    if (!s.carriersDirty) return;
    s.carriersDirty = false;
    // Bodies joined by joints ride together: group them, then a carrier is the nearest body up
    // the hierarchy outside the group.
    std::vector<size_t> parent(s.bodies.size());
    std::iota(parent.begin(), parent.end(), size_t{0});
    // Follows parent links to the group's root and shortens the path on the way. Indices must
    // match places in s.bodies, which sets the size of the table.
    auto find = [&](size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    for (auto& j : s.joints) {
        // Joints between A and B and between B and C put all three bodies in one group. Joints out
        // of the world join nothing.
        if (j->inWorld && j->bodyA && j->bodyB) parent[find(j->bodyA->index)] = find(j->bodyB->index);
    }
    for (auto& b : s.bodies) b->group = static_cast<int>(find(b->index));
    for (auto& b : s.bodies) {
        b->carrier = nullptr;
        if (!b->inWorld || b->kinematic) continue;
        for (const Transform* t = b->object->transform.Parent(); t; t = t->Parent()) {
            Rigidbody* r = t->gameObject().GetComponent<Rigidbody>();
            BodySlot* slot = r ? r->Slot() : nullptr;
            // With Cart above Hip above Leg, and Hip jointed to Leg, Leg passes over Hip as its
            // own group and gets Cart. With no such body above, the carrier stays null.
            if (slot && slot->inWorld && slot->group != b->group) {
                b->carrier = slot;
                break;
            }
        }
    }
}

}  // namespace engine
