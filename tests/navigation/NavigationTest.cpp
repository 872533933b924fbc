// Navigation: baking and caching meshes, agents walking, stopping, re-placing and reporting paths.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {
namespace {

// Checks the navigation module from mesh baking up to walking agents. Tests of movement give a
// NavigationSystem a layout, add agents to the same Runtime, set destinations and step frames by
// hand, since paths and motion only come about as frames run. Bake tests skip the scene and query
// a NavMesh directly. Tests that need their own ground, settings or a missing system build their
// own Runtime instead of using the fixture. The step of 0.02 s turns the durations into frame
// counts, so 1 s is 50 frames.
constexpr float kStep = 0.02f;

// A 20 x 40 field with a wall across its middle (x from -6 to 6, z from -0.5 to 0.5).
NavMeshBuildInput FieldWithWall() {
    // Obstacles are given as centre and half extents: centre y 1 with half height 1 stands the
    // wall on the ground, 2 units tall. The gaps beside it run from x = 6 to 10 and from -10 to
    // -6, less the agent's clearance.
    NavMeshBuildInput in;
    in.AddGroundRectangle(-10, -20, 10, 20);
    in.AddObstacle({0, 1, 0}, {6, 1, 0.5f});
    return in;
}

class NavigationTest : public ::testing::Test {
protected:
    // The layout is in place before a test adds its first agent, so each agent finds a mesh when
    // it is enabled.
    NavigationTest() : nav(runtime) { nav.UseLayout(FieldWithWall()); }

    // The position is set before the component is added, because adding it enables the agent at
    // once and the agent starts from where its transform stands.
    NavMeshAgent& MakeAgent(const Vector3& at) {
        GameObject& o = runtime.ActiveScene().CreateGameObject("Human");
        o.transform.SetPosition(at);
        return o.AddComponent<NavMeshAgent>();
    }
    // Runs fixed-step frames until `done` or `seconds` pass; returns whether `done` came true.
    template <class Fn>
    bool RunUntil(float seconds, Fn done) {
        // The count is cut down to whole steps, so a time shorter than one step runs no frame and
        // returns false. `done` is first asked after a frame, never on the starting state.
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            runtime.Frame(kStep);
            if (done()) return true;
        }
        return false;
    }
    void Run(float seconds) {
        RunUntil(seconds, [] { return false; });
    }
    // Looks at the ground plane only and uses strict bounds, so a point exactly on a wall face
    // counts as outside.
    static bool InsideWall(const Vector3& p) { return std::abs(p.x) < 6.0f && std::abs(p.z) < 0.5f; }

    Runtime runtime;
    // Declared after `runtime` because it is built from it; members are destroyed in reverse
    // order, so the system goes first.
    NavigationSystem nav;
};

TEST_F(NavigationTest, AgentWalksAroundObstacleToItsDestination) {
    NavMeshAgent& agent = MakeAgent({0, 0, -5});
    const Vector3 goal(0, 0, 5);
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(std::isinf(agent.RemainingDistance())) << "no path exists before the first step";
    EXPECT_NE(agent.PathStatus(), NavMeshPathStatus::PATH_COMPLETE);

    float widest = 0.0f;
    bool enteredWall = false;
    const bool arrived = RunUntil(20.0f, [&] {
        const Vector3 p = agent.transform().Position();
        widest = std::max(widest, std::abs(p.x));
        enteredWall = enteredWall || InsideWall(p);
        // The status is asked as well as the distance, so that coming to rest at the end of a path
        // that is not complete would not pass as arrival.
        return agent.PathStatus() == NavMeshPathStatus::PATH_COMPLETE && agent.RemainingDistance() < 0.1f;
    });
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(enteredWall);
    EXPECT_GT(widest, 6.0f) << "the straight line is blocked; the agent must go round an end of the wall";
    EXPECT_LT(glm::distance(agent.transform().Position(), goal), 0.15f);
    EXPECT_NEAR(agent.transform().Position().y, 0.0f, 0.01f) << "walks on the ground, not a voxel above it";
    EXPECT_FALSE(agent.PathPending());
}

