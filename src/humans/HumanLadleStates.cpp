// The ladle states of a human and the switch between the field and the bowl.
#include "humans/HumanLadleStates.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Rigidbody.h"
#include "humans/HumanController.h"
#include "humans/HumanLadleLink.h"
#include "humans/LadleRelatedPropertiesHelper.h"

namespace pellimo {
namespace {

void SetLayerIfKnown(engine::GameObject& o, int layer) {
    if (layer >= 0) o.SetLayer(layer);
}

// Turns the direction of `a` into that of `b` along the arc and the length linearly.
engine::Vector3 SlerpVector(const engine::Vector3& a, const engine::Vector3& b, float t) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return glm::mix(a, b, t);
    const engine::Vector3 da = a / la, db = b / lb;
    const float cosTheta = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
    const float theta = std::acos(cosTheta);
    engine::Vector3 dir;
    if (theta < 1e-4f || std::sin(theta) < 1e-4f) {
        // Nearly the same (or opposite) direction: no unique arc, the straight blend is as good.
        dir = glm::mix(da, db, t);
        const float l = glm::length(dir);
        dir = l > 1e-6f ? dir / l : da;
    } else {
        const float s = std::sin(theta);
        dir = da * (std::sin((1.0f - t) * theta) / s) + db * (std::sin(t * theta) / s);
    }
    return dir * glm::mix(la, lb, t);
}

// The lowest world height of an enabled collider (the figure's are spheres and capsules; any
// other shape counts by its centre).
float LowestPoint(const engine::Collider& c) {
    const engine::Transform& t = c.transform();
    const engine::Vector3 centre = t.TransformPoint(c.Center());
    if (c.Shape() == engine::ColliderShape::SPHERE)
        return centre.y - static_cast<const engine::SphereCollider&>(c).Radius();
    if (c.Shape() == engine::ColliderShape::CAPSULE) {
        const auto* k = static_cast<const engine::CapsuleCollider*>(&c);
        engine::Vector3 axis(0.0f);
        axis[static_cast<int>(k->Direction())] = std::max(0.0f, k->Height() * 0.5f - k->Radius());
        const float a = t.TransformPoint(c.Center() + axis).y;
        const float b = t.TransformPoint(c.Center() - axis).y;
        return std::min(a, b) - k->Radius();
    }
    return centre.y;
}

}  // namespace

void LiftOutOfTheGround(LadleRelatedPropertiesHelper& helper) {
    if (helper.rbs.empty()) return;
    float lowest = FIELD_GROUND_Y;
    auto note = [&lowest](const engine::Collider* c) {
        if (c && c->Enabled()) lowest = std::min(lowest, LowestPoint(*c));
    };
    note(helper.bodyCollider);
    for (const engine::Collider* c : helper.ragdollColliders) note(c);
    const float lift = FIELD_GROUND_Y - lowest;
    if (lift <= 0.0f) return;
    // Targets first, as for a put-back rider: each bone is then set to its own target in
    // hierarchy order and the figure keeps its shape.
    const engine::Vector3 offset(0.0f, lift, 0.0f);
    std::vector<engine::Vector3> targets;
    targets.reserve(helper.rbs.size());
    for (engine::Rigidbody* rb : helper.rbs) targets.push_back(rb->Position() + offset);
    helper.humanObject.transform.Translate(offset);
    for (size_t i = 0; i < helper.rbs.size(); ++i) {
        engine::Rigidbody* rb = helper.rbs[i];
        rb->transform().SetPosition(targets[i]);
        engine::Vector3 v = rb->Velocity();
        v.y = std::max(v.y, 0.0f);
        rb->SetVelocity(v);
    }
}

void ChangeInsideLadleRelatedProperties(LadleRelatedPropertiesHelper& helper,
                                        const HumanLayers& layers, bool isInsideLadle, int layer,
                                        engine::Transform* parent, bool isNavigationEnabled,
                                        bool isRagdollEnabled) {
    helper.IsInsideLadle = isInsideLadle;
    SetLayerIfKnown(helper.humanObject, layer);
    if (helper.bodyCollider) SetLayerIfKnown(helper.bodyCollider->gameObject(), layer);
    const int limbs = (layer >= 0 && layer == layers.ladle) ? layers.legsArms : layer;
    for (engine::Collider* c : helper.ragdollColliders) SetLayerIfKnown(c->gameObject(), limbs);
    helper.humanObject.transform.SetParent(parent, true);
    if (IHumanLadle* ladle = HumanLadleLink::Current())
        ladle->ChangeBlockCatchZoneParametersIfNeed();
    if (helper.agent) helper.agent->SetEnabled(isNavigationEnabled);
    helper.RagdollChange(isRagdollEnabled);
}

