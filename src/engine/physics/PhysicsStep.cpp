// PhysicsWorld, stepping: kinematic and teleported poses in, the Bullet step with our drag per
// substep, dynamic poses out, trigger objects posed for the overlap tests.
#include <cmath>

#include "engine/core/Prefetch.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using detail::BodySlot;
using detail::ColliderSlot;
using detail::FromBt;
using detail::ToBt;
using detail::WorldState;

namespace {

// A moving kinematic body drags the bodies jointed to it: Bullet wakes bodies through contacts
// only, so one asleep on a joint would stay behind as its anchor moves away.
void WakeJointPartners(const BodySlot& b) {
    for (const detail::JointSlot* j : b.joints) {
        const BodySlot* other = j->bodyA == &b ? j->bodyB : j->bodyA;
        if (j->inWorld && other && other->inWorld && !other->kinematic && !other->body->isActive())
            other->body->activate(true);
    }
}

// Drag per substep, v ← v / (1 + k·dt), relative to the carrier's motion at the body's centre;
// then the angular speed limit.
void PreTick(btDynamicsWorld* world, btScalar dt) {
    auto* s = static_cast<WorldState*>(world->getWorldUserInfo());
    for (BodySlot* b : s->simulatedOrder) {
        if (!b->inWorld || b->kinematic || !b->body->isActive()) continue;
        const Rigidbody& rb = *b->rigidbody;
        btRigidBody& body = *b->body;
        btVector3 v = body.getLinearVelocity();
        btVector3 w = body.getAngularVelocity();
        btVector3 carrierV(0, 0, 0);
        btVector3 carrierW(0, 0, 0);
        if (b->carrier && b->carrier->inWorld) {
            const btRigidBody& c = *b->carrier->body;
            carrierV = c.getVelocityInLocalPoint(body.getCenterOfMassPosition() - c.getCenterOfMassPosition());
            carrierW = c.getAngularVelocity();
        }
        bool changed = false;
        if (rb.Drag() > 0.0f) {
            v = carrierV + (v - carrierV) / (1.0f + rb.Drag() * dt);
            changed = true;
        }
        if (rb.AngularDrag() > 0.0f) {
            w = carrierW + (w - carrierW) / (1.0f + rb.AngularDrag() * dt);
            changed = true;
        }
        const float maxW = rb.MaxAngularVelocity();
        if (std::isfinite(maxW)) {
            const float len = w.length();
            if (len > maxW) {
                w *= maxW / len;
                changed = true;
            }
        }
        if (changed) {
            body.setLinearVelocity(v);
            body.setAngularVelocity(w);
        }
    }
}

btTransform TargetPose(const BodySlot& b) {
    btTransform pose = detail::WorldPose(b.object->transform);
    if (!b.offsetIsIdentity) pose *= b.offset;
    if (b.hasMovePosition || b.hasMoveRotation) {
        // Move* name the object's pose; the body's frame sits at `offset` from it.
        btTransform objectPose = pose * b.offset.inverse();
        if (b.hasMovePosition) objectPose.setOrigin(b.movePosition);
        if (b.hasMoveRotation) objectPose.setRotation(b.moveRotation);
        pose = objectPose * b.offset;
    }
    return pose;
}

}  // namespace

void PhysicsWorld::FixedStep(float dt) {
    WorldState& s = *state_;
    ApplyChanges();
    SyncFromTransforms();
    // Parked kinematic bodies take their pose and velocity as Bullet's step gives the others.
    for (BodySlot* b : s.simulatedOrder) {
        if (b->parked && b->body->getActivationState() != ISLAND_SLEEPING) b->body->saveKinematicState(dt);
    }
    const int substeps = settings_.substeps;
    s.world.setInternalTickCallback(&PreTick, &s, true);
    s.world.setInternalTickCallback(&detail::RecordPushedPairs, &s, false);
    s.pushedContacts.clear();
    // One spare substep: with a step Bullet's float clock does not divide exactly, a substep
    // carried over from the last call is taken now instead of being dropped.
    s.world.stepSimulation(dt, substeps + 1, dt / static_cast<float>(substeps));
    WriteBack();
    PoseTriggers();
    ReportContacts();
}

