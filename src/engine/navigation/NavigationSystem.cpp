// NavigationSystem: the crowd behind the agents, stepped in the fixed step, and the write-back of
// agent positions and facings to their transforms.
#include "engine/navigation/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshNative.h"

namespace engine {

namespace {

// Keeps a Detour crowd in step with the engine's agents: agents_ lists the registered agents, and
// an agent's crowdIndex_ is its slot in the crowd, or -1 while it has none. FixedStep carries
// engine-side changes into the crowd, runs the crowd update, then lets WriteBack copy positions
// and facings to the transforms. A new mesh or a larger crowd goes through RebuildCrowd, which
// drops the old slots and places the agents again. The Compute methods index the crowd directly,
// so they need a crowd and a placed agent.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr int kMaxStraightCorners = 256;
// A transform that moved farther than this (squared, units²) since the agent wrote it was moved
// by code: the agent is placed again where it now stands.
constexpr float kMovedByCodeSq = 1e-6f;

struct Registration {
    Runtime* runtime;
    NavigationSystem* system;
};
// A function-local static is built on first use, so a system constructed during static
// initialization still finds the list ready.
std::vector<Registration>& Registrations() {
    static std::vector<Registration> list;
    return list;
}

Vector3 V(const float* p) { return Vector3(p[0], p[1], p[2]); }

// A re-plan that the crowd starts itself passes through the same states, but targetReplan tells it
// apart from a newly requested target, which alone counts as pending.
bool IsPending(const dtCrowdAgent& ag) {
    return !ag.targetReplan && (ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                                ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                                ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

// IsPending is false whenever targetReplan is set, so an agent being re-planned still counts as
// having a path as long as its corridor holds a polygon.
bool HasCorridor(const dtCrowdAgent& ag) {
    return (ag.targetState == DT_CROWDAGENT_TARGET_VALID || (ag.targetReplan && !IsPending(ag))) &&
           ag.corridor.getPathCount() > 0;
}

// Speed is passed in rather than read from the agent, so callers can hand over 0 to hold an agent
// still while it stays in the crowd. The ranges scale with the radius: 0.3 gives a collision range
// of 3.6 and a path optimization range of 9.
dtCrowdAgentParams MakeParams(const NavMeshAgent& a, float radius, float height, float speed, float accel,
                              ObstacleAvoidanceType avoidance) {
    dtCrowdAgentParams p{};
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = accel;
    p.maxSpeed = speed;
    p.collisionQueryRange = radius * 12.0f;
    p.pathOptimizationRange = radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoidance != ObstacleAvoidanceType::NONE) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // Presets count from 0 and NONE has none, so enum value 1 selects preset 0 and value 4
        // preset 3.
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(avoidance) - 1);
    }
    // The same filter 0 is used by KeepOffWalls and RequestTarget, so targets are picked by the
    // rules the agent walks by.
    p.queryFilterType = 0;
    p.userData = const_cast<NavMeshAgent*>(&a);
    return p;
}

// Steering keeps an agent a radius away from the mesh's walls, so a target on a wall (where a
// destination beside the mesh lands) could never be reached: such a target is moved in by the
// radius, and the agent can arrive at it.
void KeepOffWalls(dtCrowd& crowd, float radius, const Vector3& asked, const Vector3& agentPosition, dtPolyRef& ref,
                  float* target) {
    const dtNavMeshQuery* query = crowd.getNavMeshQuery();
    const dtQueryFilter* filter = crowd.getFilter(0);
    float wallDistance = radius;
    float wallPoint[3], normal[3] = {0, 0, 0};
    // The search reaches no farther than the radius, so a distance of at least the radius means no
    // wall is too close and the target stays.
    if (dtStatusFailed(query->findDistanceToWall(ref, target, radius, filter, &wallDistance, wallPoint, normal)) ||
        wallDistance >= radius) {
        return;
    }
    Vector3 inward(normal[0], 0.0f, normal[2]);
    if (wallDistance < 1e-3f || glm::dot(inward, inward) < 1e-6f) {
        // On the wall itself the normal is undefined: go from the asked point (or the agent) inwards.
        inward = V(target) - asked;
        inward.y = 0.0f;
        if (glm::dot(inward, inward) < 1e-6f) {
            inward = agentPosition - V(target);
            inward.y = 0.0f;
        }
        // The asked point and the agent both lie straight above or below the target: there is no
        // direction to take, and normalizing a zero vector would give NaN.
        if (glm::dot(inward, inward) < 1e-6f) return;
    }
    inward = glm::normalize(inward);
    // With radius 0.3 and a wall 0.1 away the target moves 0.22 and ends 0.32 from that wall, just
    // past the radius.
    const Vector3 moved = V(target) + inward * (radius - wallDistance + 0.02f);
    const float extents[3] = {radius, 1.0f, radius};
    dtPolyRef movedRef = 0;
    float onMesh[3];
    // The shifted point may have left the mesh or its height, so it is snapped back. If nothing is
    // found, ref and target both keep their old values; they change only as a pair, since the
    // crowd needs the polygon that goes with the point.
    query->findNearestPoly(&moved.x, extents, filter, &movedRef, onMesh);
    if (!movedRef) return;
    ref = movedRef;
    dtVcopy(target, onMesh);
}

}  // namespace

