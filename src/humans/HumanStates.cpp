// The ground states, the gravity pull and the stand-up wait.
#include "humans/HumanStates.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/LevelController.h"
#include "humans/ExitController.h"
#include "humans/LadleRelatedPropertiesHelper.h"
#include "humans/PatrolPath.h"

namespace pellimo {

// ---- HumanPatrol ----

HumanPatrol::HumanPatrol(engine::Transform& transform, engine::Animator* animator,
                         engine::NavMeshAgent* navigationAgent, PatrolPath* patrolPath,
                         std::shared_ptr<const HumanConfig> config)
    : transform(transform), animator(animator), navigationAgent(navigationAgent),
      patrolPath(patrolPath), config(std::move(config)) {}

// Patrolling plays the same "run" animation as HumanRun.
void HumanPatrol::OnStart() {
    if (animator) animator->SetBool("run", true);
}

// Asks every frame, but the agent gets a new order only when a waypoint is due. The stopping
// distance of 0 makes it walk right up to the point, well inside WALKABLE_STOPPING_DISTANCE.
void HumanPatrol::OnUpdate() { SetPatrolDestinationIfNeed(GetPatrolDestination(), 0.0f); }

std::optional<engine::Vector3> HumanPatrol::GetPatrolDestination() {
    PatrolPath* path = patrolPath.Get();
    // A path with no waypoints leaves the human where it is.
    if (!path || path->WaypointCount() == 0) return std::nullopt;
    // On the first call nothing has been handed out yet, so the current index is used without
    // advancing and the patrol begins at waypoint 0. After that the index moves on only once the
    // human is within reach of the remembered point.
    if (nextWaypoint) {
        if (glm::distance(transform.Position(), *nextWaypoint) > WALKABLE_STOPPING_DISTANCE)
            return std::nullopt;
        CycleWaypointIndex();
    }
    return path->Waypoint(static_cast<size_t>(nextWaypointIndex));
}

// An empty position means "keep walking" and changes nothing. The point is remembered even without
// an agent, because GetPatrolDestination measures arrival against it.
void HumanPatrol::SetPatrolDestinationIfNeed(std::optional<engine::Vector3> worldPosition,
                                             float stoppingDistance) {
    if (!worldPosition) return;
    nextWaypoint = worldPosition;
    if (!navigationAgent) return;
    navigationAgent->SetStoppingDistance(stoppingDistance);
    navigationAgent->SetDestination(*worldPosition);
    navigationAgent->SetSpeed(config->speed);
}

void HumanPatrol::CycleWaypointIndex() {
    const PatrolPath* path = patrolPath.Get();
    const int count = path ? static_cast<int>(path->WaypointCount()) : 0;
    // Wraps round at the end: with 3 waypoints the index goes 0, 1, 2, 0. The count check keeps
    // the modulo from dividing by zero.
    if (count > 0) nextWaypointIndex = (nextWaypointIndex + 1) % count;
}

// ---- HumanRun ----

HumanRun::HumanRun(engine::Animator* animator, engine::NavMeshAgent* navigationAgent,
                   std::shared_ptr<const HumanConfig> config, LevelController* levelController,
                   engine::Transform& transform)
    : animator(animator), navigationAgent(navigationAgent), config(std::move(config)),
      levelController(levelController), transform(transform) {}

void HumanRun::OnStart() {
    // The state object is reused for every run of this human, so a rest time left from an earlier
    // run must not count towards being stuck.
    restSince = -1.0;
    if (animator) animator->SetBool("run", true);
    if (!navigationAgent) return;
    // HumanGravity switches the agent off, so it has to be on again before it is given a speed and
    // a destination.
    navigationAgent->SetEnabled(true);
    navigationAgent->SetSpeed(config->speed);
    if (levelController) navigationAgent->SetDestination(levelController->GetTargetToRun(transform.Position()));
}

void HumanRun::OnUpdate() {
    if (!navigationAgent || !navigationAgent->IsActiveAndEnabled() || !levelController) return;
    const float remaining = navigationAgent->RemainingDistance();
    // While the distance is unknown or the path is not complete, neither arrival nor rest can be
    // judged, so the current target stands.
    if (std::isinf(remaining) || navigationAgent->PathStatus() != engine::NavMeshPathStatus::PATH_COMPLETE)
        return;
    const double now = engine::Time::GameTime();
    const bool resting = glm::length(navigationAgent->Velocity()) < REST_SPEED;
    // restSince holds the first moment of an unbroken rest, and a single moving frame clears it.
    // An agent that stops at 10.0 s and stays still counts as stuck from 10.5 s on.
    if (!resting) restSince = -1.0;
    else if (restSince < 0.0) restSince = now;
    const bool stuck = resting && now - restSince >= REST_SECONDS;
    if (std::fabs(remaining) < ARRIVAL_DISTANCE || stuck) {
        // Cleared so that the new target gets its own full REST_SECONDS before the agent can be
        // judged stuck again.
        restSince = -1.0;
        navigationAgent->SetDestination(levelController->GetTargetToRun(transform.Position()));
    }
}

// ---- HumanGravity ----

HumanGravity::HumanGravity(engine::GameObject& humanObject, int humanGravityLayer,
                           engine::Collider* bodyCollider,
                           std::vector<engine::Collider*> ragdollColliders,
                           std::vector<engine::Rigidbody*> rbs,
                           engine::NavMeshAgent* navigationAgent,
                           std::shared_ptr<const HumanConfig> config,
                           LadleRelatedPropertiesHelper& helper)
    : humanObject(humanObject), humanGravityLayer(humanGravityLayer), bodyCollider(bodyCollider),
      ragdollColliders(std::move(ragdollColliders)), rbs(std::move(rbs)),
      navigationAgent(navigationAgent), config(std::move(config)), helper(helper) {}

// GravityTarget has to be set before the state starts. Without it nothing is switched, and
// gravityTurnedOff stays false so that OnStop has nothing to undo.
void HumanGravity::OnStart() {
    if (!GravityTarget.Get()) return;  // no target: nothing pulls
    // A negative layer means there is none to use, and the objects then keep the layers they have.
    if (humanGravityLayer >= 0) {
        humanObject.SetLayer(humanGravityLayer);
        if (bodyCollider) bodyCollider->gameObject().SetLayer(humanGravityLayer);
        for (engine::Collider* c : ragdollColliders) c->gameObject().SetLayer(humanGravityLayer);
    }
    // Only the first two bodies are pulled, so only they lose their gravity. The same bound of 2
    // appears in OnFixedUpdate and OnStop, and the three must stay equal or a body would be left
    // weightless or fall against the pull.
    for (size_t i = 0; i < rbs.size() && i < 2; ++i) rbs[i]->SetUseGravity(false);
    gravityTurnedOff = true;
    if (navigationAgent) navigationAgent->SetEnabled(false);
    helper.RagdollChange(true);
    LiftOutOfTheGround(helper);
    const engine::Vector3 centre = GravityTarget->transform().Position();
    // Measured after the lift, so that the change of height is not mistaken for progress of the
    // pull. The first body in the list stands for the whole human here.
    closestDistance = rbs.empty() ? 0.0f : glm::distance(rbs[0]->Position(), centre);
    closerSince = engine::Time::GameTime();
}

// Sets the velocity anew on each physics step, so the pull has the same speed at any distance and
// overrides what collisions did to these two bodies. With the centre (3, 0, 4) away, a length of 5
// and a strength of 10, the velocity becomes (6, 0, 8).
void HumanGravity::OnFixedUpdate() {
    ExitController* target = GravityTarget.Get();
    if (!target) return;
    const engine::Vector3 centre = target->transform().Position();
    for (size_t i = 0; i < rbs.size() && i < 2; ++i) {
        const engine::Vector3 towards = centre - rbs[i]->Position();
        const float length = glm::length(towards);
        // At the centre there is no direction to pull in; the trigger takes the human there.
        if (length < 1e-4f) continue;
        rbs[i]->SetVelocity(towards / length * target->exitConfig->gravitationStrength);
    }
    if (rbs.empty()) return;
    const float distance = glm::distance(rbs[0]->Position(), centre);
    const double now = engine::Time::GameTime();
    // Compared with the last distance that counted, not with the previous step, so slow progress
    // adds up: from 5.0, 4.95 does not count but 4.89 does and restarts the clock.
    if (distance < closestDistance - STALL_PROGRESS) {
        closestDistance = distance;
        closerSince = now;
    } else if (now - closerSince >= STALL_SECONDS && onPullStalled) {
        // The clock is not restarted here, so the callback comes again on each following step
        // until the state is left or the body gets nearer.
        onPullStalled();
    }
}

// The flag makes this a no-op when OnStart found no target, and a second call harmless.
void HumanGravity::OnStop() {
    if (!gravityTurnedOff) return;
    for (size_t i = 0; i < rbs.size() && i < 2; ++i) rbs[i]->SetUseGravity(true);
    gravityTurnedOff = false;
}

// ---- HumanStandingUp ----

void HumanStandingUp::OnStart() { startTime = engine::Time::GameTime(); }

void HumanStandingUp::OnUpdate() {
    // The start time is not moved on, so past the wait the callback is repeated every frame until
    // the state is left.
    if (engine::Time::GameTime() - startTime >= fallbackSeconds && onStandUpEnd) onStandUpEnd();
}

// ---- names ----

const char* HumanStateName(HumanState state) {
    // There is no default label, so a compiler can warn when a new state lacks a name. A number
    // cast to the enum that matches no state falls through to "?".
    switch (state) {
        case HumanState::PATROL: return "PATROL";
        case HumanState::IDLE: return "IDLE";
        case HumanState::RUN: return "RUN";
        case HumanState::INSIDE_LADLE: return "INSIDE_LADLE";
        case HumanState::RAGDOLL_OUTSIDE_LADLE: return "RAGDOLL_OUTSIDE_LADLE";
        case HumanState::BLEND_TO_ANIM: return "BLEND_TO_ANIM";
        case HumanState::STANDING_UP: return "STANDING_UP";
        case HumanState::GRAVITY: return "GRAVITY";
    }
    return "?";
}

}  // namespace pellimo
