// Physics cost per fixed step (0.02 s, one substep): 200 figures of 11 capsules, written once
// directly against Bullet (_Raw) and once through the engine's components (_Engine).
//  - KinematicFigures: every capsule kinematic, following its figure as the figure walks to and
//    fro; one trigger capsule per figure among 10 trigger spheres, enter/exit counted.
//  - DynamicFigures: the figures as ragdolls (10 cone-twist joints each) tumbling on the
//    ground; every 150 steps they are thrown up again, so the run mixes falling and resting.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Passed to Bullet both as the elapsed time and as the fixed step, so one stepSimulation call runs
// exactly one substep; the engine gets the same value through FixedStep.
constexpr float kDt = 0.02f;
// The least time of the repetitions: the figure least disturbed by other work on the machine.
double kMin(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
// Also sets the length of the dynamic runs (twice this, 300 steps) and the round number for
// ThrowPose: step 150 gives round 1, step 300 round 2.
constexpr int kThrowEvery = 150;
// Two periods of the walk (0.05 rad per step), so both benchmarks time the same steps.
constexpr int kWalkSteps = 252;

// One figure, 1 unit tall: capsules (vertical) by parent, position in the figure's frame,
// radius and height; joints sit where a capsule meets its parent.
struct Bone {
    // Index into kBones, -1 for the pelvis. A parent must stand before its children in the table,
    // because the loops use the parent's pose or object as they reach the child.
    int parent;
    // x and y are the capsule's centre in the figure's frame, not relative to the parent; height
    // is the full length with both round caps.
    float x, y, radius, height;
};
constexpr std::array<Bone, 11> kBones{{
    {-1, 0.0f, 0.50f, 0.075f, 0.20f},   // 0 pelvis
    {0, 0.0f, 0.68f, 0.070f, 0.20f},    // 1 spine
    {1, 0.0f, 0.90f, 0.060f, 0.15f},    // 2 head
    {1, -0.17f, 0.68f, 0.035f, 0.20f},  // 3 upper arms
    {1, 0.17f, 0.68f, 0.035f, 0.20f},
    {3, -0.17f, 0.48f, 0.030f, 0.20f},  // 5 lower arms
    {4, 0.17f, 0.48f, 0.030f, 0.20f},
    {0, -0.07f, 0.33f, 0.050f, 0.25f},  // 7 upper legs
    {0, 0.07f, 0.33f, 0.050f, 0.25f},
    {7, -0.07f, 0.12f, 0.040f, 0.22f},  // 9 lower legs
    {8, 0.07f, 0.12f, 0.040f, 0.22f},
}};
// A figure weighs 0.95 in total, shared evenly among its 11 bones: about 0.086 each.
constexpr float kBoneMass = 0.95f / 11.0f;

// Where a bone meets its parent (figure frame): the top of the bone, arms at the shoulder line.
btVector3 JointPoint(int bone) {
    const Bone& b = kBones[static_cast<size_t>(bone)];
    // Half a radius below the capsule's top. For an upper leg: 0.33 + 0.125 - 0.025 = 0.43, within
    // the pelvis's height range of 0.40 to 0.60.
    return btVector3(b.x, b.y + b.height * 0.5f - b.radius * 0.5f, 0);
}

// Layers: 10 limbs, 11 figure trigger bodies, 12 zones. Limbs meet nothing here but limbs and
// the ground; trigger bodies meet only zones.
constexpr int kLimbs = 10;
constexpr int kBody = 11;
constexpr int kZones = 12;
constexpr int kGround = 0;
// The layers a given layer meets, as a bit set. For the four layers used here the answers agree
// both ways, which PairFilter requires; a change to one case needs the matching change in its
// partner.
int Mask(int layer) {
    switch (layer) {
        case kLimbs: return (1 << kLimbs) | (1 << kGround);
        case kBody: return 1 << kZones;
        case kZones: return 1 << kBody;
        default: return (1 << kLimbs) | (1 << kGround);
    }
}

// A grid of 20 figures per row, 1.5 units apart; the integer division picks the row. Figure 45 is
// in column 5 of row 2, at (7.5, 0, 3).
btVector3 FigureHome(int i) { return btVector3(static_cast<float>(i % 20) * 1.5f, 0, static_cast<float>(i / 20) * 1.5f); }
// Two rows of five zones, centred at half a figure's height so that walking triggers pass through
// them. Zone 7 is in column 2 of row 1, at (14, 0.5, 10).
btVector3 ZoneCentre(int z) { return btVector3(2.0f + static_cast<float>(z % 5) * 6.0f, 0.5f, 2.0f + static_cast<float>(z / 5) * 8.0f); }
// The figure's walk: 2 units to and fro along x, each figure at its own phase.
float WalkOffset(int figure, int step) {
    // At step 0 figure 0 is at offset 0 and figure 1 at 2 * sin(0.37), about 0.72, so the figures
    // do not all reach a zone on the same step.
    return 2.0f * std::sin(0.05f * static_cast<float>(step) + 0.37f * static_cast<float>(figure));
}

// Deterministic throw: height, tilt and spin per figure and round.
void ThrowPose(int figure, int round, btVector3& origin, btQuaternion& rotation, btVector3& velocity) {
    // Everything below derives from this one angle, so the same figure and round give the same
    // throw in the raw and the engine benchmark.
    const float a = 0.7f * static_cast<float>(figure) + 1.3f * static_cast<float>(round);
    // The sine term runs from 0 to 1, which starts the figure's origin between 0.6 and 1.6 above
    // the ground; figure 0 in round 0 starts at 1.1.
    origin = FigureHome(figure) + btVector3(0, 0.6f + 0.5f * (1 + std::sin(a)), 0);
    // The axis is horizontal and already of unit length; the tilt stays within 0.8 radians either
    // way.
    rotation = btQuaternion(btVector3(std::cos(a), 0, std::sin(a)), 0.8f * std::sin(2 * a));
    velocity = btVector3(std::sin(3 * a), 1.0f, std::cos(3 * a));
}

// --- Raw Bullet -----------------------------------------------------------------------------

// The pairs the engine keeps too: the masks agree both ways, both sides push, and one of them
// can be moved (triggers are tested by contactTest, never as pairs).
struct PairFilter : public btOverlapFilterCallback {
    // Bullet asks this when two bounding boxes come to overlap; a refused pair never enters the
    // pair cache, so it costs nothing in the narrow phase.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
        auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
        if (!oa->hasContactResponse() || !ob->hasContactResponse()) return false;
        // At least one side must be dynamic. In the kinematic benchmark every limb is kinematic,
        // so no limb pair is kept there.
        return !(oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject());
    }
};

