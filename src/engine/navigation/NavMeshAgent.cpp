// NavMeshAgent: settings and the calls the game makes; the crowd work is NavigationSystem's.
#include "engine/navigation/NavMeshAgent.h"

#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

namespace {

// Holds an agent's settings and destination and passes movement work to the NavigationSystem it is
// registered with. Enabling registers the agent; calls that need the crowd first check for a
// system and a crowd slot, and otherwise give a neutral answer such as infinity, zero or false.
// Setters validate before they store, so a throw keeps the old value, and those that affect
// steering go through ParamsChanged. A destination is stored even without a slot.
float NonNegative(float v, const char* name) {
    if (!(v >= 0.0f) || !std::isfinite(v)) {
        throw ArgumentOutOfRangeError(name, "NavMeshAgent." + std::string(name) + " must be a finite value >= 0, got " +
                                                std::to_string(v));
    }
    return v;
}

// The negated comparison rejects NaN, and the finite check rejects infinity.
float Positive(float v, const char* name) {
    if (!(v > 0.0f) || !std::isfinite(v)) {
        throw ArgumentOutOfRangeError(name, "NavMeshAgent." + std::string(name) + " must be a finite value > 0, got " +
                                                std::to_string(v));
    }
    return v;
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace

NavMeshAgent::NavMeshAgent() = default;

// Covers an agent destroyed while still registered, so the system keeps no pointer to it.
NavMeshAgent::~NavMeshAgent() {
    if (system_) system_->Unregister(*this);
}

void NavMeshAgent::OnEnable() {
    NavigationSystem* system = NavigationSystem::Current();
    if (!system) {
        throw InvalidOperationError("NavMeshAgent on '" + gameObject().Name() +
                                    "' needs a NavigationSystem on the current runtime");
    }
    system->Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (system_) system_->Unregister(*this);
}

// Records the target before looking for a slot, so that an unplaced agent keeps it. False can
// therefore also mean that the target is stored but not yet requested.
bool NavMeshAgent::SetDestination(const Vector3& target) {
    destination_ = target;
    hasDestination_ = true;
    destinationOffMesh_ = false;
    // No step has this number, so the next RemainingDistance call computes afresh instead of
    // returning the old target's value.
    remainingStep_ = UINT64_MAX;
    if (arrived_) {
        arrived_ = false;
        paramsDirty_ = true;
    }
    if (!system_ || crowdIndex_ < 0) return false;
    system_->RequestTarget(*this);
    // RequestTarget reports a target with no mesh point near it through this flag, which is why it
    // is cleared beforehand.
    return !destinationOffMesh_;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    destinationOffMesh_ = false;
    remainingStep_ = UINT64_MAX;
    if (system_ && crowdIndex_ >= 0) system_->ResetTarget(*this);
}

float NavMeshAgent::RemainingDistance() const {
    if (!system_ || crowdIndex_ < 0 || !hasDestination_ || destinationOffMesh_) return kInfinity;
    // The distance is computed at most once per step, however often it is asked for.
    if (remainingStep_ != system_->StepCount()) {
        remaining_ = system_->ComputeRemaining(*this);
        remainingStep_ = system_->StepCount();
    }
    return remaining_;
}

NavMeshPathStatus NavMeshAgent::PathStatus() const {
    if (!system_ || crowdIndex_ < 0 || !hasDestination_ || destinationOffMesh_) return NavMeshPathStatus::PATH_INVALID;
    return system_->ComputeStatus(*this);
}

bool NavMeshAgent::PathPending() const {
    return system_ && crowdIndex_ >= 0 && hasDestination_ && system_->ComputePending(*this);
}

bool NavMeshAgent::HasPath() const {
    return system_ && crowdIndex_ >= 0 && hasDestination_ && !destinationOffMesh_ && system_->ComputeHasPath(*this);
}

bool NavMeshAgent::IsOnNavMesh() const { return system_ && crowdIndex_ >= 0 && system_->ComputeOnMesh(*this); }

Vector3 NavMeshAgent::Velocity() const {
    return system_ && crowdIndex_ >= 0 ? system_->ComputeVelocity(*this) : Vector3(0.0f);
}

// Searches at the height of the feet and adds the offset back: with an offset of 1, a position at
// height 3 is looked up at 2, and a mesh point at 2.1 puts the transform at 3.1.
bool NavMeshAgent::Warp(const Vector3& position) {
    if (!system_ || !system_->ActiveNavMesh()) return false;
    Vector3 onMesh;
    if (!system_->ActiveNavMesh()->SamplePosition(position - Vector3(0, baseOffset_, 0),
                                                  system_->Settings().placementHalfExtents, &onMesh)) {
        return false;
    }
    transform().SetPosition(onMesh + Vector3(0, baseOffset_, 0));
    // The transform is moved first because Place is given no position, just the agent.
    system_->Unplace(*this);
    system_->Place(*this);
    return crowdIndex_ >= 0;
}

void NavMeshAgent::ParamsChanged() {
    // The flag is set even without a slot, so a change made while unplaced is not lost.
    paramsDirty_ = true;
    if (system_ && crowdIndex_ >= 0) system_->PushParams(*this);
}

void NavMeshAgent::SetSpeed(float speed) {
    speed_ = NonNegative(speed, "speed");
    ParamsChanged();
}
void NavMeshAgent::SetAcceleration(float acceleration) {
    acceleration_ = NonNegative(acceleration, "acceleration");
    ParamsChanged();
}
void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    // Turning is not a crowd parameter, so nothing is pushed.
    angularSpeed_ = NonNegative(degreesPerSecond, "angularSpeed");
}
void NavMeshAgent::SetStoppingDistance(float distance) {
    stoppingDistance_ = NonNegative(distance, "stoppingDistance");
    if (arrived_) {
        arrived_ = false;  // checked again against the new distance in the next step
        ParamsChanged();
    }
}
void NavMeshAgent::SetRadius(float radius) {
    radius_ = Positive(radius, "radius");
    ParamsChanged();
}
void NavMeshAgent::SetHeight(float height) {
    height_ = Positive(height, "height");
    ParamsChanged();
}
void NavMeshAgent::SetBaseOffset(float offset) {
    // Negative offsets are allowed; they put the object's origin below the mesh.
    if (!std::isfinite(offset)) throw ArgumentOutOfRangeError("baseOffset", "NavMeshAgent.baseOffset must be finite");
    baseOffset_ = offset;
}
void NavMeshAgent::SetObstacleAvoidance(ObstacleAvoidanceType type) {
    avoidance_ = type;
    ParamsChanged();
}
void NavMeshAgent::SetIsStopped(bool stopped) {
    // The destination is left alone, so clearing the stop lets the agent carry on.
    isStopped_ = stopped;
    ParamsChanged();
}

}  // namespace engine
