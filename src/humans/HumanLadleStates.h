// The ladle side of a human: riding in the bowl (INSIDE_LADLE), tumbling on the field after a
// fall or a knock-off (RAGDOLL_OUTSIDE_LADLE), and the blend from the lying ragdoll to the first
// pose of a stand-up clip (BLEND_TO_ANIM); the switch of parent, layers, agent and ragdoll they
// share; and the checks that keep a fallen human from hanging its wave (a stand-up that never
// ends, an agent that cannot be placed again, a body that fell off the field).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/IState.h"
#include "humans/BonePosition.h"
#include "humans/HumanConfig.h"
#include "humans/HumanState.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace pellimo {

class HumanController;
class LadleRelatedPropertiesHelper;
struct LadleStates;

// The layers a human's colliders take; -1 where the scene has no such layer.
struct HumanLayers {
    int ladle = -1;     // "HumanLadle": the human object and its main body while riding
    int field = -1;     // "HumanField"
    int legsArms = -1;  // "HumanLegsArms": the limbs while riding
};

// In order: IsInsideLadle; the layers of the human, its main body (`layer`) and its limbs
// ("HumanLegsArms" when `layer` is the ladle's, else `layer`); the re-parenting under `parent`
// keeping the world pose; the ladle's mouth re-evaluated; the agent; the ragdoll.
void ChangeInsideLadleRelatedProperties(LadleRelatedPropertiesHelper& helper,
                                        const HumanLayers& layers, bool isInsideLadle, int layer,
                                        engine::Transform* parent, bool isNavigationEnabled,
                                        bool isRagdollEnabled);

// INSIDE_LADLE: a limp ragdoll under the ladle's holder, riding with the bowl.
class HumanInsideLadle : public IState<HumanState> {
  public:
    // A caught figure starts this far [units] above where it stood, at rest, so that no capsule
    // starts inside the bowl's floor (the floor's top is 0.06 above the ground).
    static constexpr float CATCH_LIFT = 0.065f;
    // A put-back rider's lowest bone ends at least this far [units] above the holder: the
    // bowl's floor (0.031), a lower leg's reach below its bone (0.26) and a margin.
    static constexpr float PUT_BACK_CLEARANCE = 0.35f;

    HumanInsideLadle(HumanLayers layers, engine::Transform* humanOriginWhenInLadle,
                     engine::Transform& transform, LadleRelatedPropertiesHelper& helper);
    HumanState GetStateLabel() const override { return HumanState::INSIDE_LADLE; }
    void OnStart() override;
    void OnUpdate() override {}
    // The put-back of a rider that left the catch zone while escaping is forbidden.
    void OnFixedUpdate() override { ReturnHumanInsideLadleIfNeed(); }
    void OnStop() override {}

    // When IsInsideLadle was cleared: every body of the human moves by the same offset so the
    // main body is over the catch zone's centre (raised if its limbs would reach through the
    // floor), all at rest; then IsInsideLadle is set again.
    void ReturnHumanInsideLadleIfNeed();

  private:
    HumanLayers layers;
    engine::Transform* humanOriginWhenInLadle;
    engine::Transform& transform;
    LadleRelatedPropertiesHelper& helper;
};

// RAGDOLL_OUTSIDE_LADLE: limp on the field until it may get up: TIME, a fixed time after the
// last knock-off; VELOCITY, once the main body has come to rest; either way after at most
// MAX_RAGDOLL_SECONDS (a ragdoll jittering on a slope must still get up). A rider whose wave has
// been replaced meanwhile has no field to fall onto: `onFieldGone` takes it away instead.
class HumanRagdollOutsideLadle : public IState<HumanState> {
  public:
    static constexpr float MAX_RAGDOLL_SECONDS = 3.0f;

