// NavMeshAgent: a component that walks its object over the active navigation mesh towards a
// destination, steering around the other agents. It moves the object's transform in the fixed step
// (NavigationSystem). Moving the transform by code (or re-parenting) while the agent is enabled
// places the agent at the new position; enabling it again places it where the transform stands.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavigationSystem;

// How carefully an agent steers around the others: more quality, more time per step.
enum class ObstacleAvoidanceType { NONE = 0, LOW = 1, MEDIUM = 2, GOOD = 3, HIGH = 4 };

class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // Asks for a path to the mesh point nearest `target` (looked up within the system's generous
    // destination half extents, so a point above or just beside the mesh is found). False when no
    // mesh point is near; then the path status is PATH_INVALID. A destination given while the agent
    // is disabled is kept and asked for when it is enabled.
    bool SetDestination(const Vector3& target);
    Vector3 Destination() const { return destination_; }
    // Drops the destination: the agent slows to a stop.
    void ResetPath();

    // Distance along the path to its end, in units; infinite while no path exists (none asked,
    // pending, failed, agent disabled or off the mesh).
    float RemainingDistance() const;
    // PATH_COMPLETE: the path reaches the destination's polygon; PATH_PARTIAL: it ends at the
    // reachable point nearest to it; PATH_INVALID: no path (none asked, pending, failed, disabled).
    NavMeshPathStatus PathStatus() const;
    bool PathPending() const;
    bool HasPath() const;
    bool IsOnNavMesh() const;
    // World velocity, units per second.
    Vector3 Velocity() const;

    // Places the agent (and its transform) at the mesh point nearest `position`; false if none.
    bool Warp(const Vector3& position);

    // Units per second [>= 0], default 3.5.
    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    // Units per second squared [>= 0], default 8.
    float Acceleration() const { return acceleration_; }
    void SetAcceleration(float acceleration);
    // Degrees per second the object turns to face its motion [>= 0], default 120.
    float AngularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond);
    // The agent stops once its remaining distance on a complete path is at or below this [>= 0].
    float StoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance);
    // Size of the agent for steering, units [> 0]; defaults 0.3 and 1.8.
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    // Height of the object's origin above the mesh, units; default 0.
    float BaseOffset() const { return baseOffset_; }
    void SetBaseOffset(float offset);
    ObstacleAvoidanceType ObstacleAvoidance() const { return avoidance_; }
    void SetObstacleAvoidance(ObstacleAvoidanceType type);
    // A stopped agent keeps its path but does not move.
    bool IsStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);
    // Whether the agent writes its position and its facing to the transform (both default true).
    bool UpdatePosition() const { return updatePosition_; }
    void SetUpdatePosition(bool update) { updatePosition_ = update; }
    bool UpdateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool update) { updateRotation_ = update; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    void ParamsChanged();

    NavigationSystem* system_ = nullptr;  // set while enabled; cleared if the system goes first
    int crowdIndex_ = -1;                 // slot in the crowd, -1 while not placed on the mesh
    Vector3 destination_{0.0f};
    bool hasDestination_ = false;
    bool destinationOffMesh_ = false;  // the last destination had no mesh point near it
    bool arrived_ = false;             // stopped within the stopping distance
    bool paramsDirty_ = false;
    Vector3 lastWritten_{0.0f};  // transform position the agent last wrote or was placed at
    mutable uint64_t remainingStep_ = UINT64_MAX;
    mutable float remaining_ = std::numeric_limits<float>::infinity();

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.3f;
    float height_ = 1.8f;
    float baseOffset_ = 0.0f;
    ObstacleAvoidanceType avoidance_ = ObstacleAvoidanceType::MEDIUM;
    bool isStopped_ = false;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
};

}  // namespace engine
