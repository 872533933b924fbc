// Headless runs past gravity spheres on the shipped first level (its wave replaced): a runner
// is pulled only by an exit's sphere, escapes through it, and can still be scooped on the way.
#include <filesystem>

#include "GameSceneKit.h"
#include "game/GameController.h"
#include "game/Tags.h"
#include "humans/ExitController.h"
#include "humans/HumanCensus.h"
#include "support/CensusCheck.h"

namespace pellimo::testing {
namespace {

// One human with the wave's only exit straight ahead and a target beside its path, close enough
// that the path crosses the target's gravity sphere but not the target itself.
nlohmann::json PastATargetWave() {
    nlohmann::json wave = FieldWave(nlohmann::json::array({{{"position", {0.0, 0.0, 2.0}}}}));
    wave["exits"] = {{{"position", {0.0, 0.0, 12.0}}, {"config", "exits/Exit.json"}}};
    wave["targets"] = {{{"position", {1.8, 0.0, 6.5}}, {"config", "exits/Target.json"}}};
    return wave;
}

// One human inside the sphere of a slow exit ahead of the ladle: once it runs, the exit pulls it
// slowly enough for a drag up the screen to scoop it on the way.
nlohmann::json InASlowExitsSphereWave() {
    nlohmann::json wave = FieldWave(nlohmann::json::array({{{"position", {0.0, 0.0, 4.0}}}}));
    wave["exits"] = {{{"position", {0.0, 0.0, 7.5}}, {"config", "exits/SlowExit.json"}}};
    return wave;
}

ExitController* Find(GameScene& g, const char* tag) {
    for (ExitController* e : g.Runtime().ActiveScene().FindObjectsOfType<ExitController>())
        if (e->gameObject().CompareTag(tag)) return e;
    return nullptr;
}

float Distance(const engine::Vector3& a, const engine::Vector3& b) {
    return glm::length(a - b);
}

TEST(GravityScenario, ARunnerCrossingATargetsSphereIsPulledOnlyByTheExitsAndEscapes) {
    ContentCopy content;
    PlaceFieldWave(content, PastATargetWave());
    GameScene g("", 7, content.Dir());
    ASSERT_TRUE(g.FramesUntil([&] { return !g.Humans().empty(); }, 5));
    ASSERT_EQ(g.Humans().size(), 1u);
    engine::Ref<HumanController> runner(g.Humans()[0]);
    ExitController* target = Find(g, Tags::TARGET);
    ExitController* exit = Find(g, Tags::EXIT);
    ASSERT_TRUE(target && exit);
    g.Runtime().FindObjectOfType<GameController>()->SetRunStartedIfNeed();

    // Through the target's sphere it keeps running; the exit's sphere takes it.
    float nearestTarget = 1e9f;
    bool otherThanRunningInTargetSphere = false;
    std::optional<float> pulledAt;  // distance to the exit when the pull began
    float worstAim = 1.0f;          // least cosine between the pull and the way to the exit
    int aimSamples = 0;
    ASSERT_TRUE(g.FramesUntil(
        [&] {
            if (!runner.Get() || runner->IsLeaving()) return true;
            const engine::Vector3 p = runner->rbs[0]->Position();
            const float toTarget = Distance(p, target->transform().Position());
            nearestTarget = std::min(nearestTarget, toTarget);
            if (toTarget < target->exitConfig->gravitationRadius)
                otherThanRunningInTargetSphere |= runner->CurrentState() != HumanState::RUN;
            if (runner->CurrentState() == HumanState::GRAVITY) {
                if (!pulledAt) pulledAt = Distance(p, exit->transform().Position());
                const engine::Vector3 v = runner->rbs[0]->Velocity();
                const engine::Vector3 toExit = exit->transform().Position() - p;
                // A standstill has no direction (and would make the aim NaN, which min ignores).
                if (glm::length(v) > 1e-3f && glm::length(toExit) > 1e-3f) {
                    worstAim = std::min(worstAim, glm::dot(glm::normalize(v), glm::normalize(toExit)));
                    ++aimSamples;
                }
            }
            return false;
        },
        600))
        << "the runner never left";
    EXPECT_LT(nearestTarget, target->exitConfig->gravitationRadius - 0.5f);
    EXPECT_GT(nearestTarget, target->exitConfig->interactionRadius + 0.3f);
    EXPECT_FALSE(otherThanRunningInTargetSphere);
    ASSERT_TRUE(pulledAt.has_value()) << "it reached the exit without being pulled";
    EXPECT_LT(*pulledAt, exit->exitConfig->gravitationRadius + 0.1f);
    EXPECT_GT(aimSamples, 0) << "never seen moving while pulled";
    EXPECT_GT(worstAim, 0.9f);  // pulled straight at the exit's centre
    g.Frames(2);
    const HumanCensus census = TakeHumanCensus(g.Level());
    EXPECT_EQ(census.escaped, 1);
    EXPECT_EQ(census.caught, 0);
    testsupport::ExpectEveryHumanCountedOnce(census);
}

TEST(GravityScenario, ARunnerPulledTowardsAnExitCanStillBeScoopedAndRides) {
    ContentCopy content;
    PlaceFieldWave(content, InASlowExitsSphereWave());
    std::filesystem::copy_file(content.Dir() / "exits/Exit.json", content.Dir() / "exits/SlowExit.json");
    content.Patch("exits/SlowExit.json", {{"gravitationRadius", 4.0}, {"gravitationStrength", 0.8}});
    double t = 0.1;
    std::string script;
    for (int i = 0; i < 3; ++i) script += Stroke(t, 0.5, 0.05, 0.95, 0.08);
    GameScene g(script, 7, content.Dir());
    ASSERT_TRUE(g.FramesUntil([&] { return !g.Humans().empty(); }, 5));
    engine::Ref<HumanController> runner(g.Humans()[0]);
    g.Runtime().FindObjectOfType<GameController>()->SetRunStartedIfNeed();
    ASSERT_TRUE(g.FramesUntil([&] { return runner->CurrentState() == HumanState::GRAVITY; }, 5));
    ASSERT_TRUE(g.FramesUntil(
        [&] { return !runner.Get() || runner->CurrentState() == HumanState::INSIDE_LADLE; }, 200))
        << "never scooped, state " << HumanStateName(runner->CurrentState());
    ASSERT_TRUE(runner.Get());
    // It rides on through the exit's sphere, which no longer pulls it, nor does the exit take it;
    // its bodies fall again and come to rest in the bowl.
    ExitController* exit = Find(g, Tags::EXIT);
    float nearestExit = 1e9f;
    // Two seconds: the ride, the stop at the end of the drag, and the rider settling in the bowl.
    for (int i = 0; i < 120; ++i) {
        g.Frames(1);
        ASSERT_TRUE(runner.Get() && !runner->IsLeaving());
        ASSERT_EQ(runner->CurrentState(), HumanState::INSIDE_LADLE);
        nearestExit = std::min(nearestExit,
                               Distance(runner->rbs[0]->Position(), exit->transform().Position()));
    }
    // Carried right through the exit's own trigger.
    EXPECT_LT(nearestExit, exit->exitConfig->interactionRadius);
    EXPECT_EQ(g.Riders(), 1);
    for (engine::Rigidbody* rb : runner->rbs) {
        EXPECT_TRUE(rb->UseGravity());
        EXPECT_FALSE(rb->IsKinematic());
    }
    const engine::Vector3 local =
        g.TheLadle().transform().InverseTransformPoint(runner->rbs[0]->Position());
    EXPECT_LT(std::abs(local.x), 1.6f);
    EXPECT_LT(std::abs(local.z), 1.6f);
    EXPECT_GT(local.y, 0.0f);
    EXPECT_LT(glm::length(runner->rbs[0]->Velocity() - g.TheLadle().Body()->Velocity()), 0.5f);
    EXPECT_EQ(TakeHumanCensus(g.Level()).escaped, 0);
}

}  // namespace
}  // namespace pellimo::testing