// ---- HumanInsideLadle ----

HumanInsideLadle::HumanInsideLadle(HumanLayers layers, engine::Transform* humanOriginWhenInLadle,
                                   engine::Transform& transform,
                                   LadleRelatedPropertiesHelper& helper)
    : layers(layers),
      humanOriginWhenInLadle(humanOriginWhenInLadle),
      transform(transform),
      helper(helper) {}

void HumanInsideLadle::OnStart() {
    // A figure whose bodies were not simulated is lifted clear of the floor: one standing,
    // running or blending, and one frozen after a tumble (its ragdoll state froze it on leaving).
    // One still simulated (pulled by a gravity sphere) already lies where the physics put it.
    const bool wasAnimated = !helper.IsRagdoll();
    ChangeInsideLadleRelatedProperties(helper, layers, true, layers.ladle, humanOriginWhenInLadle,
                                       false, true);
    // Its bodies turn dynamic at rest (the kinematic switch keeps the pose, zeroes the speed), so
    // the bowl's back wall collects it. A rider that re-enters the zone keeps its motion.
    if (wasAnimated) transform.Translate({0.0f, CATCH_LIFT, 0.0f});
}

void HumanInsideLadle::ReturnHumanInsideLadleIfNeed() {
    if (helper.IsInsideLadle) return;
    helper.IsInsideLadle = true;
    if (helper.rbs.empty()) return;
    engine::Vector3 centre =
        humanOriginWhenInLadle ? humanOriginWhenInLadle->Position() : transform.Position();
    if (IHumanLadle* ladle = HumanLadleLink::Current()) centre = ladle->CatchZoneCentre();
    // Level with the zone's centre, but never with the limbs through the floor: the figure keeps
    // its pose, so its lowest body is kept clear of the holder's (the bowl's) base.
    float lowest = helper.rbs[0]->Position().y;
    for (engine::Rigidbody* rb : helper.rbs) lowest = std::min(lowest, rb->Position().y);
    if (humanOriginWhenInLadle) {
        const float clear = humanOriginWhenInLadle->Position().y +
                            (helper.rbs[0]->Position().y - lowest) + PUT_BACK_CLEARANCE;
        centre.y = std::max(centre.y, clear);
    }
    const engine::Vector3 offset = centre - helper.rbs[0]->Position();
    // Targets first: moving a bone moves the bones under it, so each is then set to its own
    // target, in hierarchy order, and the figure keeps its shape.
    std::vector<engine::Vector3> targets;
    targets.reserve(helper.rbs.size());
    for (engine::Rigidbody* rb : helper.rbs) targets.push_back(rb->Position() + offset);
    transform.Translate(offset);
    for (size_t i = 0; i < helper.rbs.size(); ++i) {
        engine::Rigidbody* rb = helper.rbs[i];
        rb->transform().SetPosition(targets[i]);
        rb->SetVelocity(engine::Vector3(0.0f));
        rb->SetAngularVelocity(engine::Vector3(0.0f));
    }
}

// ---- HumanRagdollOutsideLadle ----

HumanRagdollOutsideLadle::HumanRagdollOutsideLadle(std::vector<engine::Rigidbody*> rbs,
                                                   LadleRelatedPropertiesHelper& helper,
                                                   engine::Transform* humanOriginWhenOutOfLadle,
                                                   HumanLayers layers,
                                                   std::shared_ptr<const HumanConfig> config,
                                                   engine::Animator* animator,
                                                   std::function<void()> onRagdollOutsideLadleEnd,
                                                   std::function<void()> onFieldGone)
    : rbs(std::move(rbs)),
      helper(helper),
      humanOriginWhenOutOfLadle(humanOriginWhenOutOfLadle ? &humanOriginWhenOutOfLadle->gameObject()
                                                          : nullptr),
      hasFieldParent(humanOriginWhenOutOfLadle != nullptr),
      layers(layers),
      config(std::move(config)),
      animator(animator),
      onRagdollOutsideLadleEnd(std::move(onRagdollOutsideLadleEnd)),
      onFieldGone(std::move(onFieldGone)) {}

engine::Transform* HumanRagdollOutsideLadle::FieldParent() const {
    engine::GameObject* parent = humanOriginWhenOutOfLadle.Get();
    return parent ? &parent->transform : nullptr;
}

void HumanRagdollOutsideLadle::OnStart() {
    startTime = engine::Time::GameTime();
    steppedSinceStart = false;
    if (hasFieldParent && !FieldParent()) {
        if (onFieldGone) onFieldGone();
        return;
    }
    ChangeInsideLadleRelatedProperties(helper, layers, false, layers.field, FieldParent(), false,
                                       true);
    LiftOutOfTheGround(helper);
}

