// BM_CatchFrame's bodies written once directly against Bullet and Detour, no engine components:
// what the game's frame would cost with nothing but the libraries' own work and the same
// handful of lines of game logic. The yardstick for BM_CatchFrame (ours should stay within 1.3x).
//
// Same as the game builds them (src/ladle/LadleBuilder.cpp, src/humans/HumanTemplate.cpp,
// src/humans/HumanManager.cpp, src/engine/physics, src/engine/navigation):
//  - the world: gravity -9.81, 10 solver iterations, two substeps per 0.02 s step, no pairs
//    between triggers or between two bodies that cannot move each other, the layer matrix of
//    content/physics/layers.json;
//  - the bowl: one dynamic compound of seven boxes (floor, walls, lip, handle and the mouth closed
//    by a full bowl), mass 1000, moving in x and z and turning about y only, steered as the ladle
//    steers from the same finger path; the catch zone and the buffer zone ride on it as trigger
//    objects posed after each step;
//  - 20 riders: ragdolls of the template's 11 bodies and 10 cone-twist joints, drag 10 and
//    angular drag 2 relative to the bowl, sleeping thresholds (1.6, 2.5), dropped standing into
//    the bowl;
//  - 180 runners: a DetourCrowd on the mesh the human manager bakes for this field, agents as the
//    human's (radius 0.15, speed 3.2, acceleration 20, low-quality avoidance) running to the
//    nearest exit; each animated figure carries its trigger capsule (the hips), and its 11 bones
//    are posed every frame from a run cycle;
//  - trigger zones: exits and a target with their gravity spheres, the destroyer zone over the
//    field, tested exactly (one contactTest per trigger) after every step, enter/stay/exit kept
//    as the difference of sorted pair lists.
// Frames of 1/60 s take the 0.02 s steps due, as the engine's clock does.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "CatchLayout.h"
#include "engine/core/Layers.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuildInput.h"
#include "engine/navigation/NavMeshNative.h"
#include "engine/physics/LayerCollisionMatrix.h"