// Owns the dtCrowd, whose size is fixed by init, so growing means building another. It refers to
// the mesh's dtNavMesh without owning it and must go first: SetNavMesh resets it before swapping
// mesh_, and crowd_ is declared after mesh_, so it is destroyed earlier.
struct NavigationSystem::Crowd {
    dtCrowd* crowd = nullptr;
    int capacity = 0;
    explicit Crowd(int cap, float maxRadius, NavMesh& mesh) : capacity(cap) {
        crowd = dtAllocCrowd();
        if (!crowd || !crowd->init(cap, maxRadius, mesh.GetNative().mesh)) {
            // The destructor does not run when a constructor throws, so the crowd is freed here.
            dtFreeCrowd(crowd);
            throw InvalidOperationError("navigation crowd could not be created for " + std::to_string(cap) + " agents");
        }
        // Four avoidance qualities: sampling grid divisions, rings and depth grow with quality.
        const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
        for (int i = 0; i < 4; ++i) {
            // From the second round on, set 0 already holds the first preset. That does no harm,
            // because the same four fields are overwritten each time.
            dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(0);
            params.velBias = 0.5f;
            params.adaptiveDivs = presets[i][0];
            params.adaptiveRings = presets[i][1];
            params.adaptiveDepth = presets[i][2];
            crowd->setObstacleAvoidanceParams(i, &params);
        }
    }
    ~Crowd() { dtFreeCrowd(crowd); }
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;
};

NavigationSystem::NavigationSystem(Runtime& runtime, NavigationSettings settings, int order)
    : runtime_(runtime), settings_(settings) {
    // Growth doubles the capacity, which would never get away from 0.
    if (settings_.initialCapacity < 1) {
        throw ArgumentOutOfRangeError("initialCapacity", "NavigationSettings.initialCapacity must be >= 1");
    }
    for (const Registration& r : Registrations()) {
        if (r.runtime == &runtime) throw InvalidOperationError("the runtime already has a NavigationSystem");
    }
    Registrations().push_back({&runtime, this});
    runtime_.AddSystem(*this, order);
}

NavigationSystem::~NavigationSystem() {
    runtime_.RemoveSystem(*this);
    std::erase_if(Registrations(), [this](const Registration& r) { return r.system == this; });
    // Agents are not owned and may outlive the system, so their links to it are cut. Their slots
    // vanish with the crowd.
    for (NavMeshAgent* a : agents_) {
        a->system_ = nullptr;
        a->crowdIndex_ = -1;
    }
    agents_.clear();
}

NavigationSystem* NavigationSystem::Current() {
    if (!Runtime::HasCurrent()) return nullptr;
    Runtime* current = &Runtime::Current();
    for (const Registration& r : Registrations()) {
        if (r.runtime == current) return r.system;
    }
    return nullptr;
}