TEST_F(NavigationTest, DisabledAgentDoesNotMoveAndReportsNoPath) {
    NavMeshAgent& agent = MakeAgent({-8, 0, -10});
    agent.SetDestination({-8, 0, -15});
    Run(0.2f);
    const Vector3 stopped = agent.transform().Position();
    ASSERT_GT(glm::distance(stopped, Vector3(-8, 0, -10)), 0.05f) << "it walked while enabled";
    agent.SetEnabled(false);
    Run(2.0f);
    // Exact equality is meant: a disabled agent must not write its transform at all, not even a
    // tiny correction.
    EXPECT_EQ(agent.transform().Position(), stopped);
    EXPECT_TRUE(std::isinf(agent.RemainingDistance()));
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PATH_INVALID);
    EXPECT_FALSE(agent.IsOnNavMesh());
}

TEST_F(NavigationTest, EnablingAgainStartsFromWhereTheTransformStands) {
    NavMeshAgent& agent = MakeAgent({-8, 0, -10});
    agent.SetDestination({-8, 0, -15});
    Run(0.5f);
    agent.SetEnabled(false);
    // Moved while disabled, so the agent must take its new start from the transform and not resume
    // from its last place near (-8, -10).
    agent.transform().SetPosition({7, 0.6f, 10});  // carried elsewhere while limp, set down above ground
    agent.SetEnabled(true);
    agent.SetDestination({7, 0, 14});
    Run(kStep);
    const Vector3 p = agent.transform().Position();
    // The slack covers the one step already walked: at the default speed of 3.5 that is at most
    // 0.07 units.
    EXPECT_LT(std::abs(p.x - 7.0f) + std::abs(p.z - 10.0f), 0.2f);
    EXPECT_NEAR(p.y, 0.0f, 0.01f) << "placed on the mesh under the transform";
    EXPECT_TRUE(RunUntil(5.0f, [&] { return agent.RemainingDistance() < 0.1f; }));
    EXPECT_LT(glm::distance(agent.transform().Position(), Vector3(7, 0, 14)), 0.15f);
}

TEST_F(NavigationTest, TransformMovedByCodeMovesTheAgent) {
    NavMeshAgent& agent = MakeAgent({-8, 0, -10});
    agent.SetDestination({-8, 0, -12});
    Run(0.2f);
    // This time the agent stays enabled and gets no new destination. It must adopt the new place
    // and still reach the old goal, with the wall now in between: the straight line crosses z = 0
    // at x = -1.5.
    agent.transform().SetPosition({5, 0, 12});
    Run(kStep);
    EXPECT_LT(glm::distance(agent.transform().Position(), Vector3(5, 0, 12)), 0.2f);
    EXPECT_TRUE(RunUntil(15.0f, [&] { return agent.RemainingDistance() < 0.1f; }));
    EXPECT_LT(glm::distance(agent.transform().Position(), Vector3(-8, 0, -12)), 0.15f);
}

TEST_F(NavigationTest, AgentTurnsToFaceWhereItWalksUnlessToldNotTo) {
    NavMeshAgent& turning = MakeAgent({-8, 0, -15});
    NavMeshAgent& fixed = MakeAgent({8, 0, -15});
    fixed.SetUpdateRotation(false);
    turning.SetDestination({-8, 0, -5});  // straight along +z...
    fixed.SetDestination({8, 0, -5});
    turning.transform().SetRotation(EulerDegrees(0, 90, 0));  // ...while facing +x
    Run(1.0f);
    const Vector3 f = turning.transform().Forward();
    // The heading is measured from +z towards +x, so it starts at 90 degrees and has to be within
    // 2 degrees of 0 after one second.
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 0.0f, 2.0f);
    EXPECT_EQ(fixed.transform().Rotation(), kIdentityRotation);
    EXPECT_GT(fixed.transform().Position().z, -13.0f) << "it still walks";
}

TEST_F(NavigationTest, DestinationAboveAndBesideTheMeshIsFound) {
    NavMeshAgent& agent = MakeAgent({0, 0, 15});
    // An exit sphere resting on the ground at the field's edge: its centre is above and outside.
    ASSERT_TRUE(agent.SetDestination({0, 1.0f, 20.5f}));
    ASSERT_TRUE(RunUntil(10.0f, [&] {
        return agent.PathStatus() == NavMeshPathStatus::PATH_COMPLETE && agent.RemainingDistance() < 0.1f;
    }));
    // The ground ends at z = 20 and the mesh about a radius of 0.3 before it, so the agent stops
    // near 19.7. The remaining distance above therefore counts to the point found on the mesh, not
    // to the raw destination.
    EXPECT_GT(agent.transform().Position().z, 19.0f);
}