// Owns a Bullet world and all that is put into it. Member order matters: the world holds pointers
// to the members declared before it, and members are destroyed in reverse, so those outlive it.
// The containers go before the world does, which is why the destructor has to empty the world
// first.
struct RawWorld {
    PairFilter filter;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    RawWorld() {
        // A step then refreshes the bounding boxes of active objects only, so code that moves an
        // object by hand calls updateSingleAabb itself.
        world.setForceUpdateAllAabbs(false);
        world.getPairCache()->setOverlapFilterCallback(&filter);
    }
    ~RawWorld() {
        // Joints go first, while the bodies they refer to are still in place; the containers free
        // the objects only after this body has run.
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    btCapsuleShape* Capsule(float radius, float height) {
        // Bullet wants the distance between the cap centres, not the full height: a lower arm of
        // height 0.20 and radius 0.03 gives 0.14. The max keeps a capsule shorter than its two
        // caps from going negative and makes it a sphere.
        shapes.push_back(std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2 * radius)));
        return static_cast<btCapsuleShape*>(shapes.back().get());
    }
};

// Gathers the objects touching one trigger during a contactTest; the entering and leaving is
// worked out afterwards in stepAt. Both pointers must be set before the test.
struct EnterExitCount : public btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    std::vector<const btCollisionObject*>* found = nullptr;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Only points that touch or overlap count. The trigger may arrive as either side, so the
        // other one is taken. An object with several contact points is added several times; the
        // set in stepAt folds them into one.
        if (cp.getDistance() <= 0) found->push_back(a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject());
        return 0;
    }
};