// Agents leave the old crowd while it still exists, then the crowd goes, then its mesh. With a
// null mesh they stay registered but unplaced. The new crowd fits them all from the start: 300
// agents with an initial capacity of 256 give 300.
void NavigationSystem::SetNavMesh(std::shared_ptr<NavMesh> mesh) {
    for (NavMeshAgent* a : agents_) Unplace(*a);
    crowd_.reset();
    mesh_ = std::move(mesh);
    if (mesh_) RebuildCrowd(std::max(settings_.initialCapacity, static_cast<int>(agents_.size())));
}

std::shared_ptr<NavMesh> NavigationSystem::UseLayout(const NavMeshBuildInput& input) {
    std::shared_ptr<NavMesh> mesh = cache_.GetOrBake(input);
    // If the mesh is already active the crowd is left alone, so agents keep their paths.
    if (mesh != mesh_) SetNavMesh(mesh);
    return mesh;
}

// Needs mesh_ set. The indices are cleared first because Place skips an agent that has one. Place
// may call back here when the crowd is full; agents_ does not change meanwhile, so the outer loop
// just skips those already placed.
void NavigationSystem::RebuildCrowd(int capacity) {
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    crowd_.reset();
    crowd_ = std::make_unique<Crowd>(capacity, settings_.maxAgentRadius, *mesh_);
    for (NavMeshAgent* a : agents_) Place(*a);
}

void NavigationSystem::Register(NavMeshAgent& agent) {
    if (agent.system_ == this) return;
    agent.system_ = this;
    // Listed before Place, because a full crowd is rebuilt from agents_ and would otherwise leave
    // this agent out.
    agents_.push_back(&agent);
    Place(agent);
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    Unplace(agent);
    std::erase(agents_, &agent);
    agent.system_ = nullptr;
}

// Does nothing without a crowd or for an agent already placed. An agent with no mesh in reach
// keeps index -1, and FixedStep tries it again.
void NavigationSystem::Place(NavMeshAgent& agent) {
    if (!crowd_ || agent.crowdIndex_ >= 0) return;
    // The transform stands baseOffset_ above the mesh; WriteBack adds the offset back.
    const Vector3 offset(0.0f, agent.baseOffset_, 0.0f);
    Vector3 onMesh;
    if (!mesh_->SamplePosition(agent.transform().Position() - offset, settings_.placementHalfExtents, &onMesh)) return;
    agent.arrived_ = false;
    const dtCrowdAgentParams params = MakeParams(agent, agent.radius_, agent.height_, agent.isStopped_ ? 0.0f : agent.speed_,
                                                 agent.acceleration_, agent.avoidance_);
    const int index = crowd_->crowd->addAgent(&onMesh.x, &params);
    if (index < 0) {
        RebuildCrowd(crowd_->capacity * 2);  // full: grow, which places every agent, this one too
        return;
    }
    agent.crowdIndex_ = index;
    agent.paramsDirty_ = false;
    // The transform's own position, not the snapped one, so the snap does not look like a move by
    // code in the next step.
    agent.lastWritten_ = agent.transform().Position();
    agent.remainingStep_ = UINT64_MAX;
    if (agent.hasDestination_) RequestTarget(agent);
}

void NavigationSystem::Unplace(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->crowd->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
}

// Needs a placed agent. With no mesh around the destination the old target is dropped too, so the
// agent does not go on walking to it.
void NavigationSystem::RequestTarget(NavMeshAgent& agent) {
    const dtNavMeshQuery* query = crowd_->crowd->getNavMeshQuery();
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(&agent.destination_.x, &settings_.destinationHalfExtents.x, crowd_->crowd->getFilter(0), &ref,
                           nearest);
    agent.remainingStep_ = UINT64_MAX;
    if (!ref) {
        agent.destinationOffMesh_ = true;
        crowd_->crowd->resetMoveTarget(agent.crowdIndex_);
        return;
    }
    KeepOffWalls(*crowd_->crowd, agent.radius_, agent.destination_, agent.transform().Position(), ref, nearest);
    crowd_->crowd->requestMoveTarget(agent.crowdIndex_, ref, nearest);
}

void NavigationSystem::ResetTarget(NavMeshAgent& agent) { crowd_->crowd->resetMoveTarget(agent.crowdIndex_); }