void PhysicsWorld::SyncFromTransforms() {
    WorldState& s = *state_;
    const std::vector<BodySlot*>& order = s.simulatedOrder;
    for (size_t i = 0; i < order.size(); ++i) {
        // A crowd's bodies and their objects lie apart in memory: ask for the ones ahead.
        if (i + kPrefetchAhead < order.size()) PrefetchBytes(order[i + kPrefetchAhead], sizeof(BodySlot));
        if (i + 2 < order.size()) PrefetchBytes(&order[i + 2]->object->transform, 64);
        BodySlot* b = order[i];
        if (!b->inWorld) continue;
        if (!b->kinematic) b->stepStartVelocity = b->body->getLinearVelocity();
        const uint64_t version = b->object->transform.Version();
        if (!b->hasMove && version == b->syncedVersion) continue;
        if (!b->hasMove && b->kinematic) {
            // The common case: an animated body following its transform.
            b->motion.pose = TargetPose(*b);
            b->syncedVersion = version;
            WakeJointPartners(*b);
            continue;
        }
        const btTransform pose = TargetPose(*b);
        if (b->kinematic) {
            b->motion.pose = pose;
            WakeJointPartners(*b);
        } else {
            // Code moved a dynamic body: teleport it, keeping its velocity.
            b->body->setWorldTransform(pose);
            b->body->setInterpolationWorldTransform(pose);
            b->body->activate(true);
            s.world.updateSingleAabb(b->body.get());
        }
        if (b->hasMove) {
            // The transform follows at once, so game code reads the pose it asked for.
            const btTransform objectPose = pose * b->offset.inverse();
            b->object->transform.SetPositionAndRotation(FromBt(objectPose.getOrigin()), FromBt(objectPose.getRotation()));
            b->hasMove = b->hasMovePosition = b->hasMoveRotation = false;
        }
        b->syncedVersion = b->object->transform.Version();
    }
    // Static colliders that code moved become kinematic bodies following their transforms.
    for (size_t i = 0; i < s.staticBodies.size(); ++i) {
        BodySlot* b = s.staticBodies[i];
        if (!b->inWorld) continue;
        const uint64_t version = b->object->transform.Version();
        if (version == b->syncedVersion) continue;
        if (!b->movedByCode) {
            b->movedByCode = true;
            BuildBody(*b);
        }
        b->motion.pose = detail::WorldPose(b->object->transform) * b->offset;
        b->syncedVersion = version;
    }
}

void PhysicsWorld::WriteBack() {
    WorldState& s = *state_;
    for (BodySlot* b : s.simulatedOrder) {
        if (!b->inWorld || b->kinematic) continue;
        const bool active = b->body->isActive();
        // The step that puts a body to sleep still moved it.
        if (!active && !b->wasActive) continue;
        b->wasActive = active;
        const btTransform pose = b->body->getWorldTransform() * b->offset.inverse();
        b->object->transform.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b->syncedVersion = b->object->transform.Version();
    }
}

void PhysicsWorld::PoseTriggers() {
    WorldState& s = *state_;
    const std::vector<ColliderSlot*>& triggers = s.triggerSlots;
    for (size_t i = 0; i < triggers.size(); ++i) {
        // Slot, collider and object of the triggers ahead, each as the one before it came in.
        if (i + kPrefetchAhead < triggers.size()) PrefetchBytes(triggers[i + kPrefetchAhead], sizeof(ColliderSlot));
        if (i + 3 < triggers.size()) PrefetchBytes(triggers[i + 3]->collider, 64);
        if (i + 2 < triggers.size()) PrefetchBytes(&triggers[i + 2]->collider->gameObject(), 128);
        ColliderSlot* c = triggers[i];
        const Transform& t = c->collider->transform();
        const uint64_t version = t.Version();
        if (version == c->poseVersion) continue;
        c->poseVersion = version;
        const Vector3 scale = detail::WorldScale(t);
        c->ghost->setWorldTransform(detail::WorldPose(t) *
                                    btTransform(btQuaternion::getIdentity(), ToBt(c->collider->Center() * scale)));
        s.world.updateSingleAabb(c->ghost.get());
    }
}

}  // namespace engine