void BM_KinematicFigures_Raw(benchmark::State& state) {
    const int figures = static_cast<int>(state.range(0));
    RawWorld w;
    // Each capsule's place relative to its parent bone (the pelvis: to the figure), as a nested
    // rig holds it; poses are composed down the chain, parents first, as the engine's do.
    std::vector<btTransform> local;
    for (const Bone& b : kBones) {
        const btVector3 parentAt = b.parent < 0 ? btVector3(0, 0, 0)
                                                : btVector3(kBones[static_cast<size_t>(b.parent)].x, kBones[static_cast<size_t>(b.parent)].y, 0);
        // The offset from parent to child: a lower arm at (-0.17, 0.48) under an upper arm at
        // (-0.17, 0.68) becomes (0, -0.20, 0).
        local.emplace_back(btQuaternion::getIdentity(), btVector3(b.x, b.y, 0) - parentAt);
    }
    // Working space for one figure at a time, overwritten for the next one in stepAt.
    std::array<btTransform, kBones.size()> world;
    std::vector<btRigidBody*> capsules;
    std::vector<btCollisionObject*> triggers;
    for (int f = 0; f < figures; ++f) {
        for (const Bone& b : kBones) {
            btCapsuleShape* shape = w.Capsule(b.radius, b.height);
            w.motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), FigureHome(f) + btVector3(b.x, b.y, 0))));
            // Mass 0 makes the body immovable for the solver; the flag set below turns it from
            // static into kinematic.
            btRigidBody::btRigidBodyConstructionInfo info(0, w.motions.back().get(), shape);
            w.bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody* body = w.bodies.back().get();
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet reads a kinematic body's motion state only while the body is not asleep, so
            // one that fell asleep would stop following its figure.
            body->setActivationState(DISABLE_DEACTIVATION);
            // The limbs' layer and mask, as the engine gives them (Bullet itself never pairs two
            // kinematic bodies for contacts).
            w.world.addRigidBody(body, 1 << kLimbs, Mask(kLimbs));
            // Stored figure by figure in kBones order, which the index in stepAt relies on.
            capsules.push_back(body);
        }
        w.objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject* trigger = w.objects.back().get();
        trigger->setCollisionShape(w.Capsule(0.12f, 1.0f));
        trigger->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
        trigger->setWorldTransform(btTransform(btQuaternion::getIdentity(), FigureHome(f) + btVector3(0, 0.5f, 0)));
        w.world.addCollisionObject(trigger, 1 << kBody, Mask(kBody));
        triggers.push_back(trigger);
    }
    std::vector<btCollisionObject*> zones;
    btSphereShape zoneShape(1.0f);
    for (int z = 0; z < 10; ++z) {
        w.objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject* zone = w.objects.back().get();
        zone->setCollisionShape(&zoneShape);
        zone->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
        zone->setWorldTransform(btTransform(btQuaternion::getIdentity(), ZoneCentre(z)));
        w.world.addCollisionObject(zone, 1 << kZones, Mask(kZones));
        zones.push_back(zone);
    }
    // The trigger and zone pairs that overlapped on the previous step; comparing them with the
    // current ones yields enters and exits.
    std::set<std::pair<const btCollisionObject*, const btCollisionObject*>> inside;
    std::set<std::pair<const btCollisionObject*, const btCollisionObject*>> now;
    std::vector<const btCollisionObject*> found;
    long enters = 0;
    long exits = 0;
    // One full step: pose the figures, simulate, test each trigger, then compare with the step
    // before. The poses must come before the simulation, which picks them up from the motion
    // states.
    auto stepAt = [&](int step) {
        for (int f = 0; f < figures; ++f) {
            const btVector3 origin = FigureHome(f) + btVector3(WalkOffset(f, step), 0, 0);
            const btTransform figure(btQuaternion::getIdentity(), origin);
            for (size_t b = 0; b < kBones.size(); ++b) {
                const int parent = kBones[b].parent;
                // The parent's entry was filled earlier in this same loop, so the pose already
                // includes the walk and every bone above.
                world[b] = (parent < 0 ? figure : world[static_cast<size_t>(parent)]) * local[b];
                // Bone 3 of figure 2 is capsule 2 * 11 + 3 = 25.
                capsules[static_cast<size_t>(f) * kBones.size() + b]->getMotionState()->setWorldTransform(world[b]);
            }
            // The trigger has no motion state, so its transform is written directly and its
            // broadphase box refreshed by hand.
            triggers[static_cast<size_t>(f)]->setWorldTransform(btTransform(btQuaternion::getIdentity(), origin + btVector3(0, 0.5f, 0)));
            w.world.updateSingleAabb(triggers[static_cast<size_t>(f)]);
        }
        w.world.stepSimulation(kDt, 1, kDt);
        now.clear();
        for (btCollisionObject* trigger : triggers) {
            found.clear();
            EnterExitCount cb;
            cb.self = trigger;
            cb.found = &found;
            // Without these the query would use the callback's default group and mask, and the
            // zones, which accept only the kBody layer, would refuse it.
            cb.m_collisionFilterGroup = 1 << kBody;
            cb.m_collisionFilterMask = Mask(kBody);
            w.world.contactTest(trigger, cb);
            for (const btCollisionObject* o : found) now.insert({trigger, o});
        }
        // A pair in now but not in inside has entered; one in inside but not in now has left. If a
        // trigger goes from zone A to zone B in a single step, that is one enter and one exit.
        for (const auto& p : now) enters += inside.count(p) ? 0 : 1;
        for (const auto& p : inside) exits += now.count(p) ? 0 : 1;
        // The current pairs become the previous ones; the old set is cleared at the next step.
        inside.swap(now);
    };
    // The first step builds every pair and finds the starting overlaps: untimed and uncounted,
    // as the engine's is.
    stepAt(0);
    enters = exits = 0;
    int step = 0;
    for (auto _ : state) stepAt(++step);
    state.counters["enters"] = static_cast<double>(enters);
    state.counters["exits"] = static_cast<double>(exits);
}
// The iteration count is fixed because the work depends on the step number: a free count would
// time a different stretch of the walk. The "min" figure appears when the benchmark runs with
// repetitions.
BENCHMARK(BM_KinematicFigures_Raw)->Arg(200)->Iterations(kWalkSteps)->ComputeStatistics("min", kMin)->Unit(benchmark::kMillisecond);