// A halted agent gets speed 0 but keeps its target and corridor, so restoring the speed lets it
// walk on.
void NavigationSystem::PushParams(NavMeshAgent& agent) {
    const bool halted = agent.isStopped_ || agent.arrived_;
    const dtCrowdAgentParams params = MakeParams(agent, agent.radius_, agent.height_, halted ? 0.0f : agent.speed_,
                                                 agent.acceleration_, agent.avoidance_);
    crowd_->crowd->updateAgentParameters(agent.crowdIndex_, &params);
    agent.paramsDirty_ = false;
}

void NavigationSystem::FixedStep(float dt) {
    if (!crowd_) return;
    // The agents and their objects lie apart in memory: each walk asks for the ones ahead.
    const auto ahead = [this](size_t i) {
        if (i + kPrefetchAhead < agents_.size()) PrefetchBytes(agents_[i + kPrefetchAhead], sizeof(NavMeshAgent));
        if (i + 2 < agents_.size()) PrefetchBytes(&agents_[i + 2]->gameObject(), 128);
    };
    for (size_t i = 0; i < agents_.size(); ++i) {
        ahead(i);
        NavMeshAgent* a = agents_[i];
        if (a->crowdIndex_ < 0) {
            Place(*a);  // enabled off the mesh: tried again every step
        } else if (const Vector3 d = a->transform().Position() - a->lastWritten_; glm::dot(d, d) > kMovedByCodeSq) {
            // Removing and adding again takes the new position and asks for the destination anew.
            // Place also sends the current parameters, which is why paramsDirty_ is checked only
            // for agents that stayed.
            Unplace(*a);
            Place(*a);
        } else if (a->paramsDirty_) {
            PushParams(*a);
        }
    }
    crowd_->crowd->update(dt, nullptr);
    ++step_;
    for (size_t i = 0; i < agents_.size(); ++i) {
        ahead(i);
        if (agents_[i]->crowdIndex_ >= 0) WriteBack(*agents_[i], dt);
    }
}

void NavigationSystem::WriteBack(NavMeshAgent& agent, float dt) {
    const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
    if (!ag || !ag->active || ag->state == DT_CROWDAGENT_STATE_INVALID) return;
    Transform& t = agent.transform();
    if (agent.updatePosition_) t.SetPosition(V(ag->npos) + Vector3(0.0f, agent.baseOffset_, 0.0f));
    // Read back: through a parent's matrix the stored position may differ in the last bits.
    agent.lastWritten_ = t.Position();

    const float vx = ag->vel[0], vz = ag->vel[2];
    // The limit is a squared speed: below 0.1 units per second the direction is too unsteady to
    // turn by.
    if (agent.updateRotation_ && vx * vx + vz * vz > 0.01f) {
        const float targetYaw = glm::degrees(std::atan2(vx, vz));
        const Vector3 forward = t.Forward();
        const float currentYaw = glm::degrees(std::atan2(forward.x, forward.z));
        // Wraps the difference to the short way round: from 170 to -170 degrees the raw -340
        // becomes 20.
        const float delta = std::remainder(targetYaw - currentYaw, 360.0f);
        const float maxTurn = agent.angularSpeed_ * dt;
        t.SetRotation(EulerDegrees(0.0f, currentYaw + std::clamp(delta, -maxTurn, maxTurn), 0.0f));
    }

    // Only a complete path counts, since the end of a partial one is not the destination.
    if (agent.stoppingDistance_ > 0.0f && !agent.arrived_ && agent.hasDestination_ &&
        ComputeStatus(agent) == NavMeshPathStatus::PATH_COMPLETE &&
        agent.RemainingDistance() <= agent.stoppingDistance_) {
        agent.arrived_ = true;
        dtCrowdAgent* editable = crowd_->crowd->getEditableAgent(agent.crowdIndex_);
        // Speed 0 alone would let the agent brake at its acceleration; clearing the velocities
        // stops it at once. PushParams comes after arrived_ is set, because it reads that flag.
        dtVset(editable->vel, 0, 0, 0);
        dtVset(editable->nvel, 0, 0, 0);
        dtVset(editable->dvel, 0, 0, 0);
        PushParams(agent);
    }
}