namespace {

namespace layout = bench::catchlayout;

constexpr float kStep = 0.02f;
constexpr int kSubsteps = 2;
const std::string kContent = std::string(PELLIMO_SOURCE_DIR) + "/content";

// ---- the human template's bones ----

struct Bone {
    int parent;         // -1: the figure's root
    btVector3 position; // local, from the parent bone
    bool sphere;
    float radius, height, offsetY, mass;
};
constexpr int kBoneCount = 11;
const Bone kBones[kBoneCount] = {
    {-1, {0.0f, 0.5f, 0.0f}, false, 0.075f, 0.2f, 0.0f, 0.2f},     // Hips
    {0, {0.0f, 0.1f, 0.0f}, false, 0.07f, 0.25f, 0.1f, 0.18f},     // Spine
    {1, {0.0f, 0.3f, 0.0f}, true, 0.075f, 0.0f, 0.05f, 0.1f},      // Head
    {1, {-0.11f, 0.22f, 0.0f}, false, 0.03f, 0.2f, -0.1f, 0.05f},  // UpperArmL
    {3, {0.0f, -0.2f, 0.0f}, false, 0.03f, 0.2f, -0.1f, 0.04f},    // LowerArmL
    {1, {0.11f, 0.22f, 0.0f}, false, 0.03f, 0.2f, -0.1f, 0.05f},   // UpperArmR
    {5, {0.0f, -0.2f, 0.0f}, false, 0.03f, 0.2f, -0.1f, 0.04f},    // LowerArmR
    {0, {-0.06f, -0.05f, 0.0f}, false, 0.045f, 0.22f, -0.11f, 0.08f},  // UpperLegL
    {7, {0.0f, -0.22f, 0.0f}, false, 0.04f, 0.22f, -0.11f, 0.065f},    // LowerLegL
    {0, {0.06f, -0.05f, 0.0f}, false, 0.045f, 0.22f, -0.11f, 0.08f},   // UpperLegR
    {9, {0.0f, -0.22f, 0.0f}, false, 0.04f, 0.22f, -0.11f, 0.065f},    // LowerLegR
};
// The run clip: a swing about x of a bone, amplitude in degrees, half a cycle apart when opposite.
struct Swing {
    int bone;
    float degrees;
    bool opposite;
};
const Swing kRun[] = {{7, 35, false}, {9, 35, true}, {3, 30, true}, {5, 30, false}, {8, 20, true}, {10, 20, false}};
constexpr float kRunCycle = 0.6f;  // [s]

// ---- the ladle's rig (LadleRig in src/ladle/LadleBuilder.h) ----

constexpr float kIn = 1.5f, kW = 0.25f, kFloorTop = 0.031f, kWallTop = 0.631f, kLipTop = 0.331f;
constexpr float kBottom = kFloorTop - kW, kWallHeight = kWallTop - kBottom, kWallY = kBottom + kWallHeight * 0.5f;
constexpr float kLipHeight = kLipTop - kBottom, kMouthZ = kIn + kW * 0.5f;
constexpr float kLadleY = 0.029f;
struct Box {
    btVector3 centre, size;
};
const Box kBowl[] = {
    {{0, kFloorTop - kW * 0.5f, 0}, {2 * (kIn + kW), kW, 2 * (kIn + kW)}},
    {{-(kIn + kW * 0.5f), kWallY, 0}, {kW, kWallHeight, 2 * (kIn + kW)}},
    {{kIn + kW * 0.5f, kWallY, 0}, {kW, kWallHeight, 2 * (kIn + kW)}},
    {{0, kWallY, -kMouthZ}, {2 * kIn, kWallHeight, kW}},
    {{0, kBottom + kLipHeight * 0.5f, kMouthZ}, {2 * kIn, kLipHeight, kW}},
    {{0, 0.5f, -(kIn + kW + 1.25f)}, {0.4f, 0.15f, 2.5f}},
    {{0, kWallY, kMouthZ}, {2 * kIn, kWallHeight, kW}},  // the mouth, closed: the bowl is full
};
const Box kCatchZone = {{0, (kFloorTop + kWallTop) * 0.5f, 0}, {2 * (kIn - 0.2f), kWallTop - kFloorTop, 2 * (kIn - 0.1f)}};
const Box kBufferZone = {{0, 0.9f, 0}, {2 * kIn + 1.5f, 2.4f, 2 * kIn + 1.5f}};

// The ladle's steering (LadleConfig.json): speed, cap, smoothing, friction, turning.
constexpr float kSpeed = 0.3f, kMaxSpeed = 8.0f, kPositionSmooth = 0.7f, kFriction = 0.4f;
constexpr float kRotationSpeed = 0.3f, kRotationSmooth = 0.5f, kHonestAngle = 150.0f, kDeadZone = 2.0f, kThreshold = 2.0f;
constexpr float kScreenUnits = 1660.0f;  // one screen height of finger travel
constexpr float kAspect = 540.0f / 960.0f;

float Json(const std::string& file, const char* field) {
    nlohmann::json j;
    std::ifstream(kContent + "/" + file) >> j;
    return j.at(field).get<float>();
}

// Never pairs triggers (they are tested on their own) or two bodies that cannot move each other.
struct PairFilter : public btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
        auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
        if (!oa->hasContactResponse() || !ob->hasContactResponse()) return false;
        return !(oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject());
    }
};

// User index of what never moves itself (static zones, the ground); triggers that ride on a
// body carry that body as their user pointer.
constexpr int kStill = 0;
constexpr int kMoving = 1;

using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;

struct Overlaps : public btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    std::vector<Pair>* out = nullptr;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObject* other = a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
        // Two things that never move themselves never sense each other, nor a zone its own body.
        if (self->getUserIndex() == kStill && other->getUserIndex() == kStill) return 0;
        if (self->getUserPointer() == other) return 0;
        out->push_back(self < other ? Pair{self, other} : Pair{other, self});
        return 0;
    }
};

