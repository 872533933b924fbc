// Obstacle: a box on the field that travels its closed path, waits stopTime at each waypoint and
// turns as its ObstacleConfig says. Deadly ones are tagged "DestroyerObstacle" (the ladle crashes
// on them), others "Untagged". A travelling or turning obstacle is a kinematic body following its
// transform, so the ladle and ragdolls meet it; a standing one is static and carves the
// navigation mesh.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "humans/ObstacleConfig.h"

namespace pellimo {

class Obstacle : public engine::Component {
  public:
    static constexpr float STOPPING_DISTANCE = 0.1f;  // [units]: a waypoint counts as reached
    // Closer than this [units] there is no direction to move or face: the obstacle keeps still.
    static constexpr float MIN_MOVE = 1e-4f;

    std::shared_ptr<const ObstacleConfig> config;
    engine::Ref<engine::GameObject> obstacle;  // the moving, colliding part
    engine::Ref<engine::GameObject> path;      // its children are the waypoints, in order
    int nextWaypointIndex = 0;
    std::optional<engine::Vector3> nextWaypoint;
    float waitTill = -1.0f;  // game time [s] until which it stands

    void Start() override;
    void Update() override;

    void MoveTowards();
    void Rotate();
    void SetPatrolDestination();
    void CycleWaypointIndex();

    // The step from `from` towards `to` of at most `maxStep`: never past the point, none closer
    // than MIN_MOVE.
    static engine::Vector3 StepTowards(const engine::Vector3& from, const engine::Vector3& to,
                                       float maxStep);
    // `current` turned towards facing `to` from `from` about the vertical only, by `factor`
    // (0..1, normalised interpolation); `current` itself when `to` is closer than MIN_MOVE
    // horizontally.
    static engine::Quaternion TurnTowards(const engine::Quaternion& current,
                                          const engine::Vector3& from, const engine::Vector3& to,
                                          float factor);

  private:
    size_t WaypointCount() const;
};

}  // namespace pellimo