void HumanRagdollOutsideLadle::SetRunStateSwitchStrategy(RunStateSwitchStrategy strategy) {
    runStateSwitchStrategy = strategy;
    if (strategy == RunStateSwitchStrategy::TIME) knockOffTime = engine::Time::GameTime();
}

bool HumanRagdollOutsideLadle::IsHumanStopped() const {
    return !rbs.empty() && glm::length(rbs[0]->Velocity()) <= config->velocityThresholdToStartRun;
}

void HumanRagdollOutsideLadle::OnUpdate() {
    const double now = engine::Time::GameTime();
    const bool timeUp = runStateSwitchStrategy == RunStateSwitchStrategy::TIME &&
                        now - knockOffTime >= config->timeThresholdToStartRun;
    if ((timeUp || now - startTime >= MAX_RAGDOLL_SECONDS) && onRagdollOutsideLadleEnd)
        onRagdollOutsideLadleEnd();
}

void HumanRagdollOutsideLadle::OnFixedUpdate() {
    // A figure that was kinematic becomes dynamic, at rest, in the next step only: before that
    // step it would always read as stopped.
    if (!steppedSinceStart) {
        steppedSinceStart = true;
        return;
    }
    if (runStateSwitchStrategy == RunStateSwitchStrategy::VELOCITY && IsHumanStopped() &&
        onRagdollOutsideLadleEnd)
        onRagdollOutsideLadleEnd();
}

void HumanRagdollOutsideLadle::OnStop() {
    if (!rbs.empty()) {
        rbs[0]->SetVelocity(engine::Vector3(0.0f));
        rbs[0]->SetAngularVelocity(engine::Vector3(0.0f));
    }
    engine::Transform* field = FieldParent();
    if (hasFieldParent && !field) field = helper.humanObject.transform.Parent();  // being removed
    ChangeInsideLadleRelatedProperties(helper, layers, false, layers.field, field, false, false);
    // Switching the ragdoll off hands nothing back to the animator: the blend owns the bones now
    // and gives them back when it ends.
    if (animator) animator->SetEnabled(false);
}

// ---- HumanBlendToAnim ----

HumanBlendToAnim::HumanBlendToAnim(std::shared_ptr<const HumanConfig> config,
                                   engine::Collider* bodyCollider,
                                   std::vector<BonePosition*> bonePositions,
                                   engine::Transform& transform, engine::Animator* animator,
                                   std::function<void()> onBlendToAnimEnd)
    : config(std::move(config)),
      bodyCollider(bodyCollider),
      bonePositions(std::move(bonePositions)),
      transform(transform),
      animator(animator),
      onBlendToAnimEnd(std::move(onBlendToAnimEnd)) {}

const char* HumanBlendToAnim::StandUpAnimationFor(float upAngleDegrees) {
    return upAngleDegrees < 90.0f ? "stand_up_back" : "stand_up_face";
}

const BonePose& HumanBlendToAnim::Target(const BonePosition& bone) const {
    return standUpAnimationName == "stand_up_face" ? bone.standUpFace : bone.standUpBack;
}

void HumanBlendToAnim::OnStart() {
    blendTimeEnd = engine::Time::GameTime() + config->blendTime;
    // The figure's bones carry the spine along their up axis and the chest's normal along their
    // forward: the side lain on is the chest's, the facing the spine's (read the other way
    // round, a figure lying flat picked its side at random and turned about 90 degrees).
    const engine::Vector3 up =
        bodyCollider ? bodyCollider->transform().Forward() : engine::Vector3(0, 1, 0);
    const float angle = glm::degrees(
        std::acos(std::clamp(glm::dot(glm::normalize(up), engine::Vector3(0, 1, 0)), -1.0f, 1.0f)));
    standUpAnimationName = StandUpAnimationFor(angle);
    stored.clear();
    if (bonePositions.empty()) {
        startHumanOriginPosition = transform.Position();
        return;
    }
    engine::Transform& root = bonePositions[0]->transform();
    // The root object moves to where the stand-up pose puts it under the lying root bone.
    const engine::Vector3 p0 = root.Position();
    root.SetLocalPosition(Target(*bonePositions[0]).localPosition);
    const engine::Vector3 p1 = root.Position();
    transform.Translate(p0 - p1);
    // It turns to face along the body; the bones keep their world pose.
    const engine::Quaternion r = root.Rotation();
    const engine::Vector3 p = root.Position();
    engine::Vector3 forward = root.Up();
    forward.y = 0.0f;
    if (standUpAnimationName == "stand_up_back") forward = -forward;
    if (glm::length(forward) > 1e-4f)
        transform.LookAt(transform.Position() + glm::normalize(forward));
    root.SetPositionAndRotation(p, r);
    stored.reserve(bonePositions.size());
    for (BonePosition* bone : bonePositions)
        stored.push_back({bone->transform().LocalPosition(), bone->transform().LocalRotation()});
    startHumanOriginPosition = transform.Position();
}

