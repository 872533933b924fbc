// PhysicsWorld, queries and drawing: raycasts, overlap tests and debug outlines.
#include <algorithm>
#include <cmath>

#include "engine/physics/BulletBridge.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using detail::BodySlot;
using detail::ColliderSlot;
using detail::FromBt;
using detail::ToBt;
using detail::WorldState;

namespace {

bool IsTriggerObject(const btCollisionObject* o) { return o->getUserIndex() == detail::KIND_TRIGGER; }

// Finds the collider behind a hit. A trigger object belongs to one collider, while a body can
// carry several, so part picks among them. On a compound with three solids, part 1 gives
// solids[1], while -1 or 7 falls back to solids[0]. Null comes back for a body without solids and
// for objects of other kinds, so callers must check.
Collider* ColliderOf(const btCollisionObject* o, int part) {
    if (o->getUserIndex() == detail::KIND_TRIGGER) return static_cast<const ColliderSlot*>(o->getUserPointer())->collider;
    if (o->getUserIndex() != detail::KIND_BODY) return nullptr;
    const auto* b = static_cast<const BodySlot*>(o->getUserPointer());
    if (b->solids.empty()) return nullptr;
    // Indexing by part relies on solids having the same order as the compound's children. The
    // compound test matters because a ray hit on a lone mesh carries a triangle number here, which
    // says nothing about solids.
    if (b->compound && part >= 0 && static_cast<size_t>(part) < b->solids.size()) return b->solids[static_cast<size_t>(part)];
    return b->solids[0];
}

// Keeps the nearest hit of a ray, with what is needed to name the collider afterwards.
struct ClosestRay : public btCollisionWorld::RayResultCallback {
    bool withTriggers = false;
    btVector3 from;
    btVector3 to;
    btVector3 normal;
    int part = -1;

    // Replaces Bullet's two-way filter with a one-way one: only the object's group is held against
    // the query's mask, and the object's own mask is not consulted. Objects that are neither body
    // nor trigger are refused first, because their user pointer could not be read as a slot.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(proxy->m_collisionFilterGroup & m_collisionFilterMask)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() != detail::KIND_BODY && o->getUserIndex() != detail::KIND_TRIGGER) return false;
        return withTriggers || !IsTriggerObject(o);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet offers only hits nearer than m_closestHitFraction, so storing and returning the
        // new fraction shortens the rest of the search, and the last hit accepted is the nearest.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        // A local normal is turned by the rotation alone, as a direction must not pick up the
        // object's position.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A compound names its child in the triangle index.
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

// Gathers the colliders that touch a probe object. A collider is pushed once per contact point, so
// the list holds repeats until Overlap removes them.
struct OverlapCollector : public btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    bool withTriggers = false;
    std::vector<Collider*>* out = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(proxy->m_collisionFilterGroup & m_collisionFilterMask)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() != detail::KIND_BODY && o->getUserIndex() != detail::KIND_TRIGGER) return false;
        return withTriggers || !IsTriggerObject(o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // A positive distance is a gap between the shapes; zero counts as touching.
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        // The leaf shape names its collider directly, which also tells the children of a compound
        // apart. A mesh triangle is a temporary shape without that pointer, so the object's first
        // collider stands in.
        Collider* c = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
        if (!c) c = ColliderOf(other->getCollisionObject(), -1);
        if (c) out->push_back(c);
        return 0;
    }
};