TEST_F(NavigationTest, DestinationFarFromTheMeshIsInvalid) {
    NavMeshAgent& agent = MakeAgent({0, 0, 15});
    // The goal lies 80 units past the field's edge. The refusal must also leave the agent
    // standing, which the ground distance below checks.
    EXPECT_FALSE(agent.SetDestination({0, 0, 100}));
    Run(0.2f);
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PATH_INVALID);
    EXPECT_TRUE(std::isinf(agent.RemainingDistance()));
    const Vector3 p = agent.transform().Position();
    EXPECT_LT(std::hypot(p.x, p.z - 15.0f), 0.01f);
}

TEST_F(NavigationTest, StoppingDistanceHaltsTheAgentShortOfItsDestination) {
    NavMeshAgent& agent = MakeAgent({-8, 0, -15});
    agent.SetStoppingDistance(2.0f);
    agent.SetDestination({-8, 0, -5});
    // Zero velocity alone would also fit an agent that has not set off yet; the distance bound
    // rules that out, as the walk starts 10 units away.
    ASSERT_TRUE(RunUntil(10.0f, [&] { return agent.Velocity() == Vector3(0.0f) && agent.RemainingDistance() < 2.5f; }));
    const Vector3 stopped = agent.transform().Position();
    Run(1.0f);
    EXPECT_EQ(agent.transform().Position(), stopped);
    EXPECT_LE(agent.RemainingDistance(), 2.0f);
    EXPECT_GT(agent.RemainingDistance(), 1.5f);
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PATH_COMPLETE);
}

TEST(NavigationIslands, DestinationOnAnUnconnectedGroundGivesAPartialPath) {
    Runtime runtime;
    NavigationSystem nav(runtime);
    NavMeshBuildInput in;
    in.AddGroundRectangle(-10, -10, -1, 10);
    in.AddGroundRectangle(1, -10, 10, 10);
    nav.UseLayout(in);
    GameObject& o = runtime.ActiveScene().CreateGameObject("Human");
    o.transform.SetPosition({-5, 0, 0});
    NavMeshAgent& agent = o.AddComponent<NavMeshAgent>();
    // Accepted because the point lies on a mesh; that no path leads there only shows once the path
    // is worked out.
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    for (int i = 0; i < 400; ++i) runtime.Frame(kStep);
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PATH_PARTIAL);
    EXPECT_LT(o.transform.Position().x, -1.0f) << "it waits at the edge of its own ground";
    // The ground ends at x = -1 and the mesh a radius earlier, near -1.3, so the agent should wait
    // between -2 and -1.
    EXPECT_GT(o.transform.Position().x, -2.0f);
}

TEST(NavigationCrowd, CrowdGrowsPastItsInitialCapacity) {
    Runtime runtime;
    NavigationSettings settings;
    // Five agents against room for two, so growth happens while earlier agents already have
    // destinations. They must all still arrive, not just the late ones.
    settings.initialCapacity = 2;
    NavigationSystem nav(runtime, settings);
    nav.UseLayout(FieldWithWall());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 5; ++i) {
        GameObject& o = runtime.ActiveScene().CreateGameObject("Human");
        // Lanes 2 units apart, each with its own goal straight ahead and short of the wall, keep
        // the agents from holding each other up.
        o.transform.SetPosition({-8.0f + 2.0f * static_cast<float>(i), 0, -15});
        agents.push_back(&o.AddComponent<NavMeshAgent>());
        agents.back()->SetDestination({-8.0f + 2.0f * static_cast<float>(i), 0, -10});
    }
    for (int i = 0; i < 300; ++i) runtime.Frame(kStep);
    for (NavMeshAgent* a : agents) {
        EXPECT_TRUE(a->IsOnNavMesh());
        EXPECT_LT(a->RemainingDistance(), 0.1f);
        EXPECT_GT(a->transform().Position().z, -10.2f);
    }
}

TEST(NavigationCrowd, TheSameSceneWalksTheSameWayTwice) {
    auto run = [] {
        Runtime runtime;
        NavigationSystem nav(runtime);
        nav.UseLayout(FieldWithWall());
        std::vector<Transform*> walkers;
        for (int i = 0; i < 12; ++i) {
            GameObject& o = runtime.ActiveScene().CreateGameObject("Human");
            o.transform.SetPosition({-9.0f + 1.5f * static_cast<float>(i), 0, -12.0f + static_cast<float>(i % 3)});
            o.AddComponent<NavMeshAgent>().SetDestination({0, 0, 15});  // all through the same gaps
            walkers.push_back(&o.transform);
        }
        // After 5 s they are still on their way, with at least 25 units to go at a speed of 3.5,
        // so the comparison catches them in mid-walk and not settled at the goal.
        for (int i = 0; i < 250; ++i) runtime.Frame(kStep);
        std::vector<Vector3> out;
        for (Transform* t : walkers) out.push_back(t->Position());
        return out;
    };
    // Each call builds its own runtime and system, and the positions must match exactly, so any
    // dependence on addresses or leftover state would show.
    EXPECT_EQ(run(), run());
}

