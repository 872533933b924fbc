// Headless runs of humans that a gravity sphere cannot simply pull in, on the shipped first level
// (its wave replaced): one whose way to the target is blocked, and one left sunk into the ground
// by a fall out of the bowl. Either used to hang in GRAVITY for good, and its wave with it.
#include <algorithm>
#include <string>

#include "GameSceneKit.h"
#include "engine/physics/ColliderShapes.h"
#include "game/GameController.h"
#include "humans/HumanCensus.h"
#include "humans/HumanStates.h"
#include "humans/LadleRelatedPropertiesHelper.h"
#include "support/CensusCheck.h"

namespace pellimo::testing {
namespace {

// One human at (x, 0, z), the wave's exits at the far corners and one target at (-2, 0, 6).
nlohmann::json OneHumanBesideATarget(double x, double z) {
    nlohmann::json wave = FieldWave(nlohmann::json::array({{{"position", {x, 0.0, z}}}}));
    wave["targets"] = {{{"position", {-2.0, 0.0, 6.0}}, {"config", "exits/Target.json"}}};
    return wave;
}

// The height of the figure's lowest bone.
float LowestBody(const HumanController& h) {
    float lowest = 1e9f;
    for (const engine::Rigidbody* rb : h.rbs) lowest = std::min(lowest, rb->Position().y);
    return lowest;
}

// The states a human went through, each change once.
struct StatePath {
    std::string text;
    void Note(const HumanController& h) {
        const std::string name = HumanStateName(h.CurrentState());
        if (last != name) text += (text.empty() ? "" : " ") + name;
        last = name;
    }
    std::string last;
};

HumanController& StartRunning(GameScene& g) {
    g.Runtime().FindObjectOfType<GameController>()->SetRunStartedIfNeed();
    g.Frames(2);
    return *g.Humans().at(0);
}

// The human knocked down where it is, as a fall out of the bowl does.
void KnockDown(HumanController& h) {
    h.SetRunStateSwitchStrategy(RunStateSwitchStrategy::VELOCITY);
    h.ChangeState(HumanState::RAGDOLL_OUTSIDE_LADLE);
}

TEST(StuckPullScenario, AHumanWhosePullIsBlockedLetsGoGetsUpAndTheWaveCanEnd) {
    ContentCopy content;
    content.Patch("waves/Level01_Wave1.json", OneHumanBesideATarget(0.3, 6.0));
    GameScene g("", 7, content.Dir());
    ASSERT_TRUE(g.FramesUntil([&] { return !g.Humans().empty(); }, 5));
    // A tall wall between the human and the target, the sphere's pull straight into it.
    engine::GameObject& wall = g.Runtime().ActiveScene().CreateGameObject("Wall");
    wall.transform.SetPosition({-0.6f, 1.0f, 6.0f});
    wall.AddComponent<engine::BoxCollider>().SetSize({0.3f, 4.0f, 8.0f});
    HumanController& h = StartRunning(g);
    KnockDown(h);
    engine::Ref<HumanController> human(&h);

    StatePath path;
    double pulledAt = -1.0, letGoAt = -1.0;
    ASSERT_TRUE(g.FramesUntil(
        [&] {
            if (!human.Get() || human->IsLeaving()) return true;
            path.Note(*human);
            const double now = engine::Time::GameTime();
            if (human->CurrentState() == HumanState::GRAVITY && pulledAt < 0.0) pulledAt = now;
            if (pulledAt >= 0.0 && letGoAt < 0.0 && human->CurrentState() != HumanState::GRAVITY)
                letGoAt = now;
            return human->CurrentState() == HumanState::RUN;
        },
        600))
        << "still " << path.text;
    ASSERT_TRUE(human.Get() && !human->IsLeaving()) << path.text;
    // Pulled against the wall, let go once it came no nearer, then down, up and running; the
    // sphere it still lay in did not take it back while it got up.
    EXPECT_EQ(path.text, "RAGDOLL_OUTSIDE_LADLE GRAVITY RAGDOLL_OUTSIDE_LADLE BLEND_TO_ANIM "
                         "STANDING_UP RUN");
    // (The stall is timed from its last step nearer: the slide up to the wall comes first.)
    EXPECT_GE(letGoAt - pulledAt, HumanGravity::STALL_SECONDS);
    EXPECT_LT(letGoAt - pulledAt, HumanGravity::STALL_SECONDS + 0.5);
    // Running, it heads for an exit and escapes: the wave is decided.
    ASSERT_TRUE(g.FramesUntil([&] { return !human.Get() || human->IsLeaving(); }, 1200))
        << "never left, " << HumanStateName(human->CurrentState());
    g.Frames(2);
    const HumanCensus census = TakeHumanCensus(g.Level());
    EXPECT_EQ(census.escaped, 1);
    EXPECT_EQ(census.remaining, 0);
    testsupport::ExpectEveryHumanCountedOnce(census);
}

// A figure half through the ground when the ground starts to meet it again: as the tumble
// begins after a fall out of the bowl (riders pass through the ground), and as a pull begins.
TEST(StuckPullScenario, AFigureSunkIntoTheGroundIsPutOnItAndReachesTheTarget) {
    struct Case {
        const char* name;
        bool sinkBeforeTheTumble;  // else between the tumble and the pull
    };
    for (const Case c : {Case{"falling out", true}, Case{"pulled", false}}) {
        SCOPED_TRACE(c.name);
        ContentCopy content;
        // Inside the target's sphere only once moved; knocked down out of its reach.
        content.Patch("waves/Level01_Wave1.json", OneHumanBesideATarget(3.0, 12.0));
        GameScene g("", 7, content.Dir());
        ASSERT_TRUE(g.FramesUntil([&] { return !g.Humans().empty(); }, 5));
        HumanController* h = &StartRunning(g);
        // The pose the bot's run left one in: hips 0.4 under the ground, the chest and arms
        // over a unit lower, under the ground's underside, the legs above.
        auto sink = [&](const engine::Vector3& hips) {
            const engine::Vector3 from = h->rbs[0]->Position();
            std::vector<engine::Vector3> to;
            for (size_t i = 0; i < h->rbs.size(); ++i) {
                const bool upper = i >= 1 && i <= 6;
                to.push_back(hips + (h->rbs[i]->Position() - from) +
                             engine::Vector3(0.0f, upper ? -1.1f : 0.0f, 0.0f));
            }
            for (size_t i = 0; i < h->rbs.size(); ++i) {
                h->rbs[i]->transform().SetPosition(to[i]);
                h->rbs[i]->SetVelocity({0.0f, -1.0f, 0.0f});
            }
        };
        const engine::Vector3 inTheSphere(0.2f, -0.4f, 6.0f);
        if (c.sinkBeforeTheTumble) {
            sink(inTheSphere);
            KnockDown(*h);
        } else {
            KnockDown(*h);
            sink(inTheSphere);
        }
        engine::Ref<HumanController> human(h);
        StatePath path;
        float lowestPulled = 1e9f;
        ASSERT_TRUE(g.FramesUntil(
            [&] {
                if (!human.Get() || human->IsLeaving()) return true;
                path.Note(*human);
                if (human->CurrentState() == HumanState::GRAVITY)
                    lowestPulled = std::min(lowestPulled, LowestBody(*human));
                return false;
            },
            300))
            << "still " << path.text << ", lowest body at " << LowestBody(*human);
        // Pulled from on top of the ground (no bone under it, where the hooked chest lay more
        // than a unit down), straight in, without stalling.
        EXPECT_EQ(path.text, "RAGDOLL_OUTSIDE_LADLE GRAVITY");
        EXPECT_GT(lowestPulled, FIELD_GROUND_Y - 0.05f);
        g.Frames(2);
        const HumanCensus census = TakeHumanCensus(g.Level());
        EXPECT_EQ(census.caught, 1);
        testsupport::ExpectEveryHumanCountedOnce(census);
    }
}

}  // namespace
}  // namespace pellimo::testing
