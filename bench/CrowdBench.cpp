// Crowd cost per fixed step (0.02 s): 200 agents on a 20 x 40 field with obstacles running to the
// nearest of 4 exits, and put back at their start when they arrive, so the load stays steady.
// _Raw drives a DetourCrowd directly; _Engine runs the same through NavMeshAgent components in a
// Runtime frame. Both walk the same baked mesh with the same agent settings.
#include <benchmark/benchmark.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshNative.h"
#include "engine/navigation/NavigationSystem.h"

namespace {

using engine::Vector3;

// Times one crowd step twice over the same field, start points and exit rule: once on a bare
// dtCrowd, once through engine components. Each benchmark bakes the mesh, draws the start points,
// sends every agent to its nearest exit and runs untimed warm-up steps before the timed loop.
// Agents that arrive go back to their own start and are sent off again, and those respawns are
// counted per step so the two loads can be compared.
constexpr float kStep = 0.02f;
constexpr float kArrival = 2.0f;  // an exit takes an agent this close to its centre (its trigger)
// 50 steps of 0.02 s make 1 s of movement; at acceleration 8 an agent needs about 0.44 s to reach
// speed 3.5, so timing begins with the crowd already under way.
constexpr int kWarmUpSteps = 50;

engine::NavMeshBuildInput CrowdField() {
    engine::NavMeshBuildInput in;
    in.AddGroundRectangle(-10, -20, 10, 20);
    in.AddObstacle({-4, 1, 8}, {3, 1, 0.5f});
    in.AddObstacle({4, 1, -8}, {3, 1, 0.5f});
    in.AddObstacle({0, 1, 0}, {1, 1, 1}, engine::EulerDegrees(0, 45, 0));
    in.AddObstacle({6, 1, 12}, {0.5f, 1, 2});
    return in;
}

// Each exit lies 0.5 outside the ground edge and at height 1. An agent at height 0 therefore
// counts as arrived within about 1.73 horizontally, since 1.73 squared plus 1 is about 4, the
// square of kArrival.
const std::array<Vector3, 4> kExits = {Vector3(0, 1, 20.5f), Vector3(0, 1, -20.5f), Vector3(-10.5f, 1, 0),
                                       Vector3(10.5f, 1, 0)};

// The strict comparison lets the earlier exit win a tie: from (0, 0, 0) both side exits are about
// 10.55 away and the one at x -10.5 is returned.
Vector3 NearestExit(const Vector3& p) {
    Vector3 best = kExits[0];
    for (const Vector3& e : kExits) {
        if (glm::distance(p, e) < glm::distance(p, best)) best = e;
    }
    return best;
}

// Start points spread over the field, clear of the obstacles (same for both benchmarks).
std::vector<Vector3> StartPoints(const engine::NavMesh& mesh, int count) {
    // The fixed seed repeats the same sequence on every call. Dropping the low 8 bits leaves 24,
    // which a float holds exactly, so next() stays in [0, 1) and x in [-8, 8).
    std::vector<Vector3> points;
    uint32_t s = 12345;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    };
    // Rejected points are drawn again, so this ends only when count points lie on walkable ground.
    while (static_cast<int>(points.size()) < count) {
        const Vector3 p(-8.0f + 16.0f * next(), 0.0f, -15.0f + 30.0f * next());
        Vector3 hit;
        // A point inside an obstacle is either not found or moved sideways to the mesh; a shift of
        // 0.01 or more rejects it. The stored point is the snapped one, with the mesh's height.
        if (mesh.SamplePosition(p, {0.1f, 1.0f, 0.1f}, &hit) && std::hypot(hit.x - p.x, hit.z - p.z) < 0.01f) {
            points.push_back(hit);
        }
    }
    return points;
}

dtCrowdAgentParams RawParams() {
    dtCrowdAgentParams p{};
    p.radius = 0.3f;
    p.height = 1.8f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
    // Selects the avoidance slot that BM_Crowd_Raw fills; the index here and the one passed to
    // setObstacleAvoidanceParams must agree.
    p.obstacleAvoidanceType = 1;  // the agent's MEDIUM quality
    return p;
}