// The raw ragdoll scene: ground, bodies and joints are built once, and Throw resets a figure in
// place without rebuilding anything. The tick callback keeps a pointer to this object, so it must
// not be moved or copied after construction.
struct RawRagdolls {
    RawWorld w;
    // Not owned; laid out as figure * 11 + bone, which Throw and the read-back both use.
    std::vector<btRigidBody*> parts;
    std::vector<btTransform> poses;  // what the game reads back each step, parent-relative
    std::unique_ptr<btBoxShape> groundShape;
    int figures = 0;

    explicit RawRagdolls(int count) : figures(count) {
        // Half extents: the box is 80 by 1 by 80, and with its centre at y = -0.5 its top face
        // lies at 0. A plain btCollisionObject is static unless told otherwise.
        groundShape = std::make_unique<btBoxShape>(btVector3(40, 0.5f, 40));
        w.objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject* ground = w.objects.back().get();
        ground->setCollisionShape(groundShape.get());
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(14, -0.5f, 7)));
        ground->setFriction(0.8f);
        w.world.addCollisionObject(ground, 1 << kGround, Mask(kGround));
        for (int f = 0; f < figures; ++f) {
            const size_t first = parts.size();
            for (const Bone& b : kBones) {
                btCapsuleShape* shape = w.Capsule(b.radius, b.height);
                btVector3 inertia;
                // Without an inertia the body would not turn under contacts and joints.
                shape->calculateLocalInertia(kBoneMass, inertia);
                btRigidBody::btRigidBodyConstructionInfo info(kBoneMass, nullptr, shape, inertia);
                w.bodies.push_back(std::make_unique<btRigidBody>(info));
                btRigidBody* body = w.bodies.back().get();
                body->setSleepingThresholds(1.6f, 2.5f);
                body->setFriction(0.8f);
                w.world.addRigidBody(body, 1 << kLimbs, Mask(kLimbs));
                parts.push_back(body);
            }
            // The joints below take their pivots from the bodies' world transforms, so the figure
            // must be posed first; until then all its bodies lie at the origin.
            Throw(f, 0);
            // Starts at 1 because the pelvis has no parent, which leaves ten joints per figure.
            for (size_t i = 1; i < kBones.size(); ++i) {
                btRigidBody* child = parts[first + i];
                btRigidBody* parent = parts[first + static_cast<size_t>(kBones[i].parent)];
                // The joint point, moved into the child's own frame and then out to the world.
                // Expressing this one pivot in both bodies' frames means the joint starts with no
                // error to correct.
                const btTransform pivot(btQuaternion::getIdentity(), child->getWorldTransform() * (JointPoint(static_cast<int>(i)) - btVector3(kBones[i].x, kBones[i].y, 0)));
                auto joint = std::make_unique<btConeTwistConstraint>(*parent, *child, parent->getWorldTransform().inverse() * pivot,
                                                                     child->getWorldTransform().inverse() * pivot);
                joint->setLimit(0.25f, 0.25f, 0.1f);
                // The flag turns off collisions between the two linked bodies, whose capsules may
                // overlap at the joint and would otherwise be pushed apart against it.
                w.world.addConstraint(joint.get(), true);
                w.joints.push_back(std::move(joint));
            }
        }
        poses.resize(parts.size());
        // The last argument asks for the call before each substep rather than after it, so the
        // solver works with the damped spin.
        w.world.setInternalTickCallback(&AngularDrag, this, true);
    }
    void Throw(int f, int round) {
        btVector3 origin;
        btQuaternion rotation;
        btVector3 velocity;
        ThrowPose(f, round, origin, rotation, velocity);
        const btTransform figure(rotation, origin);
        for (size_t b = 0; b < kBones.size(); ++b) {
            btRigidBody* body = parts[static_cast<size_t>(f) * kBones.size() + b];
            const btTransform pose = figure * btTransform(btQuaternion::getIdentity(), btVector3(kBones[b].x, kBones[b].y, 0));
            // Pose, velocities and broadphase box are all replaced, so nothing of the previous
            // fall carries on; activate is needed because a figure at rest may be asleep and would
            // otherwise hang where it was put.
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            body->setLinearVelocity(velocity);
            body->setAngularVelocity(btVector3(0, 0, 0));
            body->activate(true);
            w.world.updateSingleAabb(body);
        }
    }
    static void AngularDrag(btDynamicsWorld* world, btScalar dt) {
        auto* self = static_cast<RawRagdolls*>(world->getWorldUserInfo());
        for (btRigidBody* body : self->parts) {
            // The same coefficient of 2 that the engine figures get from SetAngularDrag. At 0.02 s
            // the spin is divided by 1.04 per step; dividing can never reverse it, however long
            // the step. Sleeping bodies are left alone.
            if (body->isActive()) body->setAngularVelocity(body->getAngularVelocity() / (1 + 2 * dt));
        }
    }
};