TEST(NavigationCrowd, AgentWithoutSystemIsASetUpErrorNamingTheObject) {
    Runtime runtime;
    // Must exist before the component is added, since the message is logged during that call.
    LogCapture log;
    GameObject& o = runtime.ActiveScene().CreateGameObject("Lonely");
    NavMeshAgent& agent = o.AddComponent<NavMeshAgent>();
    EXPECT_TRUE(log.Contains("NavMeshAgent on 'Lonely' needs a NavigationSystem")) << "the enable logs it";
    EXPECT_FALSE(agent.SetDestination({1, 0, 1}));
    EXPECT_TRUE(std::isinf(agent.RemainingDistance()));
}

TEST(NavMeshBake, ObstacleFootprintAndAgentClearanceAreNotWalkable) {
    std::shared_ptr<NavMesh> mesh = NavMesh::Bake(FieldWithWall());
    EXPECT_GT(mesh->PolygonCount(), 0);
    Vector3 hit;
    // The query point is inside the wall and the box reaches past both faces, so either side may
    // be returned; hence the absolute value below.
    ASSERT_TRUE(mesh->SamplePosition({0, 0, 0.1f}, {0.5f, 2, 2}, &hit));
    // Half the wall's depth plus the radius gives 0.8; the 0.11 taken off allows for the mesh
    // being built from cells, which leaves 0.69.
    EXPECT_GE(std::abs(hit.z), 0.5f + 0.3f - 0.11f) << "nearest walkable point is a radius away from the wall";
    ASSERT_TRUE(mesh->SamplePosition({3, 0, 5}, {0.5f, 2, 0.5f}, &hit));
    EXPECT_NEAR(hit.x, 3.0f, 1e-3f);
    EXPECT_NEAR(hit.z, 5.0f, 1e-3f);
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 30}, {1, 1, 1}, &hit));

    const NavMeshPath path = mesh->CalculatePath({0, 0, -5}, {0, 0, 5});
    EXPECT_EQ(path.status, NavMeshPathStatus::PATH_COMPLETE);
    // Going round the end at x = 6.3 takes about 2 * 8.04 = 16.1 units, against 10 straight
    // through; 0.5 is slack.
    EXPECT_GT(path.Length(), 2.0f * std::hypot(6.3f, 5.0f) - 0.5f) << "round an end of the wall";
}

TEST(NavMeshBake, RotatedObstacleBlocksItsTurnedFootprint) {
    NavMeshBuildInput in;
    in.AddGroundRectangle(-10, -10, 10, 10);
    in.AddObstacle({0, 1, 0}, {5, 1, 0.5f}, EulerDegrees(0, 90, 0));  // now runs along z
    std::shared_ptr<NavMesh> mesh = NavMesh::Bake(in);
    Vector3 hit;
    // Unturned, the wall would leave (0, 3) free and cover (3, 0); turned, it is the other way
    // round. The two queries together tell a turned footprint from an ignored rotation.
    ASSERT_TRUE(mesh->SamplePosition({0, 0, 3}, {2, 2, 0.2f}, &hit));
    EXPECT_GE(std::abs(hit.x), 0.7f);
    ASSERT_TRUE(mesh->SamplePosition({3, 0, 0}, {0.2f, 2, 0.2f}, &hit));
    EXPECT_NEAR(hit.x, 3.0f, 1e-3f);
}

TEST(NavMeshBake, CacheBakesEachLayoutOnce) {
    NavMeshCache cache;
    NavMeshBuildInput a = FieldWithWall();
    std::shared_ptr<NavMesh> first = cache.GetOrBake(a);
    // A layout built afresh with equal contents must give the same mesh object, so the key is the
    // contents and not the input's identity.
    EXPECT_EQ(cache.GetOrBake(FieldWithWall()), first);
    EXPECT_EQ(cache.BakeCount(), 1);
    NavMeshBuildInput moved = a;
    moved.obstacles[0].center.x += 0.5f;
    EXPECT_NE(moved.Hash(), a.Hash());
    EXPECT_NE(cache.GetOrBake(moved), first);
    NavMeshBuildInput bigger = a;
    // Same geometry as `a` with only a setting changed: the settings belong to the key too.
    bigger.settings.agentRadius = 0.5f;
    EXPECT_NE(cache.GetOrBake(bigger), first);
    EXPECT_EQ(cache.BakeCount(), 3);
    EXPECT_EQ(cache.GetOrBake(a), first);
}

