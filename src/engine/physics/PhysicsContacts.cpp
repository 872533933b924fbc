// PhysicsWorld, contact reports: exact trigger overlaps (one contactTest per trigger object),
// touching solid pairs from the step's manifolds, and the enter/stay/exit difference with the
// previous step, delivered to the components of both sides.
#include <algorithm>
#include <cmath>

#include "engine/core/Prefetch.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using detail::BodySlot;
using detail::ColliderSlot;
using detail::ContactRecord;
using detail::FromBt;
using detail::WorldState;

namespace {

ContactRecord MakeRecord(Collider* x, Collider* y) {
    uint64_t kx = detail::KeyOf(*x);
    uint64_t ky = detail::KeyOf(*y);
    if (ky < kx) {
        std::swap(kx, ky);
        std::swap(x, y);
    }
    return {kx, ky, Ref<Collider>(x), Ref<Collider>(y)};
}

// The body a collision object simulates for, or null (a static collider, a trigger of one).
Rigidbody* BodyOfObject(const btCollisionObject* o) {
    if (o->getUserIndex() == detail::KIND_BODY) return static_cast<const BodySlot*>(o->getUserPointer())->rigidbody;
    if (o->getUserIndex() == detail::KIND_TRIGGER) {
        const auto* c = static_cast<const ColliderSlot*>(o->getUserPointer());
        return c->body ? c->body->rigidbody : nullptr;
    }
    return nullptr;
}

Collider* ColliderOfLeaf(const btCollisionObjectWrapper* w) {
    if (auto* c = static_cast<Collider*>(w->getCollisionShape()->getUserPointer())) return c;
    // A triangle of a mesh: the wrapper's shape is a temporary; the object has one collider.
    const btCollisionObject* o = w->getCollisionObject();
    if (o->getUserIndex() == detail::KIND_BODY) {
        const auto* b = static_cast<const BodySlot*>(o->getUserPointer());
        return b->solids.empty() ? nullptr : b->solids[0];
    }
    if (o->getUserIndex() == detail::KIND_TRIGGER) return static_cast<const ColliderSlot*>(o->getUserPointer())->collider;
    return nullptr;
}

Collider* ColliderOfPart(const BodySlot& b, int index) {
    if (b.solids.empty()) return nullptr;
    if (b.compound && index >= 0 && static_cast<size_t>(index) < b.solids.size()) return b.solids[static_cast<size_t>(index)];
    return b.solids[0];
}

struct TriggerOverlaps : public btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    Collider* selfCollider = nullptr;
    Rigidbody* selfBody = nullptr;
    std::vector<ContactRecord>* out = nullptr;

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;  // touching bounding boxes or margins is not overlapping
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
        if (Senses(other->getCollisionObject())) Add(ColliderOfLeaf(other));
        return 0;
    }
    // Whether an overlap with `o` is one to report at all.
    bool Senses(const btCollisionObject* o) const {
        if (o->getUserIndex() != detail::KIND_BODY && o->getUserIndex() != detail::KIND_TRIGGER) return false;
        Rigidbody* otherBody = BodyOfObject(o);
        if (!selfBody && !otherBody) return false;        // two things that never move themselves
        return !(selfBody && selfBody == otherBody);      // parts of one body
    }
    void Add(Collider* c) {
        if (c && c != selfCollider) out->push_back(MakeRecord(selfCollider, c));
    }
    // Set while a trigger of another shape runs its own contact test: a box or sphere trigger
    // it meets finds the pair itself (below, and cheaply for a capsule wholly inside it), so the
    // test here would only repeat it with the deep-penetration run a destroyer zone around the
    // whole crowd costs every human every step.
    bool leaveZonesToThemselves = false;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ContactResultCallback::needsCollision(proxy)) return false;
        return !(leaveZonesToThemselves && IsZone(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
    }
    static bool IsZone(const btCollisionObject* o) {
        if (o->getUserIndex() != detail::KIND_TRIGGER) return false;
        const int type = o->getCollisionShape()->getShapeType();
        return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE;
    }
};