void BM_DynamicFigures_Raw(benchmark::State& state) {
    RawRagdolls r(static_cast<int>(state.range(0)));
    // An untimed first step builds every pair, as the engine's does; then the same throw again.
    r.w.world.stepSimulation(kDt, 1, kDt);
    for (int f = 0; f < r.figures; ++f) r.Throw(f, 0);
    int step = 0;
    for (auto _ : state) {
        // The throw is part of the timed work, here and in the engine's version.
        if (++step % kThrowEvery == 0) {
            for (int f = 0; f < r.figures; ++f) r.Throw(f, step / kThrowEvery);
        }
        r.w.world.stepSimulation(kDt, 1, kDt);
        // Into the nested rig: each awake bone's pose relative to its parent bone.
        for (size_t i = 0; i < r.parts.size(); ++i) {
            // A sleeping bone has not moved, so its stored pose is left as it is.
            if (!r.parts[i]->isActive()) continue;
            const int parent = kBones[i % kBones.size()].parent;
            const btTransform& pose = r.parts[i]->getWorldTransform();
            // i - i % 11 is the figure's first bone. For part 25, bone 3 with parent 1, the parent
            // is part 22 + 1 = 23.
            r.poses[i] = parent < 0 ? pose
                                    : r.parts[i - i % kBones.size() + static_cast<size_t>(parent)]->getWorldTransform().inverseTimes(pose);
        }
        benchmark::DoNotOptimize(r.poses.data());
    }
    int awake = 0;
    for (btRigidBody* b : r.parts) awake += b->isActive() ? 1 : 0;
    state.counters["awake_at_end"] = awake;
}
BENCHMARK(BM_DynamicFigures_Raw)->Arg(200)->Iterations(2 * kThrowEvery)->ComputeStatistics("min", kMin)->Unit(benchmark::kMillisecond);

// --- Through the engine ---------------------------------------------------------------------

using namespace engine;