class RawCatch {
  public:
    RawCatch() {
        matrix_.LoadFromFile(kContent + "/physics/layers.json");
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.getPairCache()->setOverlapFilterCallback(&filter_);
        world_.setForceUpdateAllAabbs(false);
        world_.getSolverInfo().m_numIterations = 10;
        world_.setInternalTickCallback(&PreTick, this, true);
        BuildGround();
        BuildBowl();
        BuildZones();
        for (int r = 0; r < layout::kRiders; ++r) BuildRider(r);
        BuildCrowd();
    }
    ~RawCatch() {
        for (auto& j : joints_) world_.removeConstraint(j.get());
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
        for (auto& o : objects_) world_.removeCollisionObject(o.get());
        dtFreeCrowd(crowd_);
    }
    RawCatch(const RawCatch&) = delete;
    RawCatch& operator=(const RawCatch&) = delete;

    void Frame() {
        seconds_ += layout::kFrameTime;
        finger_ = layout::FigureEightFinger(seconds_, kAspect);
        // The fixed steps due by now, as the engine's clock takes them.
        while (stepped_ + kStep <= seconds_ + 1e-9) {
            stepped_ += kStep;
            FixedStep();
        }
        Animate();
    }

    // Riders whose hips are inside the bowl, and runners still on their way.
    int RidersInBowl() const {
        int n = 0;
        const btTransform inverse = bowl_->getWorldTransform().inverse();
        for (int r = 0; r < layout::kRiders; ++r) {
            const btVector3 local = inverse * riders_[static_cast<size_t>(r * kBoneCount)]->getWorldTransform().getOrigin();
            n += std::fabs(local.x()) < kIn && std::fabs(local.z()) < kIn && local.y() > 0.0f;
        }
        return n;
    }
    int Runners() const {
        int n = 0;
        for (int i = 0; i < layout::kRunners; ++i) n += crowd_->getAgent(i)->active;
        return n;
    }
    // Trigger pairs overlapping after the last step, and pairs that began since the start.
    size_t TriggerPairs() const { return before_.size(); }
    long Enters() const { return enters_; }

  private:
    int Layer(const char* name) const { return engine::Layers::NameToLayer(name); }
    int Mask(int layer) const { return static_cast<int>(matrix_.Mask(layer)); }