// A box or sphere trigger's candidates, from the broadphase: a convex shape whose bounding box
// lies wholly inside the zone overlaps it, with no narrow-phase test (a destroyer zone holds
// every human of the field, an exit's pull sphere a crowd, and the deep penetration of each of
// their capsules cost a GJK and an EPA run per step); any other candidate gets the exact test.
struct SolidTriggerCandidates : public btBroadphaseAabbCallback {
    btCollisionWorld* world = nullptr;
    btCollisionObject* self = nullptr;
    TriggerOverlaps* overlaps = nullptr;
    btTransform toZone;       // world to the zone's frame
    bool box = true;          // else a sphere
    btVector3 half{0, 0, 0};  // a box's half extents, margin left out
    btScalar radius = 0;      // a sphere's

    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o == self || !overlaps->needsCollision(o->getBroadphaseHandle())) return true;
        if (!overlaps->Senses(o)) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        auto* c = shape->isConvex() ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
        btVector3 lo, hi;  // now, not the broadphase's (a dynamic body's is a substep old)
        if (c) shape->getAabb(o->getWorldTransform(), lo, hi);
        if (c && Inside(lo, hi)) {
            overlaps->Add(c);
        } else {
            world->contactPairTest(self, o, *overlaps);
        }
        return true;
    }
    bool Inside(const btVector3& lo, const btVector3& hi) const {
        for (int i = 0; i < 8; ++i) {
            const btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
            const btVector3 p = toZone * corner;
            if (box ? (std::fabs(p.x()) > half.x() || std::fabs(p.y()) > half.y() || std::fabs(p.z()) > half.z())
                    : p.length2() > radius * radius)
                return false;
        }
        return true;
    }
};

enum class EventKind { COLLISION_ENTER, TRIGGER_ENTER, TRIGGER_STAY, TRIGGER_EXIT };

struct ContactEvent {
    EventKind kind;
    Ref<Collider> self;
    Ref<Collider> other;
    size_t collision = 0;  // index into the step's Collision records
};

bool StillCollides(const ContactRecord& r, const LayerCollisionMatrix& matrix, bool trigger) {
    Collider* a = r.a.Get();
    Collider* b = r.b.Get();
    if (!a || !b || !a->Slot() || !b->Slot()) return false;  // disabled, deactivated or destroyed
    if (trigger != (a->IsTrigger() || b->IsTrigger())) return false;
    return matrix.Collides(a->gameObject().Layer(), b->gameObject().Layer());
}

template <class Call>
void DeliverTo(Runtime& runtime, GameObject& object, const char* what, Call&& call) {
    const auto& components = object.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        if (!object.ComponentHandlesContacts(i)) continue;  // its calls would do nothing
        Component* c = components[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        runtime.SafeCall(*c, what, [&] { call(*c); });
    }
}

// The bodies of a manifold between two bodies (not triggers or static colliders' ghosts).
bool BodiesOf(const btPersistentManifold& m, const BodySlot*& b0, const BodySlot*& b1) {
    const btCollisionObject* o0 = m.getBody0();
    const btCollisionObject* o1 = m.getBody1();
    if (o0->getUserIndex() != detail::KIND_BODY || o1->getUserIndex() != detail::KIND_BODY) return false;
    b0 = static_cast<const BodySlot*>(o0->getUserPointer());
    b1 = static_cast<const BodySlot*>(o1->getUserPointer());
    return true;
}

}  // namespace

// A push is a contact's start even when the step's last manifolds no longer show it: Bullet's
// solver acts on points still a small gap apart when the bodies close faster than the gap, and a
// kinematic body can knock a dynamic one clear within one substep. A saw reaching the parked
// ladle shoved it for many frames before any report.
void detail::RecordPushedPairs(btDynamicsWorld* world, btScalar) {
    auto* s = static_cast<WorldState*>(world->getWorldUserInfo());
    btDispatcher* dispatcher = world->getDispatcher();
    const int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const BodySlot* b0 = nullptr;
        const BodySlot* b1 = nullptr;
        if (manifold->getNumContacts() == 0 || !BodiesOf(*manifold, b0, b1)) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getAppliedImpulse() <= 0) continue;
            Collider* c0 = ColliderOfPart(*b0, point.m_index0);
            Collider* c1 = ColliderOfPart(*b1, point.m_index1);
            if (!c0 || !c1) continue;
            ContactRecord r = MakeRecord(c0, c1);
            if (!s->pushedContacts.empty() && s->pushedContacts.back().record == r) continue;
            s->pushedContacts.push_back({std::move(r), c0, c1, manifold->getBody0(), manifold->getBody1(),
                                         point.getPositionWorldOnA(), point.getPositionWorldOnB(),
                                         point.m_normalWorldOnB, point.getDistance()});
        }
    }
}