// Infinity means no usable path. Otherwise the length comes from the crowd's few stored corners if
// they reach the end: corners 3 and then 4 units on give 7. If they do not, the whole corridor is
// straightened.
float NavigationSystem::ComputeRemaining(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
    if (!ag->active || ag->state == DT_CROWDAGENT_STATE_INVALID || !HasCorridor(*ag)) return kInfinity;
    const int n = ag->ncorners;
    if (n == 0) return dtVdist(ag->npos, ag->corridor.getTarget());  // closer to the end than a corner
    if (ag->cornerFlags[n - 1] & DT_STRAIGHTPATH_END) {
        float sum = dtVdist(ag->npos, &ag->cornerVerts[0]);
        for (int i = 1; i < n; ++i) sum += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
        return sum;
    }
    // More turns than the crowd keeps: straighten the whole corridor.
    float corners[kMaxStraightCorners * 3];
    int count = 0;
    mesh_->GetNative().query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                               ag->corridor.getPathCount(), corners, nullptr, nullptr, &count,
                                               kMaxStraightCorners);
    float sum = 0.0f;
    const float* previous = ag->npos;
    for (int i = 0; i < count; ++i) {
        sum += dtVdist(previous, &corners[i * 3]);
        previous = &corners[i * 3];
    }
    return sum;
}

// A newly requested target has no corridor yet, so it reads as PATH_INVALID until its path is
// found. A corridor that ends on another polygon than the target's is partial.
NavMeshPathStatus NavigationSystem::ComputeStatus(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
    if (!ag->active || !HasCorridor(*ag)) return NavMeshPathStatus::PATH_INVALID;
    if (ag->partial || ag->targetReplan || ag->corridor.getLastPoly() != ag->targetRef) {
        return NavMeshPathStatus::PATH_PARTIAL;
    }
    return NavMeshPathStatus::PATH_COMPLETE;
}

bool NavigationSystem::ComputePending(const NavMeshAgent& agent) const {
    return IsPending(*crowd_->crowd->getAgent(agent.crowdIndex_));
}

bool NavigationSystem::ComputeHasPath(const NavMeshAgent& agent) const {
    return HasCorridor(*crowd_->crowd->getAgent(agent.crowdIndex_));
}

bool NavigationSystem::ComputeOnMesh(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
    return ag->active && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

Vector3 NavigationSystem::ComputeVelocity(const NavMeshAgent& agent) const {
    return V(crowd_->crowd->getAgent(agent.crowdIndex_)->vel);
}

void NavigationSystem::DrawDebug(DebugDraw& draw) const {
    if (mesh_) mesh_->DrawDebug(draw);
    if (!crowd_) return;
    const Vector4 agentColor(0.1f, 0.9f, 0.2f, 1.0f), pathColor(1.0f, 0.85f, 0.1f, 1.0f),
        targetColor(1.0f, 0.3f, 0.2f, 1.0f);
    constexpr int kSegments = 12;
    for (const NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = crowd_->crowd->getAgent(a->crowdIndex_);
        const Vector3 p = V(ag->npos) + Vector3(0.0f, 0.05f, 0.0f);
        for (int i = 0; i < kSegments; ++i) {
            const float a0 = 6.2831853f * static_cast<float>(i) / kSegments;
            const float a1 = 6.2831853f * static_cast<float>(i + 1) / kSegments;
            draw.Line(p + a->radius_ * Vector3(std::cos(a0), 0, std::sin(a0)),
                      p + a->radius_ * Vector3(std::cos(a1), 0, std::sin(a1)), agentColor);
        }
        if (!HasCorridor(*ag)) continue;
        Vector3 previous = p;
        for (int i = 0; i < ag->ncorners; ++i) {
            const Vector3 c = V(&ag->cornerVerts[i * 3]) + Vector3(0.0f, 0.05f, 0.0f);
            draw.Line(previous, c, pathColor);
            previous = c;
        }
        // Drawn to the destination as asked for, which may lie off the mesh or nearer a wall than
        // the target being walked to.
        draw.Line(previous, a->destination_, targetColor);
    }
}

}  // namespace engine
