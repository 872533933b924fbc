// The ground states of a human (patrol, idle, run), the gravity pull of an exit or target, and
// the stand-up wait. Each is one IState<HumanState>, created once per human by HumanController.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/IState.h"
#include "humans/HumanConfig.h"
#include "humans/HumanState.h"

namespace engine {
class Collider;
class Rigidbody;
}

namespace pellimo {

class ExitController;
class LevelController;
class PatrolPath;
class LadleRelatedPropertiesHelper;

// PATROL: walks the patrol path's waypoints in a loop.
class HumanPatrol : public IState<HumanState> {
  public:
    // A waypoint counts as reached within this 3D distance [units] (edges included).
    static constexpr float WALKABLE_STOPPING_DISTANCE = 0.2f;

    HumanPatrol(engine::Transform& transform, engine::Animator* animator,
                engine::NavMeshAgent* navigationAgent, PatrolPath* patrolPath,
                std::shared_ptr<const HumanConfig> config);
    HumanState GetStateLabel() const override { return HumanState::PATROL; }
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override {}
    void OnStop() override {}

    // The next waypoint to give the agent, or none while the last one is still being walked to.
    std::optional<engine::Vector3> GetPatrolDestination();
    void SetPatrolDestinationIfNeed(std::optional<engine::Vector3> worldPosition,
                                    float stoppingDistance);
    void CycleWaypointIndex();
    int NextWaypointIndex() const { return nextWaypointIndex; }

  private:
    engine::Transform& transform;
    engine::Animator* animator;
    engine::NavMeshAgent* navigationAgent;
    engine::Ref<PatrolPath> patrolPath;
    std::shared_ptr<const HumanConfig> config;
    int nextWaypointIndex = 0;
    std::optional<engine::Vector3> nextWaypoint;
};

// IDLE: stands, playing the idle animation.
class HumanIdle : public IState<HumanState> {
  public:
    explicit HumanIdle(engine::Animator* animator) : animator(animator) {}
    HumanState GetStateLabel() const override { return HumanState::IDLE; }
    void OnStart() override {
        if (animator) animator->SetTrigger("idle");
    }
    void OnUpdate() override {}
    void OnFixedUpdate() override {}
    void OnStop() override {}

  private:
    engine::Animator* animator;
};

// RUN: sprints to the level controller's target (the nearest exit, or random field points).
class HumanRun : public IState<HumanState> {
  public:
    // Below this remaining distance [units] on a complete path a new target is asked for.
    static constexpr float ARRIVAL_DISTANCE = 0.1f;
    // An agent that has stood this long [s] on a complete path is as far as it gets: the point
    // lay on the rim of a standing obstacle, out of its reach. It is given a new target.
    static constexpr float REST_SECONDS = 0.5f;
    static constexpr float REST_SPEED = 0.01f;  // [units/s]

    HumanRun(engine::Animator* animator, engine::NavMeshAgent* navigationAgent,
             std::shared_ptr<const HumanConfig> config, LevelController* levelController,
             engine::Transform& transform);
    HumanState GetStateLabel() const override { return HumanState::RUN; }
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override {}
    void OnStop() override {}

  private:
    engine::Animator* animator;
    engine::NavMeshAgent* navigationAgent;
    std::shared_ptr<const HumanConfig> config;
    LevelController* levelController;
    engine::Transform& transform;
    double restSince = -1.0;  // game time the agent came to rest, -1 while it moves
};

// GRAVITY: a limp human pulled towards an exit's or a target's centre. The human goes when it
// enters a "Target" or stays in an "Exit"; its only way out of its own is a pull that stalls
// (onPullStalled). A figure sunk into the ground is lifted onto it at the start.
class HumanGravity : public IState<HumanState> {
  public:
    HumanGravity(engine::GameObject& humanObject, int humanGravityLayer,
                 engine::Collider* bodyCollider, std::vector<engine::Collider*> ragdollColliders,
                 std::vector<engine::Rigidbody*> rbs, engine::NavMeshAgent* navigationAgent,
                 std::shared_ptr<const HumanConfig> config, LadleRelatedPropertiesHelper& helper);
    HumanState GetStateLabel() const override { return HumanState::GRAVITY; }
    void OnStart() override;
    void OnUpdate() override {}
    void OnFixedUpdate() override;
    // Gravity back on for the bodies the start turned it off for: a human pulled towards an
    // exit and then scooped into the ladle must not ride weightless.
    void OnStop() override;

    engine::Ref<ExitController> GravityTarget;
    // Called when the pull has brought the main body no nearer than STALL_PROGRESS [units] to
    // the target for STALL_SECONDS of game time: something the pull cannot pass is in the way,
    // and a human left hanging there would keep its wave from ever ending.
    std::function<void()> onPullStalled;
    static constexpr float STALL_PROGRESS = 0.1f;
    static constexpr double STALL_SECONDS = 3.0;

  private:
    engine::GameObject& humanObject;
    int humanGravityLayer;
    engine::Collider* bodyCollider;
    std::vector<engine::Collider*> ragdollColliders;
    std::vector<engine::Rigidbody*> rbs;
    engine::NavMeshAgent* navigationAgent;
    std::shared_ptr<const HumanConfig> config;
    LadleRelatedPropertiesHelper& helper;
    bool gravityTurnedOff = false;
    float closestDistance = 0.0f;  // main body to the target, the nearest since the start
    double closerSince = 0.0;      // game time it last came STALL_PROGRESS nearer
};

// STANDING_UP: waits for the stand-up animation's end event. If the event never comes (the clip
// was cut short by another transition, the animator was disabled) the human would stand there
// for good and its wave could never end, so after `fallbackSeconds` of game time it gets up
// anyway through the same callback.
class HumanStandingUp : public IState<HumanState> {
  public:
    HumanStandingUp(std::function<void()> onStandUpEnd, float fallbackSeconds)
        : onStandUpEnd(std::move(onStandUpEnd)), fallbackSeconds(fallbackSeconds) {}
    HumanState GetStateLabel() const override { return HumanState::STANDING_UP; }
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override {}
    void OnStop() override {}

  private:
    std::function<void()> onStandUpEnd;
    float fallbackSeconds;
    double startTime = 0.0;
};

}  // namespace pellimo