    btRigidBody* AddBody(float mass, btCollisionShape* shape, const btTransform& pose, int layer) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = bodies_.back().get();
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        world_.addRigidBody(body, 1 << layer, Mask(layer));
        return body;
    }
    btCollisionObject* AddTrigger(btCollisionShape* shape, const btTransform& pose, int layer, bool moves,
                                  btCollisionObject* carrier = nullptr) {
        objects_.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject* o = objects_.back().get();
        o->setCollisionShape(shape);
        o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
        o->setWorldTransform(pose);
        o->setUserIndex(moves ? kMoving : kStill);
        o->setUserPointer(carrier);
        world_.addCollisionObject(o, 1 << layer, Mask(layer));
        triggers_.push_back(o);
        return o;
    }
    template <class T, class... Args>
    T* Shape(Args&&... args) {
        shapes_.push_back(std::make_unique<T>(std::forward<Args>(args)...));
        return static_cast<T*>(shapes_.back().get());
    }

    void BuildGround() {
        const float m = 1.5f;  // the human manager's margin past the borders
        const glm::vec2 lo = layout::kLeftBottom - m, hi = layout::kRightTop + m;
        auto* box = Shape<btBoxShape>(btVector3((hi.x - lo.x) * 0.5f, 0.5f, (hi.y - lo.y) * 0.5f));
        const btTransform pose(btQuaternion::getIdentity(), btVector3((lo.x + hi.x) * 0.5f, -0.5f, (lo.y + hi.y) * 0.5f));
        btRigidBody* ground = AddBody(0, box, pose, Layer("Ground"));
        ground->setFriction(0.6f);
        ground->setUserIndex(kStill);
    }

    void BuildBowl() {
        auto* compound = Shape<btCompoundShape>(true, 7);
        for (const Box& b : kBowl)
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), b.centre), Shape<btBoxShape>(b.size * 0.5f));
        bowl_ = AddBody(1000.0f, compound, btTransform(btQuaternion::getIdentity(), btVector3(0, kLadleY, 2.0f)), Layer("Ladle"));
        bowl_->setFriction(0.8f);
        bowl_->setRestitution(0.0f);
        bowl_->setLinearFactor(btVector3(1, 0, 1));
        bowl_->setAngularFactor(btVector3(0, 1, 0));
        bowl_->setFlags(BT_DISABLE_WORLD_GRAVITY);
        bowl_->setGravity(btVector3(0, 0, 0));
        bowl_->forceActivationState(ACTIVE_TAG);
        const int zone = Layer("LadleZone");
        catchZone_ = AddTrigger(Shape<btBoxShape>(kCatchZone.size * 0.5f), btTransform::getIdentity(), zone, true, bowl_);
        bufferZone_ = AddTrigger(Shape<btBoxShape>(kBufferZone.size * 0.5f), btTransform::getIdentity(), Layer("LadleBuffer"), true, bowl_);
        PoseBowlZones();
    }

    void BuildZones() {
        const int exits = Layer("Exits"), targets = Layer("Targets"), gravity = Layer("GravitySpheres");
        exitRadius_ = Json("exits/Exit.json", "interactionRadius");
        auto* exit = Shape<btSphereShape>(exitRadius_);
        auto* exitPull = Shape<btSphereShape>(Json("exits/Exit.json", "gravitationRadius"));
        for (const glm::vec3& p : layout::kExits) {
            const btTransform at(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            AddTrigger(exit, at, exits, false);
            AddTrigger(exitPull, at, gravity, false);
        }
        const btTransform target(btQuaternion::getIdentity(), btVector3(layout::kTarget.x, layout::kTarget.y, layout::kTarget.z));
        AddTrigger(Shape<btSphereShape>(Json("exits/Target.json", "interactionRadius")), target, targets, false);
        AddTrigger(Shape<btSphereShape>(Json("exits/Target.json", "gravitationRadius")), target, gravity, false);
        const glm::vec3 c = layout::kDestroyerCentre, s = layout::kDestroyerSize;
        AddTrigger(Shape<btBoxShape>(btVector3(s.x, s.y, s.z) * 0.5f), btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)),
                   Layer("DestroyerZones"), false);
    }

    btCollisionShape* BoneShape(const Bone& b) {
        if (b.sphere) return Shape<btSphereShape>(b.radius);
        return Shape<btCapsuleShape>(b.radius, std::max(0.0f, b.height - 2 * b.radius));
    }

    // A figure standing in the bowl, lifted clear of its floor as a catch lifts it, turned dynamic.
    void BuildRider(int r) {
        const btVector3 root = bowl_->getWorldTransform() *
                               btVector3(-1.0f + 0.5f * static_cast<float>(r % 5), kFloorTop + 0.065f, -1.05f + 0.6f * static_cast<float>(r / 5));
        btTransform bonePose[kBoneCount];
        btRigidBody* parts[kBoneCount];
        const int hips = Layer("HumanLadle"), limbs = Layer("HumanLegsArms");
        for (int i = 0; i < kBoneCount; ++i) {
            const Bone& b = kBones[i];
            const btTransform parent = b.parent < 0 ? btTransform(btQuaternion::getIdentity(), root) : bonePose[b.parent];
            bonePose[i] = parent * btTransform(btQuaternion::getIdentity(), b.position);
            const btTransform bodyPose = bonePose[i] * btTransform(btQuaternion::getIdentity(), btVector3(0, b.offsetY, 0));
            btRigidBody* body = AddBody(b.mass, BoneShape(b), bodyPose, i == 0 ? hips : limbs);
            body->setFriction(0.8f);
            body->setSleepingThresholds(1.6f, 2.5f);
            parts[i] = body;
            riders_.push_back(body);
            riderParents_.push_back(b.parent < 0 ? -1 : static_cast<int>(riders_.size()) - 1 - i + b.parent);
            if (b.parent < 0) continue;
            // The joint at the bone's origin, its twist axis the bone's y.
            const btMatrix3x3 basis(0, 1, 0, 1, 0, 0, 0, 0, -1);
            const btTransform pivot(basis, bonePose[i].getOrigin());
            auto joint = std::make_unique<btConeTwistConstraint>(*parts[b.parent], *body, parts[b.parent]->getWorldTransform().inverse() * pivot,
                                                                 body->getWorldTransform().inverse() * pivot);
            joint->setLimit(0.25f, 0.25f, 0.1f);
            world_.addConstraint(joint.get(), true);
            joints_.push_back(std::move(joint));
        }
        riderPoses_.resize(riders_.size());
    }

    void BuildCrowd() {
        engine::NavMeshBuildInput in;
        in.settings.agentRadius = 0.15f;
        in.settings.agentHeight = 1.0f;
        const float m = 1.5f;
        in.AddGroundRectangle(layout::kLeftBottom.x - m, layout::kLeftBottom.y - m, layout::kRightTop.x + m, layout::kRightTop.y + m, 0.0f);
        mesh_ = engine::NavMesh::Bake(in);
        crowd_ = dtAllocCrowd();
        crowd_->init(256, 1.0f, mesh_->GetNative().mesh);
        dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
        avoid.velBias = 0.5f;
        avoid.adaptiveDivs = 5;
        avoid.adaptiveRings = 2;
        avoid.adaptiveDepth = 1;  // low quality
        crowd_->setObstacleAvoidanceParams(0, &avoid);
        dtCrowdAgentParams p{};
        p.radius = 0.15f;
        p.height = 1.0f;
        p.maxAcceleration = 20.0f;
        p.maxSpeed = 3.2f;
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.separationWeight = 2.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = 0;
        const float extents[3] = {4, 8, 4};
        auto* trigger = Shape<btCapsuleShape>(kBones[0].radius, std::max(0.0f, kBones[0].height - 2 * kBones[0].radius));
        const int field = Layer("HumanField");
        for (const glm::vec3& start : layout::Runners()) {
            const int id = crowd_->addAgent(&start.x, &p);
            glm::vec3 nearest = layout::kExits[0];
            for (const glm::vec3& e : layout::kExits)
                if (glm::distance(start, e) < glm::distance(start, nearest)) nearest = e;
            dtPolyRef ref = 0;
            float target[3];
            crowd_->getNavMeshQuery()->findNearestPoly(&nearest.x, extents, crowd_->getFilter(0), &ref, target);
            crowd_->requestMoveTarget(id, ref, target);
            runnerTriggers_.push_back(AddTrigger(trigger, btTransform::getIdentity(), field, true));
            runnerYaw_.push_back(0.0f);
        }
        runnerBones_.resize(static_cast<size_t>(layout::kRunners * kBoneCount));
    }

    // ---- each step ----

    // Drag per substep relative to the bowl, and the angular speed limit (the riders' 7 rad/s).
    static void PreTick(btDynamicsWorld* world, btScalar dt) {
        auto* self = static_cast<RawCatch*>(world->getWorldUserInfo());
        const btRigidBody& bowl = *self->bowl_;
        for (btRigidBody* body : self->riders_) {
            if (!body->isActive()) continue;
            const btVector3 carrierV = bowl.getVelocityInLocalPoint(body->getCenterOfMassPosition() - bowl.getCenterOfMassPosition());
            const btVector3 carrierW = bowl.getAngularVelocity();
            const btVector3 v = carrierV + (body->getLinearVelocity() - carrierV) / (1.0f + 10.0f * dt);
            btVector3 w = carrierW + (body->getAngularVelocity() - carrierW) / (1.0f + 2.0f * dt);
            if (w.length() > 7.0f) w *= 7.0f / w.length();
            body->setLinearVelocity(v);
            body->setAngularVelocity(w);
        }
    }

    // The ladle's tick: the finger's movement sets the desired velocity, the body follows it
    // smoothly and turns towards the drag.
    void Steer() {
        const glm::vec2 at(finger_.x * kAspect * kScreenUnits, finger_.y * kScreenUnits);
        const glm::vec2 delta = touching_ ? at - pastFinger_ : glm::vec2(0.0f);
        touching_ = true;
        pastFinger_ = at;
        if (glm::dot(delta, delta) >= kThreshold * kThreshold) {
            drag_ = btVector3(delta.x, 0, delta.y);
            desired_ = drag_ * kSpeed;
            if (desired_.length() > kMaxSpeed) desired_ *= kMaxSpeed / desired_.length();
        }
        bowl_->activate(true);
        bowl_->setLinearVelocity(bowl_->getLinearVelocity().lerp(desired_, kPositionSmooth));
        if (!drag_.isZero()) {
            const btQuaternion q = bowl_->getWorldTransform().getRotation();
            const float yaw = 2.0f * std::atan2(q.y(), q.w());  // it turns about y only
            const float target = std::atan2(drag_.x(), drag_.z()) * 57.29578f;
            float angle = std::remainder(target - yaw * 57.29578f, 360.0f);
            if (std::fabs(angle) < kDeadZone) angle = 0;
            const float next = std::fabs(angle) > kHonestAngle
                                   ? target
                                   : yaw * 57.29578f + (bowl_->getAngularVelocity().y() + (angle * kRotationSpeed - bowl_->getAngularVelocity().y()) * kRotationSmooth * kStep);
            btTransform pose = bowl_->getWorldTransform();
            pose.setRotation(btQuaternion(btVector3(0, 1, 0), next / 57.29578f));
            bowl_->setWorldTransform(pose);
            bowl_->setInterpolationWorldTransform(pose);
            world_.updateSingleAabb(bowl_);
        }
        desired_ *= 1.0f - kFriction;
    }

    void PoseBowlZones() {
        const btTransform& pose = bowl_->getWorldTransform();
        catchZone_->setWorldTransform(pose * btTransform(btQuaternion::getIdentity(), kCatchZone.centre));
        bufferZone_->setWorldTransform(pose * btTransform(btQuaternion::getIdentity(), kBufferZone.centre));
        world_.updateSingleAabb(catchZone_);
        world_.updateSingleAabb(bufferZone_);
    }

    // A runner whose hips reach an exit's sphere leaves, as the game takes the human away: its
    // agent and its trigger go.
    void RemoveRunnersAtExits() {
        const float reach = exitRadius_ + kBones[0].radius;
        for (int i = 0; i < layout::kRunners; ++i) {
            const dtCrowdAgent* ag = crowd_->getAgent(i);
            if (!ag->active) continue;
            bool out = false;
            for (const glm::vec3& e : layout::kExits) {
                const float dx = ag->npos[0] - e.x, dz = ag->npos[2] - e.z;
                out = out || dx * dx + dz * dz <= reach * reach;
            }
            if (!out) continue;
            crowd_->removeAgent(i);
            btCollisionObject* trigger = runnerTriggers_[static_cast<size_t>(i)];
            world_.removeCollisionObject(trigger);
            std::erase(triggers_, trigger);
        }
    }

    void FixedStep() {
        Steer();
        crowd_->update(kStep, nullptr);
        RemoveRunnersAtExits();
        for (int i = 0; i < layout::kRunners; ++i) {
            const dtCrowdAgent* ag = crowd_->getAgent(i);
            if (!ag->active) continue;
            if (ag->vel[0] * ag->vel[0] + ag->vel[2] * ag->vel[2] > 0.01f) runnerYaw_[static_cast<size_t>(i)] = std::atan2(ag->vel[0], ag->vel[2]);
        }
        world_.stepSimulation(kStep, kSubsteps + 1, kStep / kSubsteps);
        // Into the rig: each awake rider bone's pose relative to its parent bone.
        for (size_t i = 0; i < riders_.size(); ++i) {
            if (!riders_[i]->isActive()) continue;
            const btTransform& pose = riders_[i]->getWorldTransform();
            riderPoses_[i] = riderParents_[i] < 0 ? pose : riders_[static_cast<size_t>(riderParents_[i])]->getWorldTransform().inverseTimes(pose);
        }
        PoseBowlZones();
        for (int i = 0; i < layout::kRunners; ++i) {
            if (!crowd_->getAgent(i)->active) continue;
            const float* p = crowd_->getAgent(i)->npos;
            const btTransform hips(btQuaternion(btVector3(0, 1, 0), runnerYaw_[static_cast<size_t>(i)]), btVector3(p[0], p[1] + 0.5f, p[2]));
            runnerTriggers_[static_cast<size_t>(i)]->setWorldTransform(hips);
            world_.updateSingleAabb(runnerTriggers_[static_cast<size_t>(i)]);
        }
        TestTriggers();
    }

    void TestTriggers() {
        now_.clear();
        Overlaps overlaps;
        overlaps.out = &now_;
        for (btCollisionObject* t : triggers_) {
            overlaps.self = t;
            overlaps.m_collisionFilterGroup = t->getBroadphaseHandle()->m_collisionFilterGroup;
            overlaps.m_collisionFilterMask = t->getBroadphaseHandle()->m_collisionFilterMask;
            world_.contactTest(t, overlaps);
        }
        std::sort(now_.begin(), now_.end());
        now_.erase(std::unique(now_.begin(), now_.end()), now_.end());
        std::vector<Pair> entered;
        std::set_difference(now_.begin(), now_.end(), before_.begin(), before_.end(), std::back_inserter(entered));
        enters_ += static_cast<long>(entered.size());
        before_.swap(now_);
    }

    // Each frame, every runner's 11 bones from the run cycle (each at its own phase), composed
    // down the rig, parents first.
    void Animate() {
        for (int r = 0; r < layout::kRunners; ++r) {
            if (!crowd_->getAgent(r)->active) continue;
            const float phase = std::fmod(static_cast<float>(seconds_) + 0.037f * static_cast<float>(r), kRunCycle) / kRunCycle;
            glm::quat local[kBoneCount];
            for (glm::quat& q : local) q = glm::quat(1, 0, 0, 0);
            for (const Swing& s : kRun) {
                const float a = glm::radians(s.degrees) * (s.opposite ? -1.0f : 1.0f);
                const glm::quat from = glm::angleAxis(a, glm::vec3(1, 0, 0)), to = glm::angleAxis(-a, glm::vec3(1, 0, 0));
                local[s.bone] = phase < 0.5f ? glm::slerp(from, to, phase * 2) : glm::slerp(to, from, phase * 2 - 1);
            }
            const float* p = crowd_->getAgent(r)->npos;
            const btTransform root(btQuaternion(btVector3(0, 1, 0), runnerYaw_[static_cast<size_t>(r)]), btVector3(p[0], p[1], p[2]));
            btTransform* bones = &runnerBones_[static_cast<size_t>(r * kBoneCount)];
            for (int i = 0; i < kBoneCount; ++i) {
                const btTransform l(btQuaternion(local[i].x, local[i].y, local[i].z, local[i].w), kBones[i].position);
                bones[i] = (kBones[i].parent < 0 ? root : bones[kBones[i].parent]) * l;
            }
        }
        benchmark::DoNotOptimize(runnerBones_.data());
        benchmark::DoNotOptimize(riderPoses_.data());
    }

    engine::LayerCollisionMatrix matrix_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    PairFilter filter_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<std::unique_ptr<btTypedConstraint>> joints_;
    btRigidBody* bowl_ = nullptr;
    btCollisionObject* catchZone_ = nullptr;
    btCollisionObject* bufferZone_ = nullptr;
    std::vector<btCollisionObject*> triggers_;
    std::vector<btRigidBody*> riders_;
    std::vector<int> riderParents_;
    std::vector<btTransform> riderPoses_;
    std::shared_ptr<engine::NavMesh> mesh_;
    dtCrowd* crowd_ = nullptr;
    std::vector<btCollisionObject*> runnerTriggers_;
    std::vector<float> runnerYaw_;
    std::vector<btTransform> runnerBones_;
    std::vector<Pair> now_, before_;
    long enters_ = 0;
    float exitRadius_ = 0.0f;
    double seconds_ = 0.0;
    double stepped_ = 0.0;
    glm::vec2 finger_{0.5f};
    glm::vec2 pastFinger_{0.0f};
    bool touching_ = false;
    btVector3 drag_{0, 0, 0};
    btVector3 desired_{0, 0, 0};
};

