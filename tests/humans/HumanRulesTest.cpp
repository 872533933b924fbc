// The pure rules of the humans: the contact transition table, the obstacle step, the burst latch
// and patrol arrival.
#include <glm/geometric.hpp>
#include <gmock/gmock.h>

#include <cmath>

#include "HumanTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/Tags.h"
#include "humans/ExitController.h"
#include "humans/HumanLadleLink.h"
#include "humans/Obstacle.h"
#include "humans/PatrolPath.h"
#include "humans/PhysicsHelper.h"

namespace pellimo::testing {
namespace {

// A human as the contact rules see it: its state and what was asked of it.
struct FakeHuman : IHumanStateOwner, IWaveHuman {
    // Must be set before HumanObject() is called, which dereferences it unchecked. Assigning a
    // fresh FakeHuman() clears it, so a test that resets the human has to put the pointer back.
    engine::GameObject* object = nullptr;
    HumanState state = HumanState::IDLE;
    // Filled through ChangeState, repeats included: a request for the state the human is already
    // in is still recorded.
    std::vector<HumanState> changes;
    std::vector<RunStateSwitchStrategy> strategies;
    ExitController* gravityTarget = nullptr;
    bool outsideLadle = false;
    bool leaving = false;
    HumanState CurrentState() const override { return state; }
    // The new state applies at once, so a rule that reads CurrentState() after asking for a change
    // sees the result, not the old state.
    void ChangeState(HumanState s) override {
        changes.push_back(s);
        state = s;
    }
    void SetRunStateSwitchStrategy(RunStateSwitchStrategy s) override { strategies.push_back(s); }
    // Goes through ChangeState, so a pull shows up twice: as the target here and as GRAVITY in
    // changes. An empty changes list therefore also proves that no pull was asked for.
    void SwitchToGravityState(ExitController* exit) override {
        gravityTarget = exit;
        ChangeState(HumanState::GRAVITY);
    }
    void SetOutsideLadle() override { outsideLadle = true; }
    bool IsLeaving() const override { return leaving; }
    IWaveHuman& WaveHuman() override { return *this; }
    engine::GameObject& HumanObject() const override { return *object; }
    Currency HumanCurrency() const override { return Currency::POINT; }
};

// Answers the rules' questions from two flags that a test can flip between reports. By default it
// has room and does not let humans escape.
struct FakeLadle : IHumanLadle {
    bool accepts = true;
    bool allowEscape = false;
    bool AllowHumansToEscapeLadle() const override { return allowEscape; }
    bool ShouldAcceptMoreHumansToTheLadle(engine::GameObject*) override { return accepts; }
    void ChangeBlockCatchZoneParametersIfNeed() override {}
};

// Records requests without judging them: each SetRunStartedIfNeed call counts, even when the run
// would already be going, so tests can see how often the rules ask.
struct FakeGame : IHumanGame {
    int runStarts = 0;
    std::vector<engine::GameObject*> targets;
    void SetRunStartedIfNeed() override { ++runStarts; }
    void OnHumanTargetReached(IWaveHuman&, engine::GameObject* target) override { targets.push_back(target); }
};

// The four ways a contact reaches the rules; Report turns each into the matching PhysicsHelper
// call.
enum class Contact { TRIGGER_ENTER, TRIGGER_STAY, TRIGGER_EXIT, COLLISION };

// Joins the fakes to the rules through the two global links. Other builds the touched object in
// the runtime's scene, Report delivers the contact, and the test then reads what the fakes
// recorded.
class ContactRulesTest : public ::testing::Test {
  protected:
    ContactRulesTest() {
        HumanLadleLink::Set(&ladle);
        HumanGameLink::Set(&game);
        human.object = &runtime.ActiveScene().CreateGameObject("Human");
    }
    // The links hold plain pointers to members of this fixture. The destructor body runs before
    // those members are destroyed, so clearing the links here leaves no later test with a dangling
    // ladle or game.
    ~ContactRulesTest() override {
        HumanLadleLink::Set(nullptr);
        HumanGameLink::Set(nullptr);
    }
    // An object tagged `tag`, under a parent tagged `parentTag` (with an ExitController when it
    // is an exit or target) when given.
    engine::Collider& Other(const std::string& tag, const std::string& parentTag = "") {
        engine::GameObject* parent = nullptr;
        // Without a parent tag the object stands alone and exit keeps its former value, so a
        // caller that compares against exit must reset it first.
        if (!parentTag.empty()) {
            parent = &runtime.ActiveScene().CreateGameObject("Parent");
            parent->SetTag(parentTag);
            // The touched object itself gets just a tag and a collider. The controller sits on the
            // parent, which is where a pull has to find its target.
            exit = &parent->AddComponent<ExitController>();
        }
        engine::GameObject& o = parent ? parent->CreateChild("Other") : runtime.ActiveScene().CreateGameObject("Other");
        o.SetTag(tag);
        return o.AddComponent<engine::SphereCollider>();
    }
    void Report(PhysicsHelper& rules, Contact kind, engine::Collider& other) {
        switch (kind) {
            case Contact::TRIGGER_ENTER: rules.OnDetectorTriggerEnter(other); break;
            case Contact::TRIGGER_STAY: rules.OnDetectorTriggerStay(other); break;
            case Contact::TRIGGER_EXIT: rules.OnDetectorTriggerExit(other); break;
            case Contact::COLLISION: {
                // Only the collider and its object are filled in; the other fields of the
                // collision keep their defaults.
                engine::Collision c;
                c.collider = &other;
                c.gameObject = &other.gameObject();
                rules.OnDetectorCollisionEnter(c);
                break;
            }
        }
    }

