// A human's start-up (the order below matters: the helper exists before the states that use it,
// the states before the first one is entered), its requested state changes and its contacts.
#include "humans/HumanController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Joint.h"
#include "game/LevelController.h"
#include "humans/ExitController.h"
#include "humans/HumanLadleLink.h"
#include "humans/HumanLadleStates.h"
#include "humans/PatrolPath.h"

namespace pellimo {
namespace {

// Builds a human's parts once in Start, then moves it between states as the run start, contacts,
// animation events and the states' own callbacks ask. After Start, state requests pass through
// ChangeState, which drops labels that have no installed state. A knocked-off human goes from
// ragdoll to blend to standing up to running, each step requested by the end callback of the one
// before. Removals made here meet in Remove, and leaving_ keeps them from happening twice. The
// factory held here is shared by all humans and read once in each one's Start.
LadleStatesFactory& Factory() {
    static LadleStatesFactory factory;
    return factory;
}

}  // namespace

void HumanController::SetLadleStates(LadleStatesFactory factory) { Factory() = std::move(factory); }

void HumanController::Start() {
    engine::GameObject& self = gameObject();
    // 1. Layers.
    humanLadleLayer = engine::Layers::NameToLayer("HumanLadle");
    humanFieldLayer = engine::Layers::NameToLayer("HumanField");
    humanGravityLayer = engine::Layers::NameToLayer("HumanGravity");
    // 2. Bone poses.
    bonePositions = self.GetComponentsInChildren<BonePosition>(true);
    // 3. The level's run start, once.
    if (!levelController)
        levelController = engine::Runtime::Current().FindObjectOfType<LevelController>();
    if (levelController) {
        // The handle is kept so that this one subscription can be taken back, either at the run
        // start or in OnDestroy.
        runStartHandle_ = levelController->OnRunStart.Add(*this, [this] { ObserveLevelRunningStart(); });
        subscribed_ = true;
    }
    // 4. Where the human goes inside and outside the ladle.
    if (!holderGiven) HumanOriginWhenInLadle = engine::GameObject::Find("Holder");
    // Read now, while the human still hangs under its field parent: entering the ladle re-parents
    // it to the holder, and the ragdoll state needs this parent to bring it back.
    HumanOriginWhenOutOfLadle = self.transform.Parent();
    // 5. Agent and animator; a crowd must not run in step.
    navigationAgent = self.GetComponent<engine::NavMeshAgent>();
    animator = self.GetComponent<engine::Animator>();
    if (animator) animator->SetFloat("offset", engine::Random::Value());
    // 6-8. Joints, bodies, the ladle's drag.
    connections.clear();
    for (engine::Joint* joint : self.GetComponentsInChildren<engine::Joint>(true))
        connections.push_back({joint, joint->ConnectedBody()});
    rbs = self.GetComponentsInChildren<engine::Rigidbody>(true);
    if (IHumanLadle* ladle = HumanLadleLink::Current(); ladle && ladle->AllowHumansToEscapeLadle()) {
        // Decided once, at start: a ladle registered later, or one that changes its answer, does
        // not alter the drag of this human.
        for (engine::Rigidbody* rb : rbs) rb->SetDrag(config->drag);
    }
    // 9. Animated to begin with.
    helper = std::make_unique<LadleRelatedPropertiesHelper>(self, bodyCollider, ragdollColliders,
                                                            animator, navigationAgent, rbs,
                                                            connections);
    helper->RagdollChange(false);
    // 10. The states.
    auto add = [this](HumanState label, std::shared_ptr<IState<HumanState>> state) {
        // A null state is recorded as not installed, which is what lets ChangeState ignore its
        // label later.
        installed_[static_cast<size_t>(label)] = state != nullptr;
        if (state) stateMachine.AddState(label, std::move(state));
    };
    add(HumanState::PATROL, std::make_shared<HumanPatrol>(self.transform, animator, navigationAgent,
                                                          patrolPath.Get(), config));
    add(HumanState::RUN, std::make_shared<HumanRun>(animator, navigationAgent, config,
                                                    levelController, self.transform));
    add(HumanState::IDLE, std::make_shared<HumanIdle>(animator));
    if (Factory()) {
        // The factory reads the layers, bodies, bone poses, animator and helper straight from this
        // human, so it can run only after the steps above have filled them.
        LadleStates ladle = Factory()(*this);
        add(HumanState::INSIDE_LADLE, ladle.insideLadle);
        add(HumanState::BLEND_TO_ANIM, ladle.blendToAnim);
        ladleStrategy_ = std::move(ladle.setRunStateSwitchStrategy);
        add(HumanState::RAGDOLL_OUTSIDE_LADLE, ladle.ragdollOutsideLadle);
    }
    // The timeout and the animation's end event lead to the same method. With stand-up clips of
    // 1.5 s and 2 s the timeout is 2 + 0.5 = 2.5 s; with neither clip it is the 3 s fallback.
    add(HumanState::STANDING_UP, std::make_shared<HumanStandingUp>(
                                     [this] { OnStandUpAnimationEnd(); },
                                     StandUpTimeout(animator, STAND_UP_FALLBACK_SECONDS)));
    // Held in a member besides the state machine, because SwitchToGravityState has to set its
    // target.
    humanGravityState = std::make_shared<HumanGravity>(self, humanGravityLayer, bodyCollider,
                                                       ragdollColliders, rbs, navigationAgent,
                                                       config, *helper);
    humanGravityState->onPullStalled = [this] { OnGravityPullStalled(); };
    add(HumanState::GRAVITY, humanGravityState);
    // 11. First state; 12. the contact rules.
    stateMachine.ChangeState(patrolPath.Get() ? HumanState::PATROL : HumanState::IDLE);
    // Created last, so contacts reported before this point find no helper and are dropped by the
    // null checks in the OnDetector methods.
    physicsHelper = std::make_unique<PhysicsHelper>(*this, levelController, HumanOriginWhenInLadle);
}

void HumanController::ChangeState(HumanState state) {
    // Returns before the refusal is touched, so an ignored request changes nothing at all.
    if (!installed_[static_cast<size_t>(state)]) return;
    // Getting up after a stalled pull keeps the refusal; running or riding again ends it.
    if (state != HumanState::RAGDOLL_OUTSIDE_LADLE && state != HumanState::BLEND_TO_ANIM &&
        state != HumanState::STANDING_UP)
        refusesGravity_ = false;
    stateMachine.ChangeState(state);
}

// Unsubscribes before doing anything else, so each human reacts to one run start only; clearing
// subscribed_ also keeps OnDestroy from removing the handle a second time.
void HumanController::ObserveLevelRunningStart() {
    if (subscribed_ && levelController) levelController->OnRunStart.Remove(runStartHandle_);
    subscribed_ = false;
    ChangeState(HumanState::RUN);
    // A human standing off the walkable mesh could never run anywhere and its wave never end.
    if (CurrentState() == HumanState::RUN && !PlaceAgentAfterStandUp(*this))
        RemoveAsEscaped("stands off the field when the run starts");
}

void HumanController::OnStandUpAnimationEnd() {
    // A late end event (the human was caught again, or the timeout got it up first) is stale.
    if (!HasState() || CurrentState() != HumanState::STANDING_UP) return;
    // Leaving STANDING_UP is what makes the second of the two possible calls, event or timeout,
    // return at the check above.
    ChangeState(HumanState::RUN);
    if (!PlaceAgentAfterStandUp(*this)) RemoveAsEscaped("cannot be placed on the field after getting up");
}

// The state machine steps first and leaving_ is read afterwards, so a removal made by a state in
// this tick is not followed by another. Height is taken from the main body, not from the root
// object.
void HumanController::FixedUpdate() {
    stateMachine.FixedUpdate();
    if (!leaving_ && !rbs.empty() && rbs[0]->Position().y < FALLEN_OFF_FIELD_Y)
        RemoveAsEscaped("fell off the field");
}

void HumanController::RemoveAsEscaped(const char* why) {
    if (leaving_) return;
    engine::Log::Info("human '" + gameObject().Name() + "' " + why + ": removed as escaped");
    Remove(true);
}

void HumanController::RemoveSilently(const char* why) {
    if (leaving_) return;
    engine::Log::Info("human '" + gameObject().Name() + "' " + why + ": removed");
    Remove(false);
}

// Gives the level controller two separate flags. An escape before a crash is counted and not
// silent; an escape after a crash is still passed as counted, but silent; a RemoveSilently call is
// uncounted and silent in either case.
void HumanController::Remove(bool counted) {
    if (levelController) {
        // Removals after a crash are silent like every other: the crash decides the wave.
        const bool silently = !counted || levelController->IsLadleCrashed();
        levelController->DestroyHumanObject(gameObject(), counted, silently, nullptr);
    } else {
        // The object lives on until the end of the frame, so it is marked first and contacts in
        // between already see it as leaving.
        MarkLeaving();
        engine::Destroy(&gameObject());
    }
    // Set for both branches, so the guards in the callers hold whatever the level controller did
    // with the flag.
    leaving_ = true;
}

// Reached when the blend time is over; by then the blend state has already enabled the animator
// and triggered the stand-up clip.
void HumanController::OnBlendToAnimEnd() { ChangeState(HumanState::STANDING_UP); }

void HumanController::OnGravityPullStalled() {
    if (leaving_ || !HasState() || CurrentState() != HumanState::GRAVITY) return;
    engine::Log::Info("human '" + gameObject().Name() + "' could not be pulled any nearer: let go");
    // Comes before the state change because the ragdoll state keeps whichever strategy it was last
    // given. TIME also stamps the knock-off moment: with a threshold of 0.3 s, a human let go at
    // 10.0 s starts blending at the first update from 10.3 s on.
    SetRunStateSwitchStrategy(RunStateSwitchStrategy::TIME);
    ChangeState(HumanState::RAGDOLL_OUTSIDE_LADLE);
    // Set only once the ragdoll state is really entered: without a ladle that request is ignored,
    // and the refusal must not stick to a human still in GRAVITY.
    refusesGravity_ = HasState() && CurrentState() == HumanState::RAGDOLL_OUTSIDE_LADLE;
}
void HumanController::OnRagdollOutsideLadleEnd() { ChangeState(HumanState::BLEND_TO_ANIM); }

void HumanController::SwitchToGravityState(ExitController* exit) {
    // The target is stored first, so it is in place when the state is entered.
    if (humanGravityState) humanGravityState->GravityTarget = exit;
    ChangeState(HumanState::GRAVITY);
}

// Changes only the flag, not the state, parent or layers;
// HumanInsideLadle::ReturnHumanInsideLadleIfNeed acts on a false flag by putting the rider back at
// the catch zone.
void HumanController::SetOutsideLadle() {
    if (helper) helper->IsInsideLadle = false;
}

void HumanController::SetRunStateSwitchStrategy(RunStateSwitchStrategy runStateSwitchStrategy) {
    if (ladleStrategy_) ladleStrategy_(runStateSwitchStrategy);
}

void HumanController::OnDetectorTriggerEnter(engine::Collider& other) {
    if (physicsHelper) physicsHelper->OnDetectorTriggerEnter(other);
}
void HumanController::OnDetectorTriggerStay(engine::Collider& other) {
    if (physicsHelper) physicsHelper->OnDetectorTriggerStay(other);
}
void HumanController::OnDetectorTriggerExit(engine::Collider& other) {
    if (physicsHelper) physicsHelper->OnDetectorTriggerExit(other);
}
void HumanController::OnDetectorCollisionEnter(const engine::Collision& collision) {
    if (physicsHelper) physicsHelper->OnDetectorCollisionEnter(collision);
}

// Needed for a human destroyed before the run starts: the subscribed callback captures this object
// and must not outlive it.
void HumanController::OnDestroy() {
    if (subscribed_ && levelController) levelController->OnRunStart.Remove(runStartHandle_);
    subscribed_ = false;
}

// The name has to match the event name in the clip exactly; if it never fires, the stand-up
// timeout takes over.
void HumanController::RegisterAnimationEvents(engine::AnimationEventTable& table) {
    table.Add("OnStandUpAnimationEnd", [this] { OnStandUpAnimationEnd(); });
}

}  // namespace pellimo
