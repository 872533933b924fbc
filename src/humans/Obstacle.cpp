// Obstacles: the frame's move, turn and waypoint step.
#include "humans/Obstacle.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/Tags.h"

namespace pellimo {

// Each frame moves and turns the object held in `obstacle`, then decides where it goes next.
// nextWaypoint carries the state between these steps: empty means standing, set means travelling
// to a position copied from the path child at nextWaypointIndex. The move comes first, so the
// arrival check sees this frame's position. Arrival advances the index, empties nextWaypoint and
// sets waitTill; once game time has passed waitTill, the next child's position is taken.
void Obstacle::Start() {
    if (engine::GameObject* o = obstacle.Get())
        o->SetTag(config->isDeadly ? Tags::DESTROYER_OBSTACLE : Tags::UNTAGGED);
}

void Obstacle::Update() {
    MoveTowards();
    Rotate();
    // waitTill starts at -1, so the first frame already picks a waypoint, and the move towards it
    // begins a frame later. While travelling, waitTill lies in the past and this call is the
    // arrival check of every frame.
    if (waitTill < static_cast<float>(engine::Time::GameTime())) SetPatrolDestination();
}

engine::Vector3 Obstacle::StepTowards(const engine::Vector3& from, const engine::Vector3& to,
                                      float maxStep) {
    const engine::Vector3 delta = to - from;
    const float distance = glm::length(delta);
    // The distance test also keeps the division below away from a zero length.
    if (distance < MIN_MOVE || maxStep <= 0.0f) return from;
    // A fast obstacle would step past its waypoint and back for ever; it lands on it instead.
    return from + delta / distance * std::min(maxStep, distance);
}

engine::Quaternion Obstacle::TurnTowards(const engine::Quaternion& current,
                                         const engine::Vector3& from, const engine::Vector3& to,
                                         float factor) {
    // Only the heading on the ground: a waypoint above or below must not tip the obstacle over.
    engine::Vector3 flat = to - from;
    flat.y = 0.0f;
    const float length = glm::length(flat);
    if (length < MIN_MOVE) return current;
    // The yaw runs from +z towards +x: flat (0, 0, 1) gives 0 degrees, (1, 0, 0) gives 90.
    const float yaw = std::atan2(flat.x, flat.z);
    const engine::Quaternion look = glm::angleAxis(yaw, engine::Vector3(0.0f, 1.0f, 0.0f));
    engine::Quaternion target = look;
    if (glm::dot(current, target) < 0.0f) target = -target;  // the short way round
    return glm::normalize(glm::mix(current, target, std::clamp(factor, 0.0f, 1.0f)));
}

void Obstacle::MoveTowards() {
    engine::GameObject* o = obstacle.Get();
    if (!o || config->speed == 0.0f || !nextWaypoint) return;
    const engine::Vector3 from = o->transform.Position();
    const engine::Vector3 to = StepTowards(from, *nextWaypoint, config->speed * engine::Time::DeltaTime());
    if (to != from) o->transform.SetPosition(to);
}

void Obstacle::Rotate() {
    engine::GameObject* o = obstacle.Get();
    const float dt = engine::Time::DeltaTime();
    // While the game is paused (scaled time 0) nothing turns, the per-frame spin included.
    if (!o || config->rotSpeed == 0.0f || dt == 0.0f) return;
    if (config->rotateType == RotateType::RotateAroundItSelf) {
        o->transform.RotateAroundUp(config->rotSpeed);
        return;
    }
    if (!nextWaypoint) return;
    const engine::Quaternion now = o->transform.Rotation();
    // The factor is a share of the turn that remains, so the turn slows as it closes: rotSpeed 5
    // at a dt of 0.02 covers a tenth of it. From 1 on, the obstacle faces the waypoint at once.
    const engine::Quaternion turned =
        TurnTowards(now, o->transform.Position(), *nextWaypoint, dt * config->rotSpeed);
    if (turned != now) o->transform.SetRotation(turned);
}

size_t Obstacle::WaypointCount() const {
    const engine::GameObject* p = path.Get();
    return p ? p->transform.ChildCount() : 0;
}

void Obstacle::SetPatrolDestination() {
    const size_t count = WaypointCount();
    engine::GameObject* o = obstacle.Get();
    if (count == 0 || !o) return;  // no path: it never travels
    if (nextWaypoint &&
        glm::distance(o->transform.Position(), *nextWaypoint) <= STOPPING_DISTANCE) {
        // Emptying nextWaypoint below stops the travel and the waypoint facing during the wait; a
        // spin around itself goes on. Even with stopTime 0 the next waypoint is taken on a later
        // frame, not in this call.
        CycleWaypointIndex();
        waitTill = static_cast<float>(engine::Time::GameTime()) + config->stopTime;
        nextWaypoint.reset();
        return;
    }
    // A non-zero count means that the path object exists here.
    nextWaypoint = path.Get()->transform.GetChild(static_cast<size_t>(nextWaypointIndex)).Position();
}

void Obstacle::CycleWaypointIndex() {
    const size_t count = WaypointCount();
    if (count > 0) nextWaypointIndex = (nextWaypointIndex + 1) % static_cast<int>(count);
}

}  // namespace pellimo