// Counts for the figure's side only: it sits on the trigger bodies and not on the zones, so an
// overlap is counted once. Both pointers must be set before the first step, as the handlers use
// them unchecked.
class ZoneCounter : public Component {
public:
    long* enters = nullptr;
    long* exits = nullptr;
    void OnTriggerEnter(Collider&) override { ++*enters; }
    void OnTriggerExit(Collider&) override { ++*exits; }
};

Vector3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// A figure as the game builds one: a root with a nested rig, a body and capsule per bone.
GameObject& BuildFigure(Scene& scene, int f, bool kinematic, std::vector<GameObject*>& bones) {
    // Fills bones in kBones order, discarding what the vector held, so a caller may reuse one
    // vector for figure after figure.
    GameObject& root = scene.CreateGameObject("Figure");
    root.transform.SetPosition(ToVec(FigureHome(f)));
    bones.assign(kBones.size(), nullptr);
    for (size_t b = 0; b < kBones.size(); ++b) {
        const Bone& bone = kBones[b];
        GameObject& parent = bone.parent < 0 ? root : *bones[static_cast<size_t>(bone.parent)];
        GameObject& o = parent.CreateChild("Bone");
        o.SetLayer(kLimbs);
        // The table holds figure-frame positions, so each bone is placed from the root and not
        // from its parent object.
        o.transform.SetPosition(root.transform.Position() + Vector3(bone.x, bone.y, 0));
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetIsKinematic(kinematic);
        rb.SetMass(kBoneMass);
        rb.SetAngularDrag(2.0f);
        // The raw figures set no limit on their spin either; the mass, drag, sleep thresholds and
        // friction here match theirs too.
        rb.SetMaxAngularVelocity(Rigidbody::kUnlimited);
        rb.SetSleepThresholds(1.6f, 2.5f);
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.SetRadius(bone.radius);
        capsule.SetHeight(bone.height);
        capsule.SetFriction(0.8f);
        bones[b] = &o;
    }
    return root;
}

void ApplyLayers(PhysicsWorld& world) {
    for (int a = 0; a < 32; ++a) {
        // Starting b at a visits each pair of layers once, so the lower layer's mask decides. For
        // 11 and 12, bit 12 of Mask(11) is set and they meet; for 11 and 11 the bit is clear.
        for (int b = a; b < 32; ++b) world.SetLayerCollision(a, b, ((Mask(a) >> b) & 1) != 0);
    }
}

void BM_KinematicFigures_Engine(benchmark::State& state) {
    const int figures = static_cast<int>(state.range(0));
    Runtime runtime;
    PhysicsWorld world(runtime);
    ApplyLayers(world);
    Scene& scene = runtime.ActiveScene();
    long enters = 0;
    long exits = 0;
    std::vector<GameObject*> roots;
    std::vector<GameObject*> bones;
    for (int f = 0; f < figures; ++f) {
        GameObject& root = BuildFigure(scene, f, true, bones);
        // A child of the pelvis, so it walks along with the rig and needs no move of its own in
        // the timed loop.
        GameObject& body = bones[0]->CreateChild("Body");
        body.SetLayer(kBody);
        body.transform.SetPosition(root.transform.Position() + Vector3(0, 0.5f, 0));
        auto& trigger = body.AddComponent<CapsuleCollider>();
        trigger.SetRadius(0.12f);
        trigger.SetHeight(1.0f);
        trigger.SetIsTrigger(true);
        auto& counter = body.AddComponent<ZoneCounter>();
        counter.enters = &enters;
        counter.exits = &exits;
        roots.push_back(&root);
    }
    for (int z = 0; z < 10; ++z) {
        GameObject& zone = scene.CreateGameObject("Zone");
        zone.SetLayer(kZones);
        zone.transform.SetPosition(ToVec(ZoneCentre(z)));
        auto& sphere = zone.AddComponent<SphereCollider>();
        sphere.SetRadius(1.0f);
        sphere.SetIsTrigger(true);
    }
    int step = 0;
    world.FixedStep(kDt);  // builds everything
    // Drops the overlaps reported by the building step, so the counters cover the timed steps
    // only.
    enters = exits = 0;
    for (auto _ : state) {
        ++step;
        for (int f = 0; f < figures; ++f) {
            // Only the root is moved; the bones and the trigger follow through the hierarchy, and
            // that propagation is part of what is timed.
            roots[static_cast<size_t>(f)]->transform.SetPosition(ToVec(FigureHome(f)) + Vector3(WalkOffset(f, step), 0, 0));
        }
        world.FixedStep(kDt);
    }
    state.counters["enters"] = static_cast<double>(enters);
    state.counters["exits"] = static_cast<double>(exits);
}
BENCHMARK(BM_KinematicFigures_Engine)->Arg(200)->Iterations(kWalkSteps)->ComputeStatistics("min", kMin)->Unit(benchmark::kMillisecond);