void HumanBlendToAnim::OnUpdate() {
    const double now = engine::Time::GameTime();
    if (now >= blendTimeEnd) {
        // The root ends on the ground whatever the last blend frame was (a zero blend time
        // or a long frame would otherwise leave it at the ragdoll's height).
        engine::Vector3 origin = transform.Position();
        origin.y = 0.0f;
        transform.SetPosition(origin);
        if (animator) {
            animator->Rebind();
            animator->SetEnabled(true);
            animator->SetTrigger(standUpAnimationName);
        }
        if (onBlendToAnimEnd) onBlendToAnimEnd();
        return;
    }
    const float t =
        config->blendTime > 0.0f
            ? std::clamp(1.0f - static_cast<float>(blendTimeEnd - now) / config->blendTime, 0.0f,
                         1.0f)
            : 1.0f;
    for (size_t i = 0; i < bonePositions.size() && i < stored.size(); ++i) {
        engine::Transform& bone = bonePositions[i]->transform();
        const BonePose& target = Target(*bonePositions[i]);
        bone.SetLocalPositionAndRotation(
            SlerpVector(stored[i].localPosition, target.localPosition, t),
            glm::slerp(stored[i].localRotation, target.localRotation, t));
    }
    const engine::Vector3 ground(startHumanOriginPosition.x, 0.0f, startHumanOriginPosition.z);
    transform.SetPosition(glm::mix(startHumanOriginPosition, ground, t));
}

// ---- the factory and the checks ----

LadleStates MakeLadleStates(HumanController& human) {
    LadleRelatedPropertiesHelper& helper = *human.Helper();
    HumanLayers layers{human.humanLadleLayer, human.humanFieldLayer,
                       engine::Layers::NameToLayer("HumanLegsArms")};
    engine::Transform* holder =
        human.HumanOriginWhenInLadle ? &human.HumanOriginWhenInLadle->transform : nullptr;
    HumanController* self = &human;
    LadleStates states;
    states.insideLadle =
        std::make_shared<HumanInsideLadle>(layers, holder, human.transform(), helper);
    auto ragdoll = std::make_shared<HumanRagdollOutsideLadle>(
        human.rbs, helper, human.HumanOriginWhenOutOfLadle, layers, human.config, human.animator,
        [self] { self->OnRagdollOutsideLadleEnd(); },
        [self] { self->RemoveSilently("fell out of the ladle after its wave was replaced"); });
    states.ragdollOutsideLadle = ragdoll;
    std::weak_ptr<HumanRagdollOutsideLadle> weak = ragdoll;
    states.setRunStateSwitchStrategy = [weak](RunStateSwitchStrategy s) {
        if (auto r = weak.lock()) r->SetRunStateSwitchStrategy(s);
    };
    states.blendToAnim = std::make_shared<HumanBlendToAnim>(
        human.config, human.bodyCollider, human.bonePositions, human.transform(), human.animator,
        [self] { self->OnBlendToAnimEnd(); });
    return states;
}

float StandUpTimeout(const engine::Animator* animator, float fallbackSeconds) {
    if (!animator || !animator->Controller()) return fallbackSeconds;
    float longest = -1.0f;
    for (const engine::AnimatorState& state : animator->Controller()->States()) {
        if (!state.clip) continue;
        const std::string& name = state.clip->Name();
        if (name == "stand_up_face" || name == "stand_up_back")
            longest = std::max(longest, state.clip->Length());
    }
    return longest < 0.0f ? fallbackSeconds : longest + 0.5f;
}

bool PlaceAgentAfterStandUp(HumanController& human) {
    engine::NavMeshAgent* agent = human.navigationAgent;
    if (!agent || agent->IsOnNavMesh()) return true;
    engine::NavigationSystem* navigation = engine::NavigationSystem::Current();
    if (!navigation || !navigation->ActiveNavMesh()) return false;
    const engine::Vector3 at = human.transform().Position();
    const float r = STAND_UP_PLACEMENT_RADIUS;
    engine::Vector3 hit;
    if (!navigation->ActiveNavMesh()->SamplePosition(at, engine::Vector3(r), &hit)) return false;
    if (glm::length(hit - at) > r) return false;
    return agent->Warp(hit);
}

}  // namespace pellimo