// Runs a contact test with a temporary object that is never added to the world, so the simulation
// does not see it. The shape is only borrowed for the call. Each collider found appears once,
// ordered by key.
std::vector<Collider*> Overlap(const WorldState& s, btCollisionShape& shape, const btTransform& pose, uint32_t layerMask,
                               QueryTriggerInteraction triggers) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    probe.setUserIndex(detail::KIND_QUERY);
    std::vector<Collider*> found;
    OverlapCollector collector;
    collector.probe = &probe;
    collector.withTriggers = triggers == QueryTriggerInteraction::COLLIDE;
    collector.out = &found;
    collector.m_collisionFilterGroup = -1;
    collector.m_collisionFilterMask = static_cast<int>(layerMask);
    // Bullet declares contactTest as non-const, hence the cast in a query that is const to its
    // callers.
    const_cast<btDiscreteDynamicsWorld&>(s.world).contactTest(&probe, collector);
    // Sorting by key keeps the result independent of the order in which Bullet found the contacts.
    // It also has to precede unique, which drops only neighbouring repeats.
    std::sort(found.begin(), found.end(),
              [](const Collider* a, const Collider* b) { return detail::KeyOf(*a) < detail::KeyOf(*b); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace

// The direction need not be of unit length, and distances are in world units: with direction (0,
// 0, 4) and maxDistance 50 the ray ends 50 along z. When false is returned, hit is left as it was.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, QueryTriggerInteraction triggers) const {
    const float length = glm::length(direction);
    // A near-zero direction would be divided by its length below. The negated comparison also
    // turns away a NaN maxDistance, which a plain <= 0 would let through.
    if (length < 1e-9f || !(maxDistance > 0)) return false;
    // An infinite reach would make the end point non-finite, so it is cut to 1e6 and nothing
    // farther is found.
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const Vector3 end = origin + direction / length * reach;
    ClosestRay ray;
    ray.withTriggers = triggers == QueryTriggerInteraction::COLLIDE;
    ray.m_collisionFilterGroup = -1;
    ray.m_collisionFilterMask = static_cast<int>(layerMask);
    state_->world.rayTest(ToBt(origin), ToBt(end), ray);
    if (!ray.hasHit()) return false;
    Collider* c = ColliderOf(ray.m_collisionObject, ray.part);
    if (!c) return false;
    hit.collider = c;
    hit.rigidbody = c->AttachedRigidbody();
    // The fraction runs from 0 to 1 over reach, not over maxDistance, which may be infinite: 0.2
    // of a reach of 50 is a distance of 10.
    hit.distance = ray.m_closestHitFraction * reach;
    hit.point = origin + direction / length * hit.distance;
    hit.normal = glm::normalize(FromBt(ray.normal));
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) const {
    btSphereShape shape(radius);
    return Overlap(*state_, shape, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& rotation, uint32_t layerMask,
                                                QueryTriggerInteraction triggers) const {
    btBoxShape shape(ToBt(halfExtents));
    return Overlap(*state_, shape, btTransform(ToBt(rotation), ToBt(center)), layerMask, triggers);
}

namespace {

// Outlines one shape at a world pose, calling itself for the children of a compound. Shape types
// without a case draw nothing.
void DrawShape(DebugDraw& draw, const btCollisionShape& shape, const btTransform& pose, const Vector4& color) {
    const Vector3 c = FromBt(pose.getOrigin());
    const Quaternion q = FromBt(pose.getRotation());
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            // Bullet keeps a box's margin inside its extents, so the size with margin is the full
            // one.
            draw.Box(c, FromBt(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin()), q, color);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            draw.Sphere(c, static_cast<const btSphereShape&>(shape).getRadius(), color);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            Vector3 axis(0.0f);
            // The half height leaves out the round caps, so this reaches the centre of an end
            // sphere. With half height 0.5 and radius 0.3 the capsule is 1.6 long in all.
            axis[capsule.getUpAxis()] = capsule.getHalfHeight();
            const Vector3 top = c + q * axis;
            const Vector3 bottom = c - q * axis;
            const float r = capsule.getRadius();
            draw.Sphere(top, r, color);
            draw.Sphere(bottom, r, color);
            Vector3 side(0.0f);
            // The other two axes follow by wrapping round: for up axis 1 they are 2 and 0. Four
            // lines at plus and minus the radius along them join the end spheres.
            side[(capsule.getUpAxis() + 1) % 3] = r;
            Vector3 side2(0.0f);
            side2[(capsule.getUpAxis() + 2) % 3] = r;
            for (const Vector3& d : {side, -side, side2, -side2}) draw.Line(top + q * d, bottom + q * d, color);
            break;
        }
        case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
            const auto& mesh = static_cast<const btBvhTriangleMeshShape&>(shape);
            // The casts below hold only for a mesh built as one indexed part with int indices and
            // btVector3 vertices, both tightly packed, since the strides are not read.
            const auto* data = static_cast<const btTriangleIndexVertexArray*>(mesh.getMeshInterface());
            const btIndexedMesh& m = data->getIndexedMeshArray()[0];
            const auto* indices = reinterpret_cast<const int*>(m.m_triangleIndexBase);
            const auto* vertices = reinterpret_cast<const btVector3*>(m.m_vertexBase);
            for (int t = 0; t < m.m_numTriangles; ++t) {
                for (int e = 0; e < 3; ++e) {
                    // The modulo closes the triangle: for t = 2 the edges join index entries 6-7,
                    // 7-8 and 8-6.
                    draw.Line(FromBt(pose * vertices[indices[3 * t + e]]), FromBt(pose * vertices[indices[3 * t + (e + 1) % 3]]),
                              color);
                }
            }
            break;
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                // A child's transform is relative to the compound, so the parent pose goes on the
                // left.
                DrawShape(draw, *compound.getChildShape(i), pose * compound.getChildTransform(i), color);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

void PhysicsWorld::DrawDebug(DebugDraw& draw) const {
    const Vector4 staticColor(0.6f, 0.6f, 0.6f, 1.0f);
    const Vector4 kinematicColor(0.3f, 0.5f, 1.0f, 1.0f);
    const Vector4 awakeColor(0.2f, 0.9f, 0.3f, 1.0f);
    const Vector4 asleepColor(0.1f, 0.4f, 0.15f, 1.0f);
    const Vector4 triggerColor(1.0f, 0.9f, 0.2f, 1.0f);
    auto drawBody = [&](const BodySlot& b) {
        if (!b.inWorld) return;
        // Kinematic wins over the sleep state, and a body without a rigidbody is never shown as
        // awake or asleep.
        const Vector4& color = !b.rigidbody ? (b.kinematic ? kinematicColor : staticColor)
                               : b.kinematic ? kinematicColor
                               : b.body->isActive() ? awakeColor
                                                    : asleepColor;
        DrawShape(draw, *b.body->getCollisionShape(), b.body->getWorldTransform(), color);
    };
    for (const auto& b : state_->bodies) drawBody(*b);
    for (const BodySlot* b : state_->staticBodies) drawBody(*b);
    for (const ColliderSlot* c : state_->triggerSlots) DrawShape(draw, *c->ghost->getCollisionShape(), c->ghost->getWorldTransform(), triggerColor);
    for (const auto& j : state_->joints) {
        if (!j->inWorld) continue;
        // The anchor is in the joint's local space, so the marker follows the joint's transform
        // rather than Bullet's constraint.
        const Vector3 pivot = j->joint->transform().TransformPoint(j->joint->Anchor());
        draw.Sphere(pivot, 0.02f, Vector4(1.0f, 0.2f, 0.2f, 1.0f));
    }
}

}  // namespace engine