void BM_DynamicFigures_Engine(benchmark::State& state) {
    const int figures = static_cast<int>(state.range(0));
    Runtime runtime;
    PhysicsWorld world(runtime);
    ApplyLayers(world);
    Scene& scene = runtime.ActiveScene();
    GameObject& ground = scene.CreateGameObject("Ground");
    ground.transform.SetPosition(Vector3(14, -0.5f, 7));
    auto& groundBox = ground.AddComponent<BoxCollider>();
    // Full size here, where Bullet's box takes half extents: the same ground as in the raw
    // version.
    groundBox.SetSize(Vector3(80, 1, 80));
    groundBox.SetFriction(0.8f);
    std::vector<std::vector<GameObject*>> rigs(static_cast<size_t>(figures));
    std::vector<GameObject*> roots;
    // The engine's counterpart of RawRagdolls::Throw, with the same poses from ThrowPose. It needs
    // the figure's rig to be built already.
    auto throwFigure = [&](int f, int round) {
        btVector3 origin;
        btQuaternion rotation;
        btVector3 velocity;
        ThrowPose(f, round, origin, rotation, velocity);
        const btTransform figure(rotation, origin);
        for (size_t b = 0; b < kBones.size(); ++b) {
            const btTransform pose = figure * btTransform(btQuaternion::getIdentity(), btVector3(kBones[b].x, kBones[b].y, 0));
            GameObject& bone = *rigs[static_cast<size_t>(f)][b];
            const btQuaternion q = pose.getRotation();
            // Parents come first, so a bone's world pose is set after its parent's and is not
            // carried off by it. The engine's quaternion takes w first.
            bone.transform.SetPositionAndRotation(ToVec(pose.getOrigin()), Quaternion(q.w(), q.x(), q.y(), q.z()));
            auto* rb = bone.GetComponent<Rigidbody>();
            rb->SetVelocity(ToVec(velocity));
            rb->SetAngularVelocity(Vector3(0.0f));
        }
    };
    for (int f = 0; f < figures; ++f) {
        roots.push_back(&BuildFigure(scene, f, false, rigs[static_cast<size_t>(f)]));
        throwFigure(f, 0);
        for (size_t b = 1; b < kBones.size(); ++b) {
            GameObject& bone = *rigs[static_cast<size_t>(f)][b];
            auto& joint = bone.AddComponent<CharacterJoint>();
            // In the bone's own frame: for an upper leg 0.43 - 0.33, that is (0, 0.10, 0).
            joint.SetAnchor(ToVec(JointPoint(static_cast<int>(b)) - btVector3(kBones[b].x, kBones[b].y, 0)));
            joint.SetAxis(Vector3(1, 0, 0));
            joint.SetLimits(0.25f, 0.25f, 0.1f);
            joint.SetConnectedBody(rigs[static_cast<size_t>(f)][static_cast<size_t>(kBones[b].parent)]->GetComponent<Rigidbody>());
        }
    }
    world.FixedStep(kDt);  // builds everything
    // The building step has already moved the figures, so round 0 is thrown again and the timed
    // run starts from the same poses as the raw one.
    for (int f = 0; f < figures; ++f) throwFigure(f, 0);
    int step = 0;
    for (auto _ : state) {
        if (++step % kThrowEvery == 0) {
            for (int f = 0; f < figures; ++f) throwFigure(f, step / kThrowEvery);
        }
        world.FixedStep(kDt);
    }
    int awake = 0;
    for (auto& rig : rigs) {
        for (GameObject* bone : rig) awake += bone->GetComponent<Rigidbody>()->IsSleeping() ? 0 : 1;
    }
    state.counters["awake_at_end"] = awake;
}
BENCHMARK(BM_DynamicFigures_Engine)->Arg(200)->Iterations(2 * kThrowEvery)->ComputeStatistics("min", kMin)->Unit(benchmark::kMillisecond);

}  // namespace
