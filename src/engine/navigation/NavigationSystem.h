// NavigationSystem: the frame system that owns the active navigation mesh, the crowd of agents on
// it and the cache of baked meshes. One per Runtime; NavMeshAgents find it through Current().
//
// Agents move in the fixed step (FixedStep, 0.02 s by default), so they stop with the time scale
// and run at the same rate as physics. The default order (-100) puts the crowd before the physics
// step of the same fixed step, so kinematic bodies follow the positions the agents just took.
// Destinations set in Update are asked for at once and walked from the next fixed step.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/DebugDraw.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"

namespace engine {

class Runtime;

struct NavigationSettings {
    // Box half extents searched for a destination's mesh point: wide and tall, since exits stand
    // above the ground and at the field's edge.
    Vector3 destinationHalfExtents{4.0f, 8.0f, 4.0f};
    // Box half extents searched for the mesh point under an agent being placed.
    Vector3 placementHalfExtents{1.0f, 2.0f, 1.0f};
    // Largest agent radius the crowd is tuned for, units.
    float maxAgentRadius = 1.0f;
    // Agents the crowd holds before it grows (it doubles when full).
    int initialCapacity = 256;
};

class NavigationSystem : public FrameSystem {
public:
    static constexpr int kDefaultOrder = -100;

    // Registers itself on `runtime` (and unregisters when destroyed).
    explicit NavigationSystem(Runtime& runtime, NavigationSettings settings = {}, int order = kDefaultOrder);
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // The system of the current Runtime, or null.
    static NavigationSystem* Current();

    // Makes `mesh` the one agents walk on (null: none); every enabled agent is placed again.
    void SetNavMesh(std::shared_ptr<NavMesh> mesh);
    // Bakes the layout (or takes it from the cache) and makes it the active mesh.
    std::shared_ptr<NavMesh> UseLayout(const NavMeshBuildInput& input);
    const std::shared_ptr<NavMesh>& ActiveNavMesh() const { return mesh_; }
    NavMeshCache& Cache() { return cache_; }
    const NavigationSettings& Settings() const { return settings_; }

    size_t AgentCount() const { return agents_.size(); }
    // Fixed steps run so far.
    uint64_t StepCount() const { return step_; }

    void FixedStep(float dt) override;

    // The mesh outline, each agent's circle, its path corners and a line to its destination.
    void DrawDebug(DebugDraw& draw) const;

private:
    friend class NavMeshAgent;
    struct Crowd;

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    void Place(NavMeshAgent& agent);
    void Unplace(NavMeshAgent& agent);
    void RequestTarget(NavMeshAgent& agent);
    void ResetTarget(NavMeshAgent& agent);
    void PushParams(NavMeshAgent& agent);
    void RebuildCrowd(int capacity);
    void WriteBack(NavMeshAgent& agent, float dt);
    float ComputeRemaining(const NavMeshAgent& agent) const;
    NavMeshPathStatus ComputeStatus(const NavMeshAgent& agent) const;
    bool ComputePending(const NavMeshAgent& agent) const;
    bool ComputeHasPath(const NavMeshAgent& agent) const;
    bool ComputeOnMesh(const NavMeshAgent& agent) const;
    Vector3 ComputeVelocity(const NavMeshAgent& agent) const;

    Runtime& runtime_;
    NavigationSettings settings_;
    NavMeshCache cache_;
    std::shared_ptr<NavMesh> mesh_;
    std::unique_ptr<Crowd> crowd_;
    std::vector<NavMeshAgent*> agents_;
    uint64_t step_ = 0;
};

}  // namespace engine