// Fewest riders and runners a timed second may have before the scene is built afresh, as
// BM_CatchFrame does (runners leave at the exits after about 11 s of running).
constexpr int kMinRiders = layout::kRiders - 2;
constexpr int kMinRunners = layout::kRunners - 10;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Two seconds of the figure-eight: the riders fall into a pile, the runners are up to speed.
std::unique_ptr<RawCatch> SteadyRawCatch() {
    auto scene = std::make_unique<RawCatch>();
    for (int i = 0; i < 2 * layout::kFramesPerSecond; ++i) scene->Frame();
    if (scene->RidersInBowl() < kMinRiders || scene->Runners() < layout::kRunners) return nullptr;
    return scene;
}

void BM_CatchFrame_Raw(benchmark::State& state) {
    engine::Layers::Reset();
    auto scene = SteadyRawCatch();
    if (!scene) {
        state.SkipWithError("the set-up lost riders or runners");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double worst = 0.0;
    int fewestRiders = INT_MAX;
    int fewestRunners = INT_MAX;
    int rebuilds = 0;
    double cpu = 0.0;  // [s] of the timed frames
    for (auto _ : state) {
        double second = 0.0;
        for (int f = 0; f < layout::kFramesPerSecond; ++f) {
            const auto start = Clock::now();
            const double cpuStart = ProcessCpuSeconds();
            scene->Frame();
            cpu += ProcessCpuSeconds() - cpuStart;
            const double took = std::chrono::duration<double>(Clock::now() - start).count();
            second += took;
            worst = std::max(worst, took);
        }
        state.SetIterationTime(second / layout::kFramesPerSecond);
        fewestRiders = std::min(fewestRiders, scene->RidersInBowl());
        fewestRunners = std::min(fewestRunners, scene->Runners());
        if (scene->RidersInBowl() < kMinRiders || scene->Runners() < kMinRunners) {
            state.PauseTiming();
            ++rebuilds;
            scene.reset();
            engine::Layers::Reset();
            scene = SteadyRawCatch();
            state.ResumeTiming();
            if (!scene) {
                state.SkipWithError("the set-up lost riders or runners on a rebuild");
                return;
            }
        }
    }
    state.counters["worst_frame_ms"] = worst * 1e3;
    state.counters["riders"] = fewestRiders;
    state.counters["runners"] = fewestRunners;
    state.counters["rebuilds"] = rebuilds;
    state.counters["cpu_us_per_human"] = cpu * 1e6 /
        (static_cast<double>(state.iterations()) * layout::kFramesPerSecond) /
        (layout::kRiders + layout::kRunners);
    state.counters["trigger_pairs"] = static_cast<double>(scene->TriggerPairs());
    state.counters["trigger_enters"] = static_cast<double>(scene->Enters());
    engine::Layers::Reset();
}
BENCHMARK(BM_CatchFrame_Raw)
    ->Arg(layout::kRiders + layout::kRunners)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
