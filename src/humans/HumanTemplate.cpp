// The figure's bones, colliders, bodies and joints, and its animations.
#include "humans/HumanTemplate.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Layers.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/Tags.h"
#include "humans/BonePosition.h"
#include "humans/HumanCollisionDetector.h"
#include "humans/HumanController.h"

namespace pellimo {
namespace {

// One row of the figure's table. A parent's row must come before its children's, since BuildHuman
// looks the parent up among the bones already made, and inserting a row shifts the parent indices
// after it. The first row is special: it hangs on the figure's object, gets no joint, and its
// collider becomes the body collider.
struct BoneSpec {
    const char* name;
    int parent;                 // index into the table, -1: the figure's object
    engine::Vector3 position;   // local, from the parent bone
    bool sphere;                // else a capsule along Y
    // The height is used for capsules only; a sphere's row leaves it 0.
    float radius, height;       // [units]
    float colliderOffsetY;      // centre of the shape below (negative) or above the bone
    float mass;                 // [kg]
    // The pose on the back uses the same angle with its sign turned.
    float faceDownPitch;        // stand-up pose on the face, degrees about x
};

// Masses add up to 0.95 kg: figures 1000 times lighter than the ladle stay stable in its bowl.
constexpr BoneSpec kBones[] = {
    {"Hips", -1, {0.0f, 0.5f, 0.0f}, false, 0.075f, 0.2f, 0.0f, 0.2f, 90.0f},
    {"Spine", 0, {0.0f, 0.1f, 0.0f}, false, 0.07f, 0.25f, 0.1f, 0.18f, 0.0f},
    {"Head", 1, {0.0f, 0.3f, 0.0f}, true, 0.075f, 0.0f, 0.05f, 0.1f, 0.0f},
    {"UpperArmL", 1, {-0.11f, 0.22f, 0.0f}, false, 0.03f, 0.2f, -0.1f, 0.05f, 170.0f},
    {"LowerArmL", 3, {0.0f, -0.2f, 0.0f}, false, 0.03f, 0.2f, -0.1f, 0.04f, 0.0f},
    {"UpperArmR", 1, {0.11f, 0.22f, 0.0f}, false, 0.03f, 0.2f, -0.1f, 0.05f, 170.0f},
    {"LowerArmR", 5, {0.0f, -0.2f, 0.0f}, false, 0.03f, 0.2f, -0.1f, 0.04f, 0.0f},
    {"UpperLegL", 0, {-0.06f, -0.05f, 0.0f}, false, 0.045f, 0.22f, -0.11f, 0.08f, 0.0f},
    {"LowerLegL", 7, {0.0f, -0.22f, 0.0f}, false, 0.04f, 0.22f, -0.11f, 0.065f, 0.0f},
    {"UpperLegR", 0, {0.06f, -0.05f, 0.0f}, false, 0.045f, 0.22f, -0.11f, 0.08f, 0.0f},
    {"LowerLegR", 9, {0.0f, -0.22f, 0.0f}, false, 0.04f, 0.22f, -0.11f, 0.065f, 0.0f},
};

// A positive pitch tips the figure forwards: at 90 degrees its up axis +y points to +z and its
// front +z points down, so it lies on its face. At -90 it lies on its back.
engine::Quaternion Pitch(float degrees) {
    return glm::angleAxis(glm::radians(degrees), engine::Vector3(1.0f, 0.0f, 0.0f));
}

// A looping swing of one bone about x between -a and +a degrees (phase 0 or half a cycle).
void Swing(engine::AnimationClip& clip, const char* bone, float amplitude, bool opposite) {
    engine::AnimationTrack& track = clip.AddTrack(bone);
    const float l = clip.Length();
    const float s = opposite ? -1.0f : 1.0f;
    // The first and last keys are equal, so the loop closes without a jump. A leg with amplitude
    // 35 in the 0.6 s run clip is at +35 at 0 s, -35 at 0.3 s and +35 at 0.6 s; its opposite has
    // the signs reversed and so runs half a cycle behind.
    track.rotations = {{0.0f, Pitch(s * amplitude)}, {l * 0.5f, Pitch(-s * amplitude)},
                       {l, Pitch(s * amplitude)}};
}

// Where a stand-up clip starts the hips: lying, 0.1 above the ground. The blend's target pose is
// this first frame, so the clip takes over without a jump.
constexpr engine::Vector3 kLyingHips{0.0f, 0.1f, 0.0f};

// Turns the hips from lying to upright while raising them from 0.1 to 0.5, the height they have in
// kBones; the other bones have no track here. startPitch must match the hips' faceDownPitch in the
// table (90, or -90 for the back), because BuildHuman builds the blend's target pose from that
// value.
std::shared_ptr<engine::AnimationClip> StandUpClip(const char* name, float startPitch) {
    auto clip = std::make_shared<engine::AnimationClip>(name, 1.2f, false);
    engine::AnimationTrack& hips = clip->AddTrack("Hips");
    hips.positions = {{0.0f, kLyingHips}, {1.2f, {0.0f, 0.5f, 0.0f}}};
    hips.rotations = {{0.0f, Pitch(startPitch)}, {1.2f, engine::kIdentityRotation}};
    // Just before the end, so it is called before the exit-time transition leaves the clip.
    clip->AddEvent(1.15f, "OnStandUpAnimationEnd");
    return clip;
}

}  // namespace

// Builds the state graph that the human states drive by parameter name: HumanPatrol and HumanRun
// set "run", HumanIdle fires "idle". The clips find their bones by the names in kBones, so a bone
// renamed there must be renamed in the tracks too.
std::shared_ptr<const engine::AnimatorController> BuildHumanAnimatorController() {
    using engine::AnimatorConditionMode;
    using engine::AnimatorParameterType;
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddParameter("offset", AnimatorParameterType::FLOAT);
    c->AddParameter("run", AnimatorParameterType::BOOL);
    c->AddParameter("idle", AnimatorParameterType::TRIGGER);
    c->AddParameter("stand_up_face", AnimatorParameterType::TRIGGER);
    c->AddParameter("stand_up_back", AnimatorParameterType::TRIGGER);

    auto idle = std::make_shared<engine::AnimationClip>("idle", 2.0f, true);
    Swing(*idle, "Spine", 3.0f, false);
    Swing(*idle, "UpperArmL", 4.0f, false);
    Swing(*idle, "UpperArmR", 4.0f, true);
    auto run = std::make_shared<engine::AnimationClip>("run", 0.6f, true);
    // Each arm swings against the leg of its own side, and each lower leg against its upper leg,
    // as in a natural stride.
    Swing(*run, "UpperLegL", 35.0f, false);
    Swing(*run, "UpperLegR", 35.0f, true);
    Swing(*run, "UpperArmL", 30.0f, true);
    Swing(*run, "UpperArmR", 30.0f, false);
    Swing(*run, "LowerLegL", 20.0f, true);
    Swing(*run, "LowerLegR", 20.0f, false);

    // The point in the loop at which the clip starts is read from "offset", so humans given
    // different values do not swing in step.
    c->AddState("Idle", idle).cycleOffsetParameter = "offset";
    c->AddState("Run", run).cycleOffsetParameter = "offset";
    c->AddState("StandUpFace", StandUpClip("stand_up_face", 90.0f));
    c->AddState("StandUpBack", StandUpClip("stand_up_back", -90.0f));
    c->SetDefaultState("Idle");

    // An empty source name stands for any state, so "idle" also cuts short a run or a stand-up.
    auto& toIdle = c->AddTransition("", "Idle");
    toIdle.conditions = {{AnimatorConditionMode::IF, "idle", 0.0f}};
    toIdle.canTransitionToSelf = true;  // consumes the trigger when already idle
    toIdle.duration = 0.1f;
    auto& toRun = c->AddTransition("Idle", "Run");
    toRun.conditions = {{AnimatorConditionMode::IF, "run", 0.0f}};
    toRun.duration = 0.1f;
    // Both stand-ups can be entered from any state, since a ragdoll may have been in any animation
    // when it was knocked off.
    for (const char* trigger : {"stand_up_face", "stand_up_back"}) {
        const std::string state = std::string(trigger) == "stand_up_face" ? "StandUpFace" : "StandUpBack";
        auto& in = c->AddTransition("", state);
        in.conditions = {{AnimatorConditionMode::IF, trigger, 0.0f}};
        auto& out = c->AddTransition(state, "Run");
        // With no condition besides the exit time, the clip plays to its end and then goes on to
        // Run by itself. The end event at 1.15 of 1.2 s is at about 0.96 of the clip, ahead of
        // this exit at 1.0.
        out.hasExitTime = true;
        out.exitTime = 1.0f;
        out.duration = 0.1f;
    }
    c->Validate();
    return c;
}

// Puts a complete human on `object`: the bone hierarchy with its physics first, then agent,
// animator and controller on the object itself. The template's config must be set, as it is read
// without a check. `bones` and `bodies` grow by one entry per table row, so a row's parent index
// fits both.
HumanController& BuildHuman(engine::GameObject& object, const HumanTemplate& t) {
    const int fieldLayer = engine::Layers::NameToLayer("HumanField");
    // If the layer does not exist the index is negative, and the object and its bones keep their
    // default layer.
    if (fieldLayer >= 0) object.SetLayer(fieldLayer);
    std::vector<engine::GameObject*> bones;
    std::vector<engine::Rigidbody*> bodies;
    engine::Collider* body = nullptr;
    std::vector<engine::Collider*> limbs;
    for (const BoneSpec& def : kBones) {
        // For LowerArmL the parent index 3 gives UpperArmL, made one pass earlier.
        engine::GameObject& parent = def.parent < 0 ? object : *bones[static_cast<size_t>(def.parent)];
        engine::GameObject& bone = parent.CreateChild(def.name);
        bone.transform.SetLocalPosition(def.position);
        bone.SetTag(Tags::HUMAN_BODY);
        if (fieldLayer >= 0) bone.SetLayer(fieldLayer);
        auto& pose = bone.AddComponent<BonePosition>();
        // The stand-up clips' first frame (they move only the hips; the rest keep this pose).
        const engine::Vector3 lying = def.parent < 0 ? kLyingHips : def.position;
        pose.standUpFace = {lying, Pitch(def.faceDownPitch)};
        pose.standUpBack = {lying, Pitch(-def.faceDownPitch)};
        engine::Collider* collider = nullptr;
        if (def.sphere) {
            auto& s = bone.AddComponent<engine::SphereCollider>();
            s.SetRadius(def.radius);
            collider = &s;
        } else {
            auto& c = bone.AddComponent<engine::CapsuleCollider>();
            c.SetRadius(def.radius);
            c.SetHeight(def.height);
            collider = &c;
        }
        // Puts the shape between this bone and the next: the upper arm's centre at -0.1 is halfway
        // to the lower arm at -0.2.
        collider->SetCenter({0.0f, def.colliderOffsetY, 0.0f});
        collider->SetFriction(0.8f);
        auto& rb = bone.AddComponent<engine::Rigidbody>();
        rb.SetMass(def.mass);
        // Kinematic bodies follow the animated bones; dynamic ones would collapse under gravity as
        // soon as the human is spawned.
        rb.SetIsKinematic(true);
        rb.SetAngularDrag(2.0f);
        rb.SetSleepThresholds(1.6f, 2.5f);
        // The hips are the root of the ragdoll and have nothing to hang on. Each other bone is
        // tied to its parent's body, which already exists because of the table's order.
        if (def.parent >= 0) {
            auto& joint = bone.AddComponent<engine::CharacterJoint>();
            joint.SetAxis({0.0f, 1.0f, 0.0f});
            joint.SetLimits(0.25f, 0.25f, 0.1f);
            joint.SetConnectedBody(bodies[static_cast<size_t>(def.parent)]);
        }
        bone.AddComponent<HumanCollisionDetector>();
        // The first pass takes the hips' collider as the body; the ten after it become the
        // ragdoll's limbs.
        if (!body) body = collider; else limbs.push_back(collider);
        bones.push_back(&bone);
        bodies.push_back(&rb);
    }
    // The agent sits on the figure's object, not on a bone, so moving it carries the whole
    // hierarchy along.
    auto& agent = object.AddComponent<engine::NavMeshAgent>();
    agent.SetRadius(0.15f);
    agent.SetHeight(1.0f);
    agent.SetSpeed(t.config->speed);
    agent.SetAcceleration(20.0f);
    agent.SetAngularSpeed(540.0f);
    agent.SetObstacleAvoidance(engine::ObstacleAvoidanceType::LOW);
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetController(t.animator);
    auto& controller = object.AddComponent<HumanController>();
    // These fields are filled in only after AddComponent has returned, so the controller's
    // constructor cannot use them.
    controller.config = t.config;
    controller.goldHuman = t.goldHuman;
    controller.bodyCollider = body;
    // `limbs` is moved from here and must not be used afterwards.
    controller.ragdollColliders = std::move(limbs);
    controller.meshRenderer = {t.config->skinMaterial, t.config->skinColor};
    return controller;
}

}  // namespace pellimo