void PhysicsWorld::ReportContacts() {
    WorldState& s = *state_;
    std::vector<ContactEvent> events;
    std::vector<Collision> collisions;

    // 1. Trigger overlaps, exact, on the poses after the step.
    std::vector<ContactRecord> triggers;
    TriggerOverlaps overlaps;
    overlaps.out = &triggers;
    const std::vector<ColliderSlot*>& slots = s.triggerSlots;
    for (size_t t = 0; t < slots.size(); ++t) {
        // A crowd's trigger slots and their Bullet objects lie apart: ask for the ones ahead.
        if (t + kPrefetchAhead < slots.size()) PrefetchBytes(slots[t + kPrefetchAhead], sizeof(ColliderSlot));
        if (t + 2 < slots.size()) PrefetchBytes(slots[t + 2]->ghost.get(), sizeof(btCollisionObject));
        ColliderSlot* c = slots[t];
        overlaps.self = c->ghost.get();
        overlaps.selfCollider = c->collider;
        overlaps.selfBody = c->body ? c->body->rigidbody : nullptr;
        overlaps.m_collisionFilterGroup = c->ghost->getBroadphaseHandle()->m_collisionFilterGroup;
        overlaps.m_collisionFilterMask = c->ghost->getBroadphaseHandle()->m_collisionFilterMask;
        const btCollisionShape* shape = c->ghost->getCollisionShape();
        const int type = shape->getShapeType();
        if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) {
            overlaps.leaveZonesToThemselves = true;
            s.world.contactTest(c->ghost.get(), overlaps);
            overlaps.leaveZonesToThemselves = false;
            continue;
        }
        SolidTriggerCandidates candidates;
        candidates.world = &s.world;
        candidates.self = c->ghost.get();
        candidates.overlaps = &overlaps;
        candidates.toZone = c->ghost->getWorldTransform().inverse();
        candidates.box = type == BOX_SHAPE_PROXYTYPE;
        if (candidates.box) {
            candidates.half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithoutMargin();
        } else {
            candidates.radius = static_cast<const btSphereShape*>(shape)->getRadius();
        }
        btVector3 lo, hi;
        shape->getAabb(c->ghost->getWorldTransform(), lo, hi);
        s.world.getBroadphase()->aabbTest(lo, hi, candidates);
    }
    std::sort(triggers.begin(), triggers.end());
    triggers.erase(std::unique(triggers.begin(), triggers.end()), triggers.end());

    auto pairEvents = [&](EventKind kind, const ContactRecord& r) {
        events.push_back({kind, r.a, r.b, 0});
        events.push_back({kind, r.b, r.a, 0});
    };
    const std::vector<ContactRecord>& before = s.triggerPairs;
    size_t i = 0;
    size_t k = 0;
    while (i < triggers.size() || k < before.size()) {
        if (k == before.size() || (i < triggers.size() && triggers[i] < before[k])) {
            pairEvents(EventKind::TRIGGER_ENTER, triggers[i]);
            pairEvents(EventKind::TRIGGER_STAY, triggers[i]);
            ++i;
        } else if (i == triggers.size() || before[k] < triggers[i]) {
            if (StillCollides(before[k], matrix_, true)) pairEvents(EventKind::TRIGGER_EXIT, before[k]);
            ++k;
        } else {
            pairEvents(EventKind::TRIGGER_STAY, triggers[i]);
            ++i;
            ++k;
        }
    }
    s.triggerPairs.swap(triggers);

    // 2. Solid pairs. A pair starts touching at a point of zero or negative distance, or when the
    //    solver pushed it apart in one of the step's substeps, and goes on while its manifold keeps
    //    points (or it is pushed again), so a resting contact does not flicker.
    std::vector<ContactRecord> touching;
    struct Entering {
        ContactRecord record;
        const btPersistentManifold* manifold;          // its touching points, or
        const WorldState::PushedContact* pushed;       // the point it was pushed at
        Collider* c0;
        Collider* c1;
    };
    std::vector<Entering> entering;
    auto isKnown = [&s](const ContactRecord& r) {
        return std::binary_search(s.collisionPairs.begin(), s.collisionPairs.end(), r);
    };
    const int manifolds = s.dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = s.dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        const BodySlot* b0 = nullptr;
        const BodySlot* b1 = nullptr;
        if (points == 0 || !BodiesOf(*manifold, b0, b1)) continue;
        if (!b0->compound && !b1->compound) {
            // Two single shapes: every point names the same pair.
            Collider* c0 = ColliderOfPart(*b0, -1);
            Collider* c1 = ColliderOfPart(*b1, -1);
            if (!c0 || !c1) continue;
            float nearest = manifold->getContactPoint(0).getDistance();
            for (int p = 1; p < points; ++p) nearest = std::min(nearest, manifold->getContactPoint(p).getDistance());
            ContactRecord r = MakeRecord(c0, c1);
            const bool known = isKnown(r);
            if (!known && nearest > 0) continue;
            if (!known) entering.push_back({r, manifold, nullptr, c0, c1});
            touching.push_back(std::move(r));
            continue;
        }
        const size_t first = touching.size();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            Collider* c0 = ColliderOfPart(*b0, point.m_index0);
            Collider* c1 = ColliderOfPart(*b1, point.m_index1);
            if (!c0 || !c1) continue;
            ContactRecord r = MakeRecord(c0, c1);
            if (std::find(touching.begin() + static_cast<std::ptrdiff_t>(first), touching.end(), r) != touching.end()) continue;
            const bool known = isKnown(r);
            if (!known && point.getDistance() > 0) continue;
            touching.push_back(r);
            if (!known) entering.push_back({r, manifold, nullptr, c0, c1});
        }
    }
    // Pushed pairs the final manifolds do not show touching start (or go on) here; a pair that
    // also touches at the end keeps its touching points, as it sorts first below.
    for (const WorldState::PushedContact& p : s.pushedContacts) {
        if (!p.c0->Slot() || !p.c1->Slot()) continue;
        touching.push_back(p.record);
        if (!isKnown(p.record)) entering.push_back({p.record, nullptr, &p, p.c0, p.c1});
    }
    std::sort(touching.begin(), touching.end());
    touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
    s.collisionPairs.swap(touching);
    std::stable_sort(entering.begin(), entering.end(),
                     [](const Entering& x, const Entering& y) { return x.record < y.record; });
    for (size_t e = 0; e < entering.size(); ++e) {
        if (e > 0 && entering[e].record == entering[e - 1].record) continue;
        // First step of this contact: a Collision for each side, with the manifold's points.
        const Entering& in = entering[e];
        Collider* c0 = in.c0;
        Collider* c1 = in.c1;
        // Velocities as the step found them: the solver has already stopped the approach.
        auto startVelocity = [](const btCollisionObject* o) {
            const auto* slot = static_cast<const BodySlot*>(o->getUserPointer());
            if (slot->kinematic) return slot->body->getLinearVelocity();  // its motion this step
            return slot->rigidbody ? slot->stepStartVelocity : btVector3(0, 0, 0);
        };
        const btCollisionObject* o0 = in.manifold ? in.manifold->getBody0() : in.pushed->o0;
        const btCollisionObject* o1 = in.manifold ? in.manifold->getBody1() : in.pushed->o1;
        const Vector3 relative = FromBt(startVelocity(o0) - startVelocity(o1));
        Collision for0{c1, c1->AttachedRigidbody(), &c1->gameObject(), &c1->transform(), relative, {}};
        Collision for1{c0, c0->AttachedRigidbody(), &c0->gameObject(), &c0->transform(), -relative, {}};
        // Bullet's normal points from body 1 towards body 0.
        auto addPoint = [&](const btVector3& onA, const btVector3& onB, const btVector3& normalOnB, btScalar distance) {
            for0.contacts.push_back({FromBt(onB), FromBt(normalOnB), distance});
            for1.contacts.push_back({FromBt(onA), -FromBt(normalOnB), distance});
        };
        if (in.manifold) {
            for (int q = 0; q < in.manifold->getNumContacts(); ++q) {
                const btManifoldPoint& pq = in.manifold->getContactPoint(q);
                if (pq.getDistance() > 0) continue;
                addPoint(pq.getPositionWorldOnA(), pq.getPositionWorldOnB(), pq.m_normalWorldOnB, pq.getDistance());
            }
        } else {
            addPoint(in.pushed->onA, in.pushed->onB, in.pushed->normalOnB, in.pushed->distance);
        }
        collisions.push_back(std::move(for0));
        events.push_back({EventKind::COLLISION_ENTER, Ref<Collider>(c0), Ref<Collider>(c1), collisions.size() - 1});
        collisions.push_back(std::move(for1));
        events.push_back({EventKind::COLLISION_ENTER, Ref<Collider>(c1), Ref<Collider>(c0), collisions.size() - 1});
    }

    // 3. Delivery, after all bookkeeping: a callback may disable or destroy what it likes.
    for (size_t n = 0; n < events.size(); ++n) {
        if (n + kPrefetchAhead < events.size()) PrefetchBytes(events[n + kPrefetchAhead].self.Address(), 64);
        const ContactEvent& e = events[n];
        Collider* self = e.self.Get();
        Collider* other = e.other.Get();
        if (!self || !other) continue;
        Rigidbody* body = self->AttachedRigidbody();
        GameObject* objects[2] = {&self->gameObject(), body && &body->gameObject() != &self->gameObject() ? &body->gameObject() : nullptr};
        for (GameObject* object : objects) {
            if (!object) continue;
            switch (e.kind) {
                case EventKind::COLLISION_ENTER:
                    DeliverTo(runtime_, *object, "OnCollisionEnter",
                              [&](Component& c) { c.OnCollisionEnter(collisions[e.collision]); });
                    break;
                case EventKind::TRIGGER_ENTER:
                    DeliverTo(runtime_, *object, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(*other); });
                    break;
                case EventKind::TRIGGER_STAY:
                    DeliverTo(runtime_, *object, "OnTriggerStay", [&](Component& c) { c.OnTriggerStay(*other); });
                    break;
                case EventKind::TRIGGER_EXIT:
                    DeliverTo(runtime_, *object, "OnTriggerExit", [&](Component& c) { c.OnTriggerExit(*other); });
                    break;
            }
        }
    }
}

}  // namespace engine
