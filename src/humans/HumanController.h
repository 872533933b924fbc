// HumanController: the one component at the top of every human. It owns the human's state
// machine (PATROL or IDLE at start, RUN once the level's run starts, GRAVITY when a sphere pulls
// it, and the ladle states), drives it from the frame and physics ticks, and hands the contacts
// of its body parts to its PhysicsHelper.
//
// The ladle states (INSIDE_LADLE, RAGDOLL_OUTSIDE_LADLE, BLEND_TO_ANIM) come with the ladle: it
// installs them through SetLadleStates before humans start. Until then a change to one of them
// is ignored (no ladle exists to cause it). STANDING_UP, GRAVITY and the ground states are here.
//
// One removal per human: the first removal (target, exit, destroyer zone, silent clear) marks
// the human as leaving (MarkLeaving, called by HumanManager::DestroyHuman), and from then on no
// contact of it is reported; its object goes at the end of the frame.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Texture.h"
#include "game/ClassStateMachine.h"
#include "game/LevelPorts.h"
#include "humans/BonePosition.h"
#include "humans/HumanConfig.h"
#include "humans/HumanState.h"
#include "humans/HumanStates.h"
#include "humans/LadleRelatedPropertiesHelper.h"
#include "humans/PhysicsHelper.h"

namespace pellimo {

class ExitController;
class LevelController;
class PatrolPath;
class HumanController;

// What the renderer reads for a human's body: a material id and its colour.
struct HumanSkinMaterial {
    std::string material;
    engine::Vector4 color{1.0f};   // multiplies the texture
    engine::TexturePtr texture{};  // in the figure's skin layout (HumanSkinLayout.h); null: plain colour
};

// The ladle's states of one human, made by the ladle module for each human as it starts.
struct LadleStates {
    std::shared_ptr<IState<HumanState>> insideLadle;
    std::shared_ptr<IState<HumanState>> ragdollOutsideLadle;
    std::shared_ptr<IState<HumanState>> blendToAnim;
    // Told the strategy before RAGDOLL_OUTSIDE_LADLE is requested.
    std::function<void(RunStateSwitchStrategy)> setRunStateSwitchStrategy;
};
using LadleStatesFactory = std::function<LadleStates(HumanController&)>;

class HumanController : public engine::Component,
                        public IWaveHuman,
                        public IHumanStateOwner,
                        public engine::AnimationEventReceiver {
  public:
    // Set on the template.
    std::shared_ptr<const HumanConfig> config;
    std::shared_ptr<const HumanConfig> goldHuman;
    engine::Ref<PatrolPath> patrolPath;
    engine::Collider* bodyCollider = nullptr;
    std::vector<engine::Collider*> ragdollColliders;
    HumanSkinMaterial meshRenderer;  // the skin; the renderer draws it
    LevelController* levelController = nullptr;  // null: looked up in the scene at start
    // Set by the spawner, which looks the ladle's "Holder" up once for a whole wave (null when
    // there is no ladle); else Start searches the scene for it, once per human.
    bool holderGiven = false;
    int32_t spawnIndex = -1;  // its number in the wave's spawn order, from 0 (-1: no wave's)

    // Found at start.
    std::vector<BonePosition*> bonePositions;
    engine::NavMeshAgent* navigationAgent = nullptr;
    engine::Animator* animator = nullptr;
    int humanLadleLayer = -1, humanFieldLayer = -1, humanGravityLayer = -1;
    engine::GameObject* HumanOriginWhenInLadle = nullptr;  // the ladle's "Holder", or null
    engine::Transform* HumanOriginWhenOutOfLadle = nullptr;
    std::vector<engine::Rigidbody*> rbs;  // hierarchy order; [0] the main body
    std::vector<Connection> connections;

    // The ladle module's states for every human that starts from now on (null: none).
    static void SetLadleStates(LadleStatesFactory factory);
    // Seconds a stand-up waits for its animation's end event before getting up anyway, when the
    // animator has no stand-up clip to measure.
    static constexpr float STAND_UP_FALLBACK_SECONDS = 3.0f;

    // IWaveHuman.
    engine::GameObject& HumanObject() const override { return gameObject(); }
    Currency HumanCurrency() const override { return config->currency; }

    // The very gold config (a copy with equal values is not gold).
    bool IsGold() const { return config && config == goldHuman; }

    void ObserveLevelRunningStart();
    void OnStandUpAnimationEnd();
    void OnBlendToAnimEnd();
    void OnRagdollOutsideLadleEnd();
    // A pull that stalled: the human drops as a knocked-off ragdoll and gets up; until it is up
    // and running (or caught again) no gravity sphere takes it, or it would only be pulled back
    // to where it hung.
    void OnGravityPullStalled();
    void SwitchToGravityState(ExitController* exit) override;
    void SetOutsideLadle() override;
    void SetRunStateSwitchStrategy(RunStateSwitchStrategy runStateSwitchStrategy) override;
    void OnDetectorTriggerEnter(engine::Collider& other);
    void OnDetectorTriggerStay(engine::Collider& other);
    void OnDetectorTriggerExit(engine::Collider& other);
    void OnDetectorCollisionEnter(const engine::Collision& collision);

    // IHumanStateOwner.
    HumanState CurrentState() const override { return stateMachine.CurrentState(); }
    bool HasState() const { return stateMachine.HasCurrentState(); }
    // A label with no state installed (a ladle state without a ladle) is ignored.
    void ChangeState(HumanState state) override;
    bool IsLeaving() const override { return leaving_; }
    bool RefusesGravity() const override { return refusesGravity_; }
    IWaveHuman& WaveHuman() override { return *this; }
    void MarkLeaving() { leaving_ = true; }
    // Off the field without reaching an exit (fallen off, or nowhere to stand): counted as
    // escaped, logged once; after a crash, silently (the crash decides the wave).
    void RemoveAsEscaped(const char* why);
    // Off the field counting nothing (a human of no current wave), logged once.
    void RemoveSilently(const char* why);

    LadleRelatedPropertiesHelper* Helper() { return helper.get(); }
    HumanGravity* GravityState() { return humanGravityState.get(); }
    PhysicsHelper* Physics() { return physicsHelper.get(); }

    void Start() override;
    void Update() override { stateMachine.Update(); }
    // Also removes, as escaped, a human whose main body fell below the field.
    void FixedUpdate() override;
    void OnDestroy() override;
    void RegisterAnimationEvents(engine::AnimationEventTable& table) override;

  private:
    // Through the level controller (counted: as escaped, checking the wave) or directly.
    void Remove(bool counted);
    ClassStateMachine<HumanState> stateMachine;
    std::unique_ptr<LadleRelatedPropertiesHelper> helper;
    std::shared_ptr<HumanGravity> humanGravityState;
    std::unique_ptr<PhysicsHelper> physicsHelper;
    std::function<void(RunStateSwitchStrategy)> ladleStrategy_;
    std::array<bool, kHumanStateCount> installed_{};
    uint64_t runStartHandle_ = 0;
    bool subscribed_ = false;
    bool leaving_ = false;
    bool refusesGravity_ = false;
};

}  // namespace pellimo