    HumanRagdollOutsideLadle(std::vector<engine::Rigidbody*> rbs,
                             LadleRelatedPropertiesHelper& helper,
                             engine::Transform* humanOriginWhenOutOfLadle, HumanLayers layers,
                             std::shared_ptr<const HumanConfig> config, engine::Animator* animator,
                             std::function<void()> onRagdollOutsideLadleEnd,
                             std::function<void()> onFieldGone = {});
    HumanState GetStateLabel() const override { return HumanState::RAGDOLL_OUTSIDE_LADLE; }
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    // The main body stops; the figure is frozen (kinematic, joints loose, animator still off)
    // in its lying pose for the blend.
    void OnStop() override;

    void SetRunStateSwitchStrategy(RunStateSwitchStrategy strategy);
    RunStateSwitchStrategy Strategy() const { return runStateSwitchStrategy; }
    // The main body's speed is at most config.velocityThresholdToStartRun.
    bool IsHumanStopped() const;

  private:
    engine::Transform* FieldParent() const;  // null once the wave is gone

    std::vector<engine::Rigidbody*> rbs;
    LadleRelatedPropertiesHelper& helper;
    // The wave's human parent, held weakly: the wave may be destroyed while the human rides.
    engine::Ref<engine::GameObject> humanOriginWhenOutOfLadle;
    bool hasFieldParent;
    HumanLayers layers;
    std::shared_ptr<const HumanConfig> config;
    engine::Animator* animator;
    std::function<void()> onRagdollOutsideLadleEnd;
    std::function<void()> onFieldGone;
    double knockOffTime = -1.0;
    double startTime = 0.0;
    bool steppedSinceStart = false;
    RunStateSwitchStrategy runStateSwitchStrategy = RunStateSwitchStrategy::VELOCITY;
};

// BLEND_TO_ANIM: over config.blendTime the bones go from the lying pose to the first pose of the
// stand-up clip of the side the human lies on, while the root object sinks to the ground; then
// the animator takes the skeleton back and plays that clip.
class HumanBlendToAnim : public IState<HumanState> {
  public:
    HumanBlendToAnim(std::shared_ptr<const HumanConfig> config, engine::Collider* bodyCollider,
                     std::vector<BonePosition*> bonePositions, engine::Transform& transform,
                     engine::Animator* animator, std::function<void()> onBlendToAnimEnd);
    HumanState GetStateLabel() const override { return HumanState::BLEND_TO_ANIM; }
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override {}
    void OnStop() override {}

    // "stand_up_back" for a body whose chest normal (its hips' forward axis) is less than 90
    // degrees from world up, else "stand_up_face" (exactly sideways included).
    static const char* StandUpAnimationFor(float upAngleDegrees);
    const std::string& StandUpAnimationName() const { return standUpAnimationName; }

  private:
    const BonePose& Target(const BonePosition& bone) const;

    std::shared_ptr<const HumanConfig> config;
    engine::Collider* bodyCollider;
    std::vector<BonePosition*> bonePositions;
    engine::Transform& transform;
    engine::Animator* animator;
    std::function<void()> onBlendToAnimEnd;
    double blendTimeEnd = 0.0;
    std::string standUpAnimationName;
    engine::Vector3 startHumanOriginPosition{0.0f};
    std::vector<BonePose> stored;  // per bone record, captured at the start
};

// The ladle states of `human` (after its start has found its parts).
LadleStates MakeLadleStates(HumanController& human);

// Game seconds a stand-up waits for its clip's end event: the longer stand-up clip + 0.5, or
// fallbackSeconds when the animator has neither clip.
float StandUpTimeout(const engine::Animator* animator, float fallbackSeconds);

// Main bodies below this height [units] have fallen off the field.
inline constexpr float FALLEN_OFF_FIELD_Y = -2.0f;
// An agent that cannot be placed where the human got up is moved at most this far [units].
inline constexpr float STAND_UP_PLACEMENT_RADIUS = 3.0f;

// After getting up: the agent is on the mesh, or warped to the nearest walkable point within
// STAND_UP_PLACEMENT_RADIUS; false when neither (the caller removes the human as escaped).
bool PlaceAgentAfterStandUp(HumanController& human);

}  // namespace pellimo