    // Declared before the fakes, so it is destroyed after them: human.object and exit point at
    // things in its scene.
    engine::Runtime runtime;
    FakeLadle ladle;
    FakeGame game;
    FakeHuman human;
    ExitController* exit = nullptr;
};

// One contact and everything it should cause. Empty lists mean that nothing may be requested, and
// an empty parentTag means the touched object has no parent.
struct Row {
    const char* name;
    HumanState from;
    Contact kind;
    const char* tag;
    const char* parentTag;
    bool ladleAccepts;
    std::vector<HumanState> changes;             // requested, in order
    std::vector<RunStateSwitchStrategy> strategies;
    bool gravityToExit;
};

// Each row sends one contact to a fresh human and a fresh PhysicsHelper and compares the whole
// record, so an extra request fails as surely as a missing one. For a runner entering a full
// ladle's catch zone the record is one change to RAGDOLL_OUTSIDE_LADLE and one TIME strategy. The
// two are kept in separate lists, so their order relative to each other is not checked.
TEST_F(ContactRulesTest, TransitionTable) {
    using S = HumanState;
    using R = RunStateSwitchStrategy;
    // Being knocked off by a full ladle uses TIME, while falling out through the buffer zone uses
    // VELOCITY. In gravity spheres the parent's tag decides together with the state: a rider is
    // pulled by a target but not by an exit, and a runner the other way round.
    const std::vector<Row> rows = {
        {"catch zone with room catches", S::RUN, Contact::TRIGGER_ENTER, Tags::CATCH_ZONE, "", true, {S::INSIDE_LADLE}, {}, false},
        {"catch zone again re-enters", S::INSIDE_LADLE, Contact::TRIGGER_ENTER, Tags::CATCH_ZONE, "", true, {S::INSIDE_LADLE}, {}, false},
        {"full ladle's catch zone knocks off", S::RUN, Contact::TRIGGER_ENTER, Tags::CATCH_ZONE, "", false, {S::RAGDOLL_OUTSIDE_LADLE}, {R::TIME}, false},
        {"full ladle's body knocks off", S::PATROL, Contact::COLLISION, Tags::PLAYER, "", false, {S::RAGDOLL_OUTSIDE_LADLE}, {R::TIME}, false},
        {"tumbling human only restarts its clock", S::RAGDOLL_OUTSIDE_LADLE, Contact::COLLISION, Tags::PLAYER, "", false, {}, {R::TIME}, false},
        {"a rider is not knocked off", S::INSIDE_LADLE, Contact::COLLISION, Tags::PLAYER, "", false, {}, {}, false},
        {"ladle with room does not knock off", S::RUN, Contact::COLLISION, Tags::PLAYER, "", true, {}, {}, false},
        {"falling out of the buffer zone", S::INSIDE_LADLE, Contact::TRIGGER_EXIT, Tags::CATCH_BUFFER_ZONE, "", true, {S::RAGDOLL_OUTSIDE_LADLE}, {R::VELOCITY}, false},
        {"buffer zone exit while tumbling", S::RAGDOLL_OUTSIDE_LADLE, Contact::TRIGGER_EXIT, Tags::CATCH_BUFFER_ZONE, "", true, {}, {}, false},
        {"buffer zone exit while pulled", S::GRAVITY, Contact::TRIGGER_EXIT, Tags::CATCH_BUFFER_ZONE, "", true, {}, {}, false},
        {"rider in a target's sphere", S::INSIDE_LADLE, Contact::TRIGGER_STAY, Tags::GRAVITY_SPHERE, Tags::TARGET, true, {S::GRAVITY}, {}, true},
        {"rider in an exit's sphere stays", S::INSIDE_LADLE, Contact::TRIGGER_STAY, Tags::GRAVITY_SPHERE, Tags::EXIT, true, {}, {}, false},
        {"runner in an exit's sphere", S::RUN, Contact::TRIGGER_ENTER, Tags::GRAVITY_SPHERE, Tags::EXIT, true, {S::GRAVITY}, {}, true},
        {"runner in a target's sphere", S::RUN, Contact::TRIGGER_STAY, Tags::GRAVITY_SPHERE, Tags::TARGET, true, {}, {}, false},
        {"tumbler in any sphere", S::RAGDOLL_OUTSIDE_LADLE, Contact::TRIGGER_STAY, Tags::GRAVITY_SPHERE, Tags::TARGET, true, {S::GRAVITY}, {}, true},
        {"idle human in an exit's sphere", S::IDLE, Contact::TRIGGER_STAY, Tags::GRAVITY_SPHERE, Tags::EXIT, true, {}, {}, false},
        {"patroller in an exit's sphere", S::PATROL, Contact::TRIGGER_STAY, Tags::GRAVITY_SPHERE, Tags::EXIT, true, {}, {}, false},
        {"standing up in an exit's sphere", S::STANDING_UP, Contact::TRIGGER_STAY, Tags::GRAVITY_SPHERE, Tags::EXIT, true, {}, {}, false},
        {"already pulled", S::GRAVITY, Contact::TRIGGER_STAY, Tags::GRAVITY_SPHERE, Tags::EXIT, true, {}, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The reset on the next line would null the pointer, so it is carried over by hand.
        engine::GameObject* object = human.object;
        human = FakeHuman();
        human.object = object;
        // Written directly, not through ChangeState, so the starting state does not appear among
        // the recorded changes.
        human.state = row.from;
        ladle.accepts = row.ladleAccepts;
        ladle.allowEscape = true;  // the shipped ladle's setting; forbidden below
        // Rows without a parent leave exit alone; clearing it keeps a controller from an earlier
        // row out of the comparison.
        exit = nullptr;
        engine::Collider& other = Other(row.tag, row.parentTag);
        PhysicsHelper rules(human, nullptr, nullptr);
        Report(rules, row.kind, other);
        EXPECT_EQ(human.changes, row.changes);
        EXPECT_EQ(human.strategies, row.strategies);
        // The first check also catches a pull in rows that expect none; the second makes sure the
        // pull goes to this row's own controller.
        EXPECT_EQ(human.gravityTarget != nullptr, row.gravityToExit);
        if (row.gravityToExit) {
            EXPECT_EQ(human.gravityTarget, exit);
        }
    }
    // A rider that may not escape never falls out through the buffer zone: it is put back.
    human = FakeHuman();
    human.object = &runtime.ActiveScene().CreateGameObject("Rider");
    human.state = HumanState::INSIDE_LADLE;
    ladle.allowEscape = false;
    PhysicsHelper rules(human, nullptr, nullptr);
    Report(rules, Contact::TRIGGER_EXIT, Other(Tags::CATCH_BUFFER_ZONE, ""));
    EXPECT_TRUE(human.changes.empty());
    EXPECT_TRUE(human.strategies.empty());
}

TEST_F(ContactRulesTest, TargetsExitsAndTheRunStart) {
    PhysicsHelper rules(human, nullptr, nullptr);
    // The tagged object has no parent here, so the target reported to the game is the collider's
    // own object.
    engine::Collider& target = Other(Tags::TARGET);
    rules.OnDetectorTriggerEnter(target);
    EXPECT_THAT(game.targets, ::testing::ElementsAre(&target.gameObject()));
    // The ladle's mouth starts the run (its body only while the run has not started, which needs
    // a level controller); so does a catch.
    rules.OnDetectorTriggerEnter(Other(Tags::BLOCK_CATCH_ZONE));
    EXPECT_EQ(game.runStarts, 1);
    rules.OnDetectorTriggerEnter(Other(Tags::CATCH_ZONE));
    // The fake counts requests, so the catch raises the count from 1 to 2 even though the run was
    // already asked for.
    EXPECT_EQ(game.runStarts, 2);
    // Leaving the catch zone puts the rider back unless the ladle lets humans escape.
    rules.OnDetectorTriggerExit(Other(Tags::CATCH_ZONE));
    EXPECT_TRUE(human.outsideLadle);
    // The fake sets this flag but never clears it. Without the reset, the value from the first
    // exit would fail the check after the second.
    human.outsideLadle = false;
    ladle.allowEscape = true;
    rules.OnDetectorTriggerExit(Other(Tags::CATCH_ZONE));
    EXPECT_FALSE(human.outsideLadle);
}

TEST_F(ContactRulesTest, NothingIsReportedAboutALeavingHuman) {
    PhysicsHelper rules(human, nullptr, nullptr);
    human.leaving = true;
    // The table shows a runner reacting to a catch zone and to an exit's sphere, so silence here
    // comes from the leaving flag and not from the state.
    human.state = HumanState::RUN;
    for (Contact kind : {Contact::TRIGGER_ENTER, Contact::TRIGGER_STAY, Contact::TRIGGER_EXIT, Contact::COLLISION}) {
        for (const char* tag : {Tags::TARGET, Tags::CATCH_ZONE, Tags::PLAYER, Tags::CATCH_BUFFER_ZONE, Tags::EXIT})
            Report(rules, kind, Other(tag));
        // Sent apart from the loop above because the sphere needs a parent with an ExitController
        // to be able to pull.
        Report(rules, kind, Other(Tags::GRAVITY_SPHERE, Tags::EXIT));
    }
    EXPECT_TRUE(game.targets.empty());
    EXPECT_EQ(game.runStarts, 0);
    EXPECT_TRUE(human.changes.empty());
    EXPECT_TRUE(human.strategies.empty());
}

TEST_F(ContactRulesTest, WithoutALadleNobodyIsCaught) {
    // With no ladle linked, entering the catch zone has the same outcome as with a full one: the
    // runner is knocked off instead of caught.
    HumanLadleLink::Set(nullptr);
    PhysicsHelper rules(human, nullptr, nullptr);
    human.state = HumanState::RUN;
    rules.OnDetectorTriggerEnter(Other(Tags::CATCH_ZONE));
    EXPECT_THAT(human.changes, ::testing::ElementsAre(HumanState::RAGDOLL_OUTSIDE_LADLE));
}

// ---- the obstacle step ----

TEST(ObstacleStepTest, StepsAtMostToTheWaypointAndNeverFromItsOwnSpot) {
    // The start shares its height of 0.5 with the waypoints below, so the expected steps run along
    // x. With the waypoint 4 away, a limit of 1 ends at x = 1, and a limit of 10 is cut to the 4
    // that remain.
    const engine::Vector3 a{0.0f, 0.5f, 0.0f};
    struct Case {
        const char* name;
        engine::Vector3 to;
        float maxStep;
        engine::Vector3 expected;
    } cases[] = {
        {"a normal step", {4, 0.5f, 0}, 1.0f, {1, 0.5f, 0}},
        {"a fast step lands on the waypoint", {4, 0.5f, 0}, 10.0f, {4, 0.5f, 0}},
        {"on the waypoint: no step, no NaN", a, 1.0f, a},
        {"closer than 1e-4: no jitter", {5e-5f, 0.5f, 0}, 1.0f, a},
        {"paused (no time): no step", {4, 0.5f, 0}, 0.0f, a},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Vector3 p = Obstacle::StepTowards(a, c.to, c.maxStep);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        // The tolerance is tighter than the 5e-5 offset of the near waypoint, so moving onto that
        // waypoint would fail the case that expects no step.
        EXPECT_LT(glm::distance(p, c.expected), 1e-5f);
    }
}

TEST(ObstacleStepTest, TurnsOnlyAboutTheVertical) {
    const engine::Quaternion none = engine::kIdentityRotation;
    // A waypoint up and to the right: full turn faces +x, level.
    const engine::Quaternion full = Obstacle::TurnTowards(none, {0, 0, 0}, {2, 5, 0}, 1.0f);
    // Forward is +z before the turn. The waypoint's height of 5 must drop out, leaving the flat
    // direction (2, 0, 0), so f should be +x with no tilt.
    const engine::Vector3 f = full * engine::Vector3(0, 0, 1);
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    EXPECT_NEAR(f.y, 0.0f, 1e-5f);
    // A waypoint straight above (or on the spot) gives no heading: the rotation is kept.
    EXPECT_EQ(Obstacle::TurnTowards(none, {0, 0, 0}, {0, 3, 0}, 1.0f), none);
    // Exact equality is meant: with no flat direction to face, the given rotation has to come back
    // unchanged.
    EXPECT_EQ(Obstacle::TurnTowards(none, {0, 0, 0}, {0, 0, 0}, 1.0f), none);
    // A factor above 1 is clamped; a half turn goes halfway.
    EXPECT_EQ(Obstacle::TurnTowards(none, {0, 0, 0}, {2, 0, 0}, 7.0f), Obstacle::TurnTowards(none, {0, 0, 0}, {2, 0, 0}, 1.0f));
    // From +z to +x is a quarter turn, so a factor of 0.5 gives 45 degrees, read back below as the
    // angle of the forward vector from +z.
    const engine::Vector3 h = Obstacle::TurnTowards(none, {0, 0, 0}, {2, 0, 0}, 0.5f) * engine::Vector3(0, 0, 1);
    EXPECT_NEAR(std::atan2(h.x, h.z), glm::radians(45.0f), 1e-3f);
}

TEST(ObstacleStepTest, SpinningObstacleStandsStillWhileTheGameIsPaused) {
    engine::Runtime runtime;
    engine::GameObject& holder = runtime.ActiveScene().CreateGameObject("Obstacle");
    engine::GameObject& body = holder.CreateChild("Body");
    auto config = std::make_shared<ObstacleConfig>();
    config->rotateType = RotateType::RotateAroundItSelf;
    config->rotSpeed = 10.0f;
    auto& obstacle = holder.AddComponent<Obstacle>();
    obstacle.config = config;
    // The component sits on the holder but turns this child, so the rotations below are read from
    // the body.
    obstacle.obstacle = &body;
    runtime.Frame(1.0 / 60.0);
    const engine::Quaternion turned = body.transform.Rotation();
    // Shows that the obstacle does spin while time runs; otherwise standing still during the pause
    // would prove nothing.
    EXPECT_NE(turned, engine::kIdentityRotation);
    engine::Time::SetTimeScale(0.0f);
    runtime.Frame(1.0 / 60.0);
    runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(body.transform.Rotation(), turned);
    // The scale is set on engine::Time, not on this runtime, so it is put back to normal; the last
    // frame then shows that the spin picks up again.
    engine::Time::SetTimeScale(1.0f);
    runtime.Frame(1.0 / 60.0);
    EXPECT_NE(body.transform.Rotation(), turned);
}

// ---- the burst latch ----

TEST(ExitBurstTest, AtMostMaxExplosionsAliveAndASlotFreesAfterTheLifetime) {
    engine::Runtime runtime;
    auto config = std::make_shared<ExitConfig>();
    config->maxExplosions = 5;
    config->burstCount = 10;
    config->burstLifetime = 0.5f;
    engine::GameObject& object = runtime.ActiveScene().CreateGameObject("Exit");
    ExitController& exit = BuildExit(object, config, -1, -1);
    runtime.Frame(1.0 / 60.0);  // Start reads the emitter
    EXPECT_EQ(exit.emissionAmount, 10);
    EXPECT_FLOAT_EQ(exit.explosionEffectLifetime, 0.5f);
    // All six calls come with no frame between them, so no slot can free up in the meantime.
    for (int i = 0; i < 6; ++i) exit.PlayHumanDestructionEffect({0, 0, 0});
    EXPECT_EQ(exit.BurstsPlayed(), 5);  // the sixth finds every slot taken
    EXPECT_EQ(exit.activeExplosionsCount, 5);
    // Five bursts of 10 particles each; the refused sixth adds none.
    EXPECT_EQ(exit.humanBurstParticleSystem.Get()->ParticleCount(), 50);
    for (int i = 0; i < 27; ++i) runtime.Frame(1.0 / 60.0);  // 0.45 s: still alive
    exit.PlayHumanDestructionEffect({0, 0, 0});
    EXPECT_EQ(exit.BurstsPlayed(), 5);
    // 27 + 5 = 32 frames are about 0.533 s, just beyond the lifetime of 0.5 s. The call refused at
    // 0.45 s must not have kept a slot taken.
    for (int i = 0; i < 5; ++i) runtime.Frame(1.0 / 60.0);  // past 0.5 s: the slots free
    EXPECT_EQ(exit.activeExplosionsCount, 0);
    exit.PlayHumanDestructionEffect({0, 0, 0});
    // BurstsPlayed is a running total: it goes from 5 to 6 although the earlier bursts are over
    // and their slots free.
    EXPECT_EQ(exit.BurstsPlayed(), 6);
}

// ---- patrol arrival ----

TEST(PatrolArrivalTest, AWaypointExactlyTwoTenthsAwayCountsAsReached) {
    engine::Runtime runtime;
    engine::GameObject& human = runtime.ActiveScene().CreateGameObject("Human");
    engine::GameObject& pathObject = runtime.ActiveScene().CreateGameObject("Path");
    auto& path = pathObject.AddComponent<PatrolPath>();
    // The path's children are its waypoints, in child order: A has index 0 and B index 1.
    pathObject.CreateChild("A").transform.SetPosition({0.0f, 0.0f, 0.0f});
    pathObject.CreateChild("B").transform.SetPosition({4.0f, 0.0f, 0.0f});
    auto config = std::make_shared<HumanConfig>();
    HumanPatrol patrol(human.transform, nullptr, nullptr, &path, config);
    human.transform.SetPosition({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(patrol.GetPatrolDestination(), engine::Vector3(0.0f, 0.0f, 0.0f));  // child 0 first
    // Arrival is measured against the destination handed in here. Until it is reached,
    // GetPatrolDestination returns nullopt, meaning that there is nothing new to walk to.
    patrol.SetPatrolDestinationIfNeed(engine::Vector3(0.0f), 0.0f);
    human.transform.SetPosition({0.2001f, 0.0f, 0.0f});
    EXPECT_EQ(patrol.GetPatrolDestination(), std::nullopt);  // still walking
    // Exactly 0.2 from A, so the limit itself counts as arrived, where 0.2001 did not. The call
    // then moves on to B.
    human.transform.SetPosition({0.0f, 0.0f, 0.2f});
    EXPECT_EQ(patrol.GetPatrolDestination(), engine::Vector3(4.0f, 0.0f, 0.0f));
    // The index names the waypoint just handed out, B, not the one after it.
    EXPECT_EQ(patrol.NextWaypointIndex(), 1);
    // The distance is 3D: standing under a waypoint 0.25 up is not reaching it.
    patrol.SetPatrolDestinationIfNeed(engine::Vector3(4.0f, 0.25f, 0.0f), 0.0f);
    // Right below the destination: the flat distance is 0, but the full distance is 0.25, more
    // than 0.2, so the human is still on its way.
    human.transform.SetPosition({4.0f, 0.0f, 0.0f});
    EXPECT_EQ(patrol.GetPatrolDestination(), std::nullopt);
}

TEST(PatrolArrivalTest, OneWaypointKeepsTheHumanThereAndNoneLeavesItStanding) {
    engine::Runtime runtime;
    engine::GameObject& human = runtime.ActiveScene().CreateGameObject("Human");
    engine::GameObject& pathObject = runtime.ActiveScene().CreateGameObject("Path");
    auto& path = pathObject.AddComponent<PatrolPath>();
    auto config = std::make_shared<HumanConfig>();
    HumanPatrol empty(human.transform, nullptr, nullptr, &path, config);
    // A path without children yields no destination instead of indexing into an empty list.
    EXPECT_EQ(empty.GetPatrolDestination(), std::nullopt);
    pathObject.CreateChild("Only").transform.SetPosition({1.0f, 0.0f, 0.0f});
    HumanPatrol one(human.transform, nullptr, nullptr, &path, config);
    // The first destination is fed back as the current one, so that the next query can test for
    // arrival at it.
    one.SetPatrolDestinationIfNeed(one.GetPatrolDestination(), 0.0f);
    human.transform.SetPosition({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(one.GetPatrolDestination(), engine::Vector3(1.0f, 0.0f, 0.0f));
    // With a single waypoint the one after index 0 is index 0 again, so arriving hands out the
    // same point instead of running past the end.
    EXPECT_EQ(one.NextWaypointIndex(), 0);
}

}  // namespace
}  // namespace pellimo::testing
