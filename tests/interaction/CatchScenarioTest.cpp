// Headless catches on the shipped first level (its first wave replaced by a tight crowd in the
// ladle's path), driven by small input scripts from a fixed seed.
#include <map>

#include "GameSceneKit.h"
#include "humans/HumanLadleStates.h"
#include "support/CensusCheck.h"

namespace pellimo::testing {
namespace {

// Five humans standing close together in front of the ladle, and a target further on.
nlohmann::json CrowdWave(bool withTargetAhead) {
    nlohmann::json wave = FieldWave(FiveInTheLadlesPath());
    if (withTargetAhead)
        wave["targets"].push_back({{"position", {0.0, 0.0, 9.0}}, {"config", "exits/Target.json"}});
    return wave;
}

// One drag straight up the middle of the screen: the ladle runs into the crowd.
std::string DragIntoTheCrowd(int strokes = 1) {
    double t = 0.1;
    std::string script;
    for (int i = 0; i < strokes; ++i) script += Stroke(t, 0.5, 0.05, 0.95, 0.08);
    return script;
}

// Each human's states in the order it entered them, with the game time of each change.
struct StateLog {
    std::map<HumanController*, std::vector<std::pair<HumanState, double>>> log;
    void Note(GameScene& g) {
        for (HumanController* h : g.Humans()) {
            auto& l = log[h];
            if (h->HasState() && (l.empty() || l.back().first != h->CurrentState()))
                l.push_back({h->CurrentState(), engine::Time::GameTime()});
        }
    }
};

// A rider thrown well out of the bowl and beyond the buffer zone, as a hard knock would.
void ThrowOut(GameScene& g, HumanController& rider) {
    const engine::Vector3 side = g.TheLadle().transform().Right();
    const engine::Vector3 away = side * 4.0f + engine::Vector3(0.0f, 0.5f, 0.0f);
    std::vector<engine::Vector3> targets;
    for (engine::Rigidbody* rb : rider.rbs) targets.push_back(rb->Position() + away);
    for (size_t i = 0; i < rider.rbs.size(); ++i) {
        rider.rbs[i]->transform().SetPosition(targets[i]);
        rider.rbs[i]->SetVelocity(side * 5.0f);
    }
}

HumanController* FirstRider(GameScene& g) {
    for (HumanController* h : g.Humans())
        if (h->CurrentState() == HumanState::INSIDE_LADLE) return h;
    return nullptr;
}

class CatchScenario : public ::testing::Test {
  protected:
    void SetUpContent(bool withTargetAhead = false) {
        PlaceFieldWave(content, CrowdWave(withTargetAhead));
    }
    ContentCopy content;
};

TEST_F(CatchScenario, ADragAcrossACrowdScoopsHumansThatRide) {
    SetUpContent();
    GameScene g(DragIntoTheCrowd(2), 7, content.Dir());
    ASSERT_TRUE(g.FramesUntil([&] { return g.Riders() >= 3; }, 150)) << "riders: " << g.Riders();
    // They ride: while the bowl moves on, every rider's main body stays in the bowl, above its
    // floor.
    const engine::Vector3 start = g.TheLadle().transform().Position();
    g.Frames(30);
    EXPECT_GT(glm::length(g.TheLadle().transform().Position() - start), 0.5f);
    int riding = 0;
    for (HumanController* h : g.Humans()) {
        if (h->CurrentState() != HumanState::INSIDE_LADLE) continue;
        ++riding;
        const engine::Vector3 local =
            g.TheLadle().transform().InverseTransformPoint(h->rbs[0]->Position());
        EXPECT_LT(std::abs(local.x), 1.6f);
        EXPECT_LT(std::abs(local.z), 1.6f);
        EXPECT_GT(local.y, 0.0f);
        EXPECT_TRUE(h->rbs[0]->UseGravity());
        EXPECT_FALSE(h->rbs[0]->IsKinematic());
    }
    EXPECT_GE(riding, 3);
    EXPECT_EQ(riding, g.Riders());
    // The report counts the riders as in play.
    const HumanCensus census = TakeHumanCensus(g.Level());
    EXPECT_EQ(census.In(HumanState::INSIDE_LADLE), riding);
    EXPECT_EQ(census.onField, g.Level().HumanCount());
    testsupport::ExpectEveryHumanCountedOnce(census);
}

TEST_F(CatchScenario, AFullLadleKnocksTheNextHumanOffAndItGetsUpAndRuns) {
    SetUpContent();
    content.Patch("ladle/LadleConfig.json", {{"maxHumansInLadle", 2}});
    GameScene g(DragIntoTheCrowd(2), 7, content.Dir());
    StateLog log;
    HumanController* knocked = nullptr;
    ASSERT_TRUE(g.FramesUntil(
        [&] {
            log.Note(g);
            for (HumanController* h : g.Humans())
                if (h->HasState() && h->CurrentState() == HumanState::RAGDOLL_OUTSIDE_LADLE)
                    knocked = h;
            return knocked != nullptr;
        },
        200));
    EXPECT_EQ(g.Riders(), 2);
    EXPECT_FALSE(
        g.TheLadle().ShouldAcceptMoreHumansToTheLadle(*g.TheLadle().HumanOriginWhenInLadle()));
    ASSERT_TRUE(g.FramesUntil(
        [&] {
            log.Note(g);
            return knocked->IsLeaving() || knocked->CurrentState() == HumanState::RUN;
        },
        400));
    ASSERT_FALSE(knocked->IsLeaving());
    const auto& l = log.log[knocked];
    std::vector<HumanState> states;
    for (const auto& [s, at] : l) states.push_back(s);
    // Knocked again while tumbling only restarts the clock, so the tail of the log is exact.
    ASSERT_GE(states.size(), 4u);
    const size_t n = states.size();
    EXPECT_EQ(states[n - 4], HumanState::RAGDOLL_OUTSIDE_LADLE);
    EXPECT_EQ(states[n - 3], HumanState::BLEND_TO_ANIM);
    EXPECT_EQ(states[n - 2], HumanState::STANDING_UP);
    EXPECT_EQ(states[n - 1], HumanState::RUN);
    const HumanConfig& config = *knocked->config;
    const double frame = GameScene::kFrameTime;
    // TIME: up timeThresholdToStartRun after the (last) knock, long before the 3 s cap.
    const double lying = l[n - 3].second - l[n - 4].second;
    EXPECT_GE(lying, config.timeThresholdToStartRun - 1e-6);
    EXPECT_LT(lying, HumanRagdollOutsideLadle::MAX_RAGDOLL_SECONDS - 0.5);
    const double blending = l[n - 2].second - l[n - 3].second;
    EXPECT_NEAR(blending, config.blendTime, 2 * frame);
    // The stand-up clip of its side played to its end event, before the fallback.
    const double standing = l[n - 1].second - l[n - 2].second;
    EXPECT_NEAR(standing, 1.15, 3 * frame);
    EXPECT_TRUE(knocked->navigationAgent->IsActiveAndEnabled());
    EXPECT_NEAR(knocked->transform().Position().y, 0.0f, 0.05f);
}

TEST_F(CatchScenario, RidersCarriedIntoATargetsSphereAreEachCaughtOnce) {
    SetUpContent(/*withTargetAhead=*/true);
    GameScene g(DragIntoTheCrowd(4), 7, content.Dir());
    ASSERT_TRUE(g.FramesUntil([&] { return g.Riders() >= 2; }, 150));
    std::vector<engine::Ref<HumanController>> riders;
    for (HumanController* h : g.Humans())
        if (h->CurrentState() == HumanState::INSIDE_LADLE) riders.emplace_back(h);
    const int riding = static_cast<int>(riders.size());
    ASSERT_TRUE(g.FramesUntil([&] { return g.Riders() == 0; }, 400))
        << g.Riders() << " still riding";
    g.Frames(5);
    // All of them were pulled into the target and counted once each: a second report of one
    // human would count a point for a human no longer on the field.
    for (auto& r : riders) EXPECT_TRUE(!r.Get() || r->IsLeaving());
    EXPECT_GE(g.Level().CurrentWavePointsCount(), riding);
    EXPECT_LE(g.Level().CurrentWavePointsCount() + g.Level().HumanCount(),
              g.Level().HumansCountAtStart());
}

TEST_F(CatchScenario, WithEscapingForbiddenARiderLeavingTheCatchZoneIsPutBack) {
    SetUpContent();
    content.Patch("ladle/LadleConfig.json", {{"allowHumansToEscapeLadle", false}});
    GameScene g(DragIntoTheCrowd(2), 7, content.Dir());
    ASSERT_TRUE(g.FramesUntil([&] { return g.Riders() >= 1; }, 150));
    g.Frames(10);
    HumanController* rider = FirstRider(g);
    ASSERT_NE(rider, nullptr);
    ThrowOut(g, *rider);
    auto local = [&] {
        return g.TheLadle().transform().InverseTransformPoint(rider->rbs[0]->Position());
    };
    ASSERT_TRUE(g.FramesUntil([&] { return std::abs(local().x) < 1.0f; }, 5)) << "not put back";
    EXPECT_EQ(rider->CurrentState(), HumanState::INSIDE_LADLE);
    EXPECT_TRUE(rider->Helper()->IsInsideLadle);
    EXPECT_LT(std::abs(local().z), 1.0f);
    // Moved as one piece and at rest (the bowl's back wall collects it, as at a catch).
    for (engine::Rigidbody* rb : rider->rbs) {
        EXPECT_LT(glm::length(rb->Position() - rider->rbs[0]->Position()), 0.6f);
        EXPECT_LT(glm::length(rb->Velocity()), 0.5f);
    }
    g.Frames(60);
    EXPECT_EQ(rider->CurrentState(), HumanState::INSIDE_LADLE);
    EXPECT_LT(std::abs(local().x), 1.6f);
    EXPECT_LT(std::abs(local().z), 1.6f);
}

TEST_F(CatchScenario, ARiderThrownOutTumblesAndGetsUpOnceAtRest) {
    SetUpContent();
    GameScene g(DragIntoTheCrowd(2), 7, content.Dir());
    ASSERT_TRUE(g.FramesUntil([&] { return g.Riders() >= 1; }, 150));
    g.Frames(10);
    HumanController* rider = FirstRider(g);
    ASSERT_NE(rider, nullptr);
    const int riders = g.Riders();
    ThrowOut(g, *rider);
    ASSERT_TRUE(g.FramesUntil(
        [&] { return rider->CurrentState() == HumanState::RAGDOLL_OUTSIDE_LADLE; }, 5));
    EXPECT_EQ(g.Riders(), riders - 1);  // back on the field: the holder has room again
    EXPECT_FALSE(rider->Helper()->IsInsideLadle);
    // It gets up only once its main body has come to rest (tested every physics tick).
    float lastSpeed = 0.0f;
    ASSERT_TRUE(g.FramesUntil(
        [&] {
            if (rider->CurrentState() == HumanState::RAGDOLL_OUTSIDE_LADLE)
                lastSpeed = glm::length(rider->rbs[0]->Velocity());
            return rider->CurrentState() != HumanState::RAGDOLL_OUTSIDE_LADLE;
        },
        240));
    EXPECT_EQ(rider->CurrentState(), HumanState::BLEND_TO_ANIM);
    EXPECT_LE(lastSpeed, rider->config->velocityThresholdToStartRun + 0.2f);
    ASSERT_TRUE(g.FramesUntil(
        [&] { return rider->IsLeaving() || rider->CurrentState() == HumanState::RUN; }, 200));
    EXPECT_FALSE(rider->IsLeaving());
}


// Finger lines from (x0, y0) to (x1, y1) in `steps` moves of `dt` s, from a landing at t.
std::string Line(double& t, double x0, double y0, double x1, double y1, int steps,
                 double dt = 0.05) {
    char line[96];
    std::snprintf(line, sizeof line, "%.3f down %.3f %.3f\n", t, x0, y0);
    std::string s = line;
    for (int i = 1; i <= steps; ++i) {
        t += dt;
        const double f = static_cast<double>(i) / steps;
        std::snprintf(line, sizeof line, "%.3f move %.3f %.3f\n", t, x0 + (x1 - x0) * f,
                      y0 + (y1 - y0) * f);
        s += line;
    }
    t += dt;
    std::snprintf(line, sizeof line, "%.3f up\n", t);
    s += line;
    t += dt;
    return s;
}

// The shipped level 1: riders scooped up the middle and carried back down to the right, past
// where the ladle starts, are still riders there (the destroyer zone's edge lay inside the
// ladle's reach, and a rider crossing it vanished as caught, far from any target); every catch
// is at the target.
TEST_F(CatchScenario, RidersCarriedBackPastTheLadlesStartStayRidersAndOnlyTheTargetCatches) {
    SetUpContent();
    double t = 0.1;
    std::string script = Stroke(t, 0.5, 0.05, 0.95, 0.08);
    script += Stroke(t, 0.5, 0.05, 0.95, 0.08);
    script += Line(t, 0.3, 0.95, 0.9, 0.05, 60, 1.0 / 60.0);
    GameScene g(script, 7, content.Dir());
    const engine::Vector3 target(-4.0f, 0.0f, 1.0f);
    int points = 0;
    int farRiders = 0;  // the most riders seen beyond the old edge (x > 7 or z < -2)
    float farthestCatch = 0.0f;
    g.FramesUntil(
        [&] {
            const engine::Vector3 p = g.TheLadle().transform().Position();
            if (p.x > 7.0f || p.z < -2.0f) farRiders = std::max(farRiders, g.Riders());
            if (g.Level().CurrentWavePointsCount() > points) {
                points = g.Level().CurrentWavePointsCount();
                farthestCatch = std::max(farthestCatch, glm::length(p - target));
            }
            return false;
        },
        360);
    EXPECT_GT(farRiders, 0) << "the drag never carried a rider past the old edge";
    EXPECT_LT(farthestCatch, 4.5f) << "a catch far from the target";
    EXPECT_EQ(g.Level().CurrentWavePointsCount(), points);
    testsupport::ExpectEveryHumanCountedOnce(TakeHumanCensus(g.Level()));
}

}  // namespace
}  // namespace pellimo::testing