void BM_Crowd_Raw(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::shared_ptr<engine::NavMesh> mesh = engine::NavMesh::Bake(CrowdField());
    const std::vector<Vector3> starts = StartPoints(*mesh, count);
    dtCrowd* crowd = dtAllocCrowd();
    // Room for exactly count agents is enough because a respawn removes the old agent before
    // adding the new one. The crowd keeps a plain pointer to the mesh, so mesh has to outlive it.
    crowd->init(count, 1.0f, mesh->GetNative().mesh);
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(1, &avoid);
    const dtCrowdAgentParams params = RawParams();
    const float extents[3] = {4, 8, 4};
    // Snaps the exit to the nearest polygon, as its centre is off the mesh, but returns the centre
    // itself because arrival is measured from there.
    auto send = [&](int idx, const Vector3& from) {
        const Vector3 exit = NearestExit(from);
        dtPolyRef ref = 0;
        float target[3];
        crowd->getNavMeshQuery()->findNearestPoly(&exit.x, extents, crowd->getFilter(0), &ref, target);
        crowd->requestMoveTarget(idx, ref, target);
        return exit;
    };
    std::vector<int> ids(static_cast<size_t>(count));
    std::vector<Vector3> exits(static_cast<size_t>(count)), positions(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        ids[i] = crowd->addAgent(&starts[i].x, &params);
        exits[i] = send(ids[i], starts[i]);
    }
    int64_t respawns = 0;
    auto step = [&] {
        crowd->update(kStep, nullptr);
        for (int i = 0; i < count; ++i) {
            const float* p = crowd->getAgent(ids[i])->npos;
            positions[i] = Vector3(p[0], p[1], p[2]);
            if (glm::distance(positions[i], exits[i]) < kArrival) {
                crowd->removeAgent(ids[i]);
                // The crowd hands out the index, so it is stored again, and the new agent needs
                // its own move request.
                ids[i] = crowd->addAgent(&starts[i].x, &params);
                exits[i] = send(ids[i], starts[i]);
                ++respawns;
            }
        }
    };
    for (int i = 0; i < kWarmUpSteps; ++i) step();
    // Warm-up arrivals are dropped so that the counter covers the timed steps only.
    respawns = 0;
    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(positions.data());
    }
    state.counters["respawns_per_step"] =
        benchmark::Counter(static_cast<double>(respawns) / static_cast<double>(state.iterations()));
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_Crowd_Raw)->Arg(200)->Unit(benchmark::kMicrosecond);

// The game's side of the run: each frame, an agent that reached its exit is put back at its start
// and sent to the nearest exit again.
class Runner : public engine::Component {
public:
    Vector3 start{0.0f};
    // Points at the benchmark's own counter, shared by all runners; it must be set before the
    // first Update.
    int64_t* respawns = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    Vector3 exit{0.0f};
    // Chooses by the current position, so the object has to be placed first. It must also run
    // before the first frame, or Update would measure arrival from the default exit at the origin.
    void Send() {
        exit = NearestExit(transform().Position());
        agent->SetDestination(exit);
    }
    void Update() override {
        if (glm::distance(transform().Position(), exit) < kArrival) {
            agent->Warp(start);
            Send();
            ++*respawns;
        }
    }
};

void BM_Crowd_Engine(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Runtime runtime;
    // Frame is given the same kStep below, so frame time and fixed step are both 0.02 s.
    runtime.Clock().fixedDeltaTime = kStep;
    engine::NavigationSettings settings;
    settings.initialCapacity = count;
    // Declared after runtime, which it is built on, and so destroyed before it.
    engine::NavigationSystem nav(runtime, settings);
    std::shared_ptr<engine::NavMesh> mesh = nav.UseLayout(CrowdField());
    const std::vector<Vector3> starts = StartPoints(*mesh, count);
    int64_t respawns = 0;
    for (int i = 0; i < count; ++i) {
        engine::GameObject& o = runtime.ActiveScene().CreateGameObject("Human");
        o.transform.SetPosition(starts[i]);
        auto& agent = o.AddComponent<engine::NavMeshAgent>();
        auto& runner = o.AddComponent<Runner>();
        runner.start = starts[i];
        runner.respawns = &respawns;
        runner.agent = &agent;
        runner.Send();
    }
    for (int i = 0; i < kWarmUpSteps; ++i) runtime.Frame(kStep);
    respawns = 0;
    for (auto _ : state) runtime.Frame(kStep);
    state.counters["respawns_per_step"] =
        benchmark::Counter(static_cast<double>(respawns) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Crowd_Engine)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
