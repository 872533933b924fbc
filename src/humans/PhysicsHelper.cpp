// The contact rules. Every entry point first drops reports about a human already leaving: its
// colliders keep reporting until the object goes at the end of the frame, and a second removal
// would count it twice.
#include "humans/PhysicsHelper.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/LevelController.h"
#include "game/Tags.h"
#include "humans/ExitController.h"
#include "humans/HumanLadleLink.h"

namespace pellimo {
namespace {

// Sorts the contacts of one human's body parts by the tag of the object touched and turns them
// into state changes on the owner or reports to the game. The ladle's answer on whether it accepts
// more humans decides between a catch and a knock-off. A gravity sphere is judged by the tag of
// its parent object, so a sphere without a parent does nothing. The class remembers nothing
// between events: each decision rests on what the owner and the ladle answer at that moment.
engine::GameObject* ParentObject(engine::GameObject& o) {
    engine::Transform* parent = o.transform.Parent();
    return parent ? &parent->gameObject() : nullptr;
}

}  // namespace

bool PhysicsHelper::GravityTakes(HumanState state, bool exitTagged) {
    switch (state) {
        case HumanState::INSIDE_LADLE: return !exitTagged;
        case HumanState::RUN: return exitTagged;
        case HumanState::RAGDOLL_OUTSIDE_LADLE: return true;
        // GRAVITY itself ends up here, so the stay events that keep coming during a pull do not
        // start it again.
        default: return false;
    }
}

void PhysicsHelper::OnDetectorCollisionEnter(const engine::Collision& collision) {
    if (owner.IsLeaving() || !collision.gameObject) return;
    if (collision.gameObject->CompareTag(Tags::PLAYER)) KnockOffIfNeed();
}

void PhysicsHelper::OnDetectorTriggerEnter(engine::Collider& other) {
    if (owner.IsLeaving()) return;
    engine::GameObject& o = other.gameObject();
    SetRunStartedIfNeed(o);
    // Starting the run calls out into the game, which may have set this human leaving, so the
    // question is asked again.
    if (owner.IsLeaving()) return;
    if (o.CompareTag(Tags::CATCH_ZONE)) {
        OnEnterCatchZone();
        // Must follow the catch: an accepted human is INSIDE_LADLE by now and is passed over,
        // while a refused one is still outside and gets knocked down.
        KnockOffIfNeed();
    } else if (o.CompareTag(Tags::TARGET)) {
        HumanGameLink::Current().OnHumanTargetReached(owner.WaveHuman(), &o);
    } else if (o.CompareTag(Tags::GRAVITY_SPHERE)) {
        SwitchToGravityStateIfNeed(ParentObject(o));
    }
}

// The sphere is tried again on stay because a human's state can change while it is already within
// it. One that is knocked over there becomes eligible without a new enter event.
void PhysicsHelper::OnDetectorTriggerStay(engine::Collider& other) {
    if (owner.IsLeaving()) return;
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag(Tags::GRAVITY_SPHERE)) {
        SwitchToGravityStateIfNeed(ParentObject(o));
    } else if (o.CompareTag(Tags::EXIT) && owner.CurrentState() != HumanState::INSIDE_LADLE) {
        if (levelController) levelController->OnHumanExitReached(owner.WaveHuman(), o);
    }
}

void PhysicsHelper::OnDetectorTriggerExit(engine::Collider& other) {
    if (owner.IsLeaving()) return;
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag(Tags::CATCH_ZONE)) {
        IHumanLadle* ladle = HumanLadleLink::Current();
        // When escape is allowed, leaving the catch zone changes nothing yet; leaving the buffer
        // zone decides then.
        if (!ladle || !ladle->AllowHumansToEscapeLadle()) owner.SetOutsideLadle();
    } else if (o.CompareTag(Tags::CATCH_BUFFER_ZONE)) {
        // A rider that may not escape is put back by its ladle state; it never falls out.
        IHumanLadle* ladle = HumanLadleLink::Current();
        if (!ladle || !ladle->AllowHumansToEscapeLadle()) return;
        const HumanState s = owner.CurrentState();
        if (s == HumanState::RAGDOLL_OUTSIDE_LADLE || s == HumanState::GRAVITY) return;
        // Set before the state change, so that the tumbling state starts with its strategy in
        // place.
        owner.SetRunStateSwitchStrategy(RunStateSwitchStrategy::VELOCITY);
        owner.ChangeState(HumanState::RAGDOLL_OUTSIDE_LADLE);
    }
}

void PhysicsHelper::SetRunStartedIfNeed(engine::GameObject& other) {
    // Touching the ladle starts the run only if there is a level controller whose run has not
    // started. The block zone below passes its call on without asking either.
    if (levelController && !levelController->IsRunStarted() && other.CompareTag(Tags::PLAYER)) {
        HumanGameLink::Current().SetRunStartedIfNeed();
        return;
    }
    if (other.CompareTag(Tags::BLOCK_CATCH_ZONE)) HumanGameLink::Current().SetRunStartedIfNeed();
}

void PhysicsHelper::OnEnterCatchZone() {
    IHumanLadle* ladle = HumanLadleLink::Current();
    if (!ladle || !ladle->ShouldAcceptMoreHumansToTheLadle(humanOriginWhenInLadle)) return;
    HumanGameLink::Current().SetRunStartedIfNeed();
    owner.ChangeState(HumanState::INSIDE_LADLE);
}

void PhysicsHelper::KnockOffIfNeed() {
    if (owner.CurrentState() == HumanState::INSIDE_LADLE) return;
    IHumanLadle* ladle = HumanLadleLink::Current();
    // No ladle accepts nobody, but then nothing tagged as the ladle exists either.
    if (ladle && ladle->ShouldAcceptMoreHumansToTheLadle(humanOriginWhenInLadle)) return;
    // Set even for a human already tumbling: one that fell out with VELOCITY is switched to TIME
    // by a later knock, without entering the state a second time.
    owner.SetRunStateSwitchStrategy(RunStateSwitchStrategy::TIME);
    if (owner.CurrentState() != HumanState::RAGDOLL_OUTSIDE_LADLE)
        owner.ChangeState(HumanState::RAGDOLL_OUTSIDE_LADLE);
}

void PhysicsHelper::SwitchToGravityStateIfNeed(engine::GameObject* exit) {
    if (!exit || owner.RefusesGravity()) return;
    if (!GravityTakes(owner.CurrentState(), exit->CompareTag(Tags::EXIT))) return;
    owner.SwitchToGravityState(exit->GetComponent<ExitController>());
}

}  // namespace pellimo