TEST(NavMeshBake, BadInputNamesTheField) {
    struct Case {
        const char* field;
        std::function<void(NavMeshBuildInput&)> spoil;
    };
    // Each entry spoils one thing. For the triangles these are an empty list, an index past the
    // vertices and a count that is not a multiple of three.
    const Case cases[] = {
        {"groundTriangles", [](NavMeshBuildInput& in) { in.groundTriangles.clear(); }},
        {"groundTriangles", [](NavMeshBuildInput& in) { in.groundTriangles[2] = 99; }},
        {"groundTriangles", [](NavMeshBuildInput& in) { in.groundTriangles.pop_back(); }},
        {"groundVertices", [](NavMeshBuildInput& in) { in.groundVertices[0].x = NAN; }},
        {"obstacles", [](NavMeshBuildInput& in) { in.obstacles[0].halfExtents.y = -1; }},
        {"settings.agentRadius", [](NavMeshBuildInput& in) { in.settings.agentRadius = 0; }},
        {"settings.agentMaxSlope", [](NavMeshBuildInput& in) { in.settings.agentMaxSlope = 90; }},
        {"settings.cellSize", [](NavMeshBuildInput& in) { in.settings.cellSize = -0.1f; }},
    };
    for (const Case& c : cases) {
        // A fresh input per case, so exactly one field is bad and the reported name can only come
        // from it.
        NavMeshBuildInput in = FieldWithWall();
        c.spoil(in);
        try {
            NavMesh::Bake(in);
            ADD_FAILURE() << "no error for " << c.field;
        } catch (const ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ParamName(), c.field) << e.what();
        }
    }
}

TEST_F(NavigationTest, DebugDrawOutlinesTheMeshAndTheAgents) {
    NavMeshAgent& agent = MakeAgent({-8, 0, -10});
    agent.SetDestination({8, 0, 10});
    Run(0.1f);
    DebugDrawRecorder recorder;
    nav.DrawDebug(recorder);
    bool wallEdge = false, agentCircle = false, destinationLine = false;
    const Vector3 p = agent.transform().Position();
    // The flags gather over all lines, so the order of drawing does not matter. The wall's side is
    // looked for at z = -0.8, its face at -0.5 plus the radius of 0.3.
    for (const auto& line : recorder.Lines()) {
        // A boundary edge along the wall's side, a radius off it.
        wallEdge = wallEdge || (std::abs(line.from.z + 0.8f) < 0.15f && std::abs(line.to.z + 0.8f) < 0.15f &&
                                std::abs(line.from.x - line.to.x) > 1.0f && std::abs(line.from.x) < 6.5f);
        // Heights are flattened to 0, so the circle may be drawn at any height above the ground.
        agentCircle = agentCircle || std::abs(glm::distance(Vector3(line.from.x, 0, line.from.z), Vector3(p.x, 0, p.z)) -
                                              agent.Radius()) < 1e-3f;
        destinationLine = destinationLine || line.to == Vector3(8, 0, 10);
    }
    EXPECT_TRUE(wallEdge);
    EXPECT_TRUE(agentCircle);
    EXPECT_TRUE(destinationLine);
}

TEST(NavMeshAgentSettings, OutOfRangeValuesAreRejectedByName) {
    Runtime runtime;
    NavigationSystem nav(runtime);
    GameObject& o = runtime.ActiveScene().CreateGameObject("Human");
    NavMeshAgent& agent = o.AddComponent<NavMeshAgent>();
    try {
        agent.SetSpeed(-1);
        ADD_FAILURE();
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "speed");
    }
    EXPECT_THROW(agent.SetRadius(0), ArgumentOutOfRangeError);
    // NaN compares false with everything, so a plain check for negative values would let it
    // through.
    EXPECT_THROW(agent.SetStoppingDistance(NAN), ArgumentOutOfRangeError);
    // The default speed: a rejected value must leave the old one in place.
    EXPECT_EQ(agent.Speed(), 3.5f);
}

}  // namespace
}  // namespace engine
