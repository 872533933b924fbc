// Headless scenarios of humans on a field: escaping at exits, patrols, random runs, obstacles,
// crowds from layout lists, destroyer zones, and the one-removal-per-human rule.
#include <glm/geometric.hpp>
#include <gmock/gmock.h>

#include "HumanTestKit.h"
#include "engine/physics/ColliderShapes.h"
#include "game/Tags.h"
#include "game/WaveController.h"
#include "humans/ExitController.h"
#include "humans/HumanCollisionDetector.h"
#include "humans/HumanLadleStates.h"
#include "humans/Obstacle.h"
#include "humans/PatrolPath.h"
#include "support/CensusCheck.h"

namespace pellimo::testing {
namespace {

std::vector<ExitController*> Exits(FieldScenario& s) {
    std::vector<ExitController*> out;
    for (engine::Transform* t : s.Level().CurrentWave()->exitControllerParent.Get()->transform.Children())
        out.push_back(t->gameObject().GetComponent<ExitController>());
    return out;
}

TEST(HumanScenarioTest, IdleHumanRunsToTheNearestExitAndEscapesThereOnce) {
    auto wave = MakeWave({{3.0f, 0.0f, 4.0f}});
    wave->exits = {{{-4.0f, 0.0f, 12.0f}}, {{4.0f, 0.0f, 12.0f}}};  // the second is nearer
    CountingSound sound;
    FieldScenarioSetup setup = FieldSetup(wave);
    setup.sound = &sound;
    FieldScenario s(setup);
    ASSERT_EQ(s.Census().In(HumanState::IDLE), 1);
    s.Frames(60);  // no run yet: it stays
    EXPECT_EQ(s.Census().In(HumanState::IDLE), 1);
    HumanController* human = s.Humans().at(0);
    const engine::Vector3 start = human->transform().Position();
    EXPECT_LT(glm::distance(start, engine::Vector3(3.0f, 0.0f, 4.0f)), 0.05f);

    s.StartRun();
    s.Frames(1);
    EXPECT_EQ(s.Census().In(HumanState::RUN), 1);
    ASSERT_TRUE(s.FramesUntil([&] { return s.Level().HumanCount() == 0; }, 600));
    const auto exits = Exits(s);
    EXPECT_EQ(exits[0]->BurstsPlayed(), 0);
    EXPECT_EQ(exits[1]->BurstsPlayed(), 1);
    EXPECT_EQ(sound.exitSounds, 1);
    EXPECT_EQ(s.Census().escaped, 1);
    EXPECT_EQ(s.Census().caught, 0);
    testsupport::ExpectEveryHumanCountedOnce(s.Census());
    // Standing in the exit for more steps counts nothing more.
    s.Frames(30);
    EXPECT_EQ(sound.exitSounds, 1);
    EXPECT_EQ(exits[1]->BurstsPlayed(), 1);
}

TEST(HumanScenarioTest, RunningHumanIsPulledByTheExitsGravitySphere) {
    auto wave = MakeWave({{0.0f, 0.0f, 4.0f}});
    wave->exits = {{{0.0f, 0.0f, 12.0f}}};
    FieldScenario s(FieldSetup(wave));
    s.StartRun();
    HumanController* human = s.Humans().at(0);
    engine::Ref<HumanController> ref(human);
    ASSERT_TRUE(s.FramesUntil([&] { return !ref.Get() || human->CurrentState() == HumanState::GRAVITY; }, 600));
    ASSERT_TRUE(ref.Get());
    EXPECT_TRUE(human->Helper()->IsRagdoll());
    EXPECT_FALSE(human->navigationAgent->Enabled());
    EXPECT_EQ(human->GravityState()->GravityTarget.Get(), Exits(s)[0]);
    EXPECT_EQ(human->bodyCollider->gameObject().Layer(), engine::Layers::NameToLayer("HumanGravity"));
}

TEST(HumanScenarioTest, PatrollingHumanFollowsItsClosedRoute) {
    auto wave = MakeWave({{-2.0f, 0.0f, 3.0f}});
    wave->humans[0].patrolPath = {{-2.0f, 0.0f, 3.0f}, {2.0f, 0.0f, 3.0f}, {2.0f, 0.0f, 6.0f}};
    wave->exits = {{{0.0f, 0.0f, 14.0f}}};
    FieldScenario s(FieldSetup(wave));
    ASSERT_EQ(s.Census().In(HumanState::PATROL), 1);
    HumanController* human = s.Humans().at(0);
    const auto& route = wave->humans[0].patrolPath;
    std::vector<int> reached;
    for (int frame = 0; frame < 60 * 12 && reached.size() < 5; ++frame) {
        s.Frames(1);
        for (int i = 0; i < 3; ++i) {
            const bool near = glm::distance(human->transform().Position(), route[static_cast<size_t>(i)]) <=
                              HumanPatrol::WALKABLE_STOPPING_DISTANCE;
            if (near && (reached.empty() || reached.back() != i)) reached.push_back(i);
        }
    }
    // 0, 1, 2, then back to 0 and on: a closed loop in order.
    EXPECT_THAT(reached, ::testing::ElementsAre(0, 1, 2, 0, 1));
    EXPECT_EQ(human->CurrentState(), HumanState::PATROL);
}

TEST(HumanScenarioTest, RandomRunnersKeepPickingFreshPointsInsideTheBorders) {
    auto wave = MakeWave({{0.0f, 0.0f, 5.0f}, {1.0f, 0.0f, 5.0f}});
    wave->borders = WaveBorders{{-3.0f, 2.0f}, {3.0f, 8.0f}};
    FieldScenario s(FieldSetup(wave, true));
    s.StartRun();
    std::vector<engine::Vector3> destinations;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        s.Frames(1);
        for (HumanController* h : s.Humans()) {
            const engine::Vector3 d = h->navigationAgent->Destination();
            if (destinations.empty() || glm::distance(destinations.back(), d) > 1e-3f) destinations.push_back(d);
        }
    }
    EXPECT_GE(destinations.size(), 6u);
    for (const engine::Vector3& d : destinations) {
        EXPECT_GE(d.x, -3.0f);
        EXPECT_LE(d.x, 3.0f);
        EXPECT_GE(d.z, 2.0f);
        EXPECT_LE(d.z, 8.0f);
    }
    EXPECT_EQ(s.Census().In(HumanState::RUN), 2);
}

TEST(HumanScenarioTest, ObstacleTravelsWaitsAtEachWaypointAndFacesTheNext) {
    auto wave = MakeWave({{0.0f, 0.0f, 2.0f}});
    wave->exits = {{{0.0f, 0.0f, 14.0f}}};
    auto field = MakeFieldContent();
    auto slider = std::make_shared<ObstacleConfig>();
    slider->speed = 2.0f;
    slider->rotSpeed = 5.0f;
    slider->stopTime = 1.0f;
    field->obstacles["obstacles/Slider.json"] = slider;
    WaveObstacle o;
    o.config = "obstacles/Slider.json";
    o.position = {-3.0f, 0.5f, 9.0f};
    o.path = {{-3.0f, 0.5f, 9.0f}, {3.0f, 0.5f, 9.0f}};  // authored on its first waypoint
    wave->obstacles = {o};
    FieldScenario s(FieldSetup(wave, false, field));
    Obstacle* obstacle = s.Level().CurrentWave()->gameObject().GetComponentInChildren<Obstacle>();
    ASSERT_NE(obstacle, nullptr);
    engine::Transform& body = obstacle->obstacle.Get()->transform;
    EXPECT_NE(body.gameObject().GetComponent<engine::Rigidbody>(), nullptr);  // kinematic mover
    // Standing on its first waypoint: it counts as reached at once and waits there.
    s.Frames(30);
    EXPECT_EQ(body.Position(), engine::Vector3(-3.0f, 0.5f, 9.0f));
    EXPECT_EQ(obstacle->nextWaypointIndex, 1);
    ASSERT_TRUE(s.FramesUntil([&] { return obstacle->nextWaypointIndex == 0; }, 60 * 6));
    // Within STOPPING_DISTANCE of the far waypoint it stands for stopTime, then heads back.
    const engine::Vector3 stop = body.Position();
    EXPECT_LE(glm::distance(stop, o.path[1]), Obstacle::STOPPING_DISTANCE);
    const double arrived = s.Runtime().Clock().time;
    ASSERT_TRUE(s.FramesUntil([&] { return body.Position() != stop; }, 60 * 3));
    EXPECT_NEAR(s.Runtime().Clock().time - arrived, 1.0, 0.05);
    // On its way back it faces -x, turned about the vertical only.
    s.Frames(60);
    const engine::Vector3 forward = body.Forward();
    EXPECT_NEAR(forward.x, -1.0f, 0.05f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    EXPECT_TRUE(std::isfinite(body.Position().x));
}

TEST(HumanScenarioTest, OnlyStandingObstaclesCarveTheNavigationMesh) {
    auto wave = MakeWave({{0.0f, 0.0f, 2.0f}});
    wave->exits = {{{0.0f, 0.0f, 14.0f}}};
    auto field = MakeFieldContent();
    field->obstacles["obstacles/Crate.json"] = std::make_shared<ObstacleConfig>();
    auto slider = std::make_shared<ObstacleConfig>();
    slider->speed = 1.0f;
    field->obstacles["obstacles/Slider.json"] = slider;
    WaveObstacle crate;
    crate.config = "obstacles/Crate.json";
    crate.position = {-2.0f, 0.5f, 8.0f};
    crate.size = {2.0f, 1.0f, 2.0f};
    WaveObstacle moving = crate;
    moving.config = "obstacles/Slider.json";
    moving.position = {2.5f, 0.5f, 8.0f};
    moving.path = {{2.5f, 0.5f, 8.0f}, {2.5f, 0.5f, 11.0f}};
    wave->obstacles = {crate, moving};
    FieldScenario s(FieldSetup(wave, false, field));
    const auto& mesh = engine::NavigationSystem::Current()->ActiveNavMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->Input().obstacles.size(), 1u);
    EXPECT_EQ(mesh->Input().obstacles[0].center, crate.position);
    // The nearest walkable point: beside the crate's footprint, right under the slider.
    auto nearest = [&](const engine::Vector3& p) {
        engine::Vector3 hit{1e9f};
        mesh->SamplePosition(p, {2.0f, 0.5f, 2.0f}, &hit);
        return glm::distance(hit, p);
    };
    EXPECT_GT(nearest({-2.0f, 0.0f, 8.0f}), 1.0f);
    EXPECT_LT(nearest({2.5f, 0.0f, 8.0f}), 0.05f);
}

TEST(HumanScenarioTest, FastObstacleLandsOnEachWaypointInTurn) {
    auto wave = MakeWave({{0.0f, 0.0f, 2.0f}});
    wave->exits = {{{0.0f, 0.0f, 14.0f}}};
    auto field = MakeFieldContent();
    auto fast = std::make_shared<ObstacleConfig>();
    fast->speed = 60.0f;  // a step of 1 unit per frame, ten times the stopping distance
    field->obstacles["obstacles/Fast.json"] = fast;
    WaveObstacle o;
    o.config = "obstacles/Fast.json";
    o.position = {0.0f, 0.5f, 5.0f};
    o.path = {{-3.5f, 0.5f, 5.0f}, {3.5f, 0.5f, 5.0f}, {0.0f, 0.5f, 11.0f}};
    wave->obstacles = {o};
    FieldScenario s(FieldSetup(wave, false, field));
    Obstacle* obstacle = s.Level().CurrentWave()->gameObject().GetComponentInChildren<Obstacle>();
    engine::Transform& body = obstacle->obstacle.Get()->transform;
    std::vector<int> reached;
    for (int frame = 0; frame < 120 && reached.size() < 4; ++frame) {
        const int before = obstacle->nextWaypointIndex;
        s.Frames(1);
        if (obstacle->nextWaypointIndex != before) {
            EXPECT_LE(glm::distance(body.Position(), o.path[static_cast<size_t>(before)]), 1e-3f);
            reached.push_back(before);
        }
    }
    EXPECT_THAT(reached, ::testing::ElementsAre(0, 1, 2, 0));
}

TEST(HumanScenarioTest, OptimisedWaveCreatesHumansFromLayoutListsWithGoldFromTheGoldParent) {
    auto wave = std::make_shared<WaveTemplate>();
    wave->file = "waves/opt.json";
    wave->isOptimised = true;
    wave->humanParents = {{"HumansParent", {{-1, 0, 3}, {0, 0, 3}, {1, 0, 3}}},
                          {"GoldHumansParent", {{-1, 0, 5}, {1, 0, 5}}}};
    wave->exits = {{{0.0f, 0.0f, 14.0f}}};
    FieldScenario s(FieldSetup(wave));
    EXPECT_EQ(s.Level().HumansCountAtStart(), 5);
    int gold = 0;
    for (HumanController* h : s.Humans()) {
        const bool underGold = h->transform().Parent()->gameObject().Name() == "GoldHumansParent";
        EXPECT_EQ(h->IsGold(), underGold);
        EXPECT_EQ(h->HumanCurrency(), underGold ? Currency::COIN : Currency::POINT);
        EXPECT_EQ(h->meshRenderer.material, underGold ? "HumanSkin_GOLD" : "HumanSkin_DEFAULT");
        gold += h->IsGold() ? 1 : 0;
    }
    EXPECT_EQ(gold, 2);
    EXPECT_EQ(s.Humans().size(), 5u);
    // A skin change re-dresses the common humans only.
    s.Manager().OnHumanSkinLoaded({"HumanSkin_BLUE", {0, 0, 1, 1}});
    for (HumanController* h : s.Humans())
        EXPECT_EQ(h->meshRenderer.material, h->IsGold() ? "HumanSkin_GOLD" : "HumanSkin_BLUE");
}

TEST(HumanScenarioTest, BodyPartsLeavingADestroyerZoneCountTheHumanAsCaughtOnce) {
    auto wave = MakeWave({{0.0f, 0.0f, 4.0f}, {2.0f, 0.0f, 4.0f}}, 1);
    wave->exits = {{{0.0f, 0.0f, 14.0f}}};
    wave->destroyerZones = {{{0.0f, 1.0f, 4.0f}, {1.0f, 3.0f, 1.0f}}};  // around the first only
    FieldScenario s(FieldSetup(wave));
    HumanDestroyer* zone = s.Level().CurrentWave()->gameObject().GetComponentInChildren<HumanDestroyer>();
    ASSERT_NE(zone, nullptr);
    // The first human is carried out of the zone: all eleven body parts leave it.
    s.Humans().at(0)->transform().SetPosition({0.0f, 0.0f, 8.0f});
    s.Frames(3);
    EXPECT_EQ(zone->HumansTaken(), 1);
    EXPECT_EQ(s.Level().CurrentWavePointsCount(), 1);
    EXPECT_EQ(s.Level().HumanCount(), 1);
    EXPECT_EQ(s.Humans().size(), 1u);
}

// Mends: one removal per human, however many of its colliders report.
// After a catch, in the same frame, before the caught human's object goes: the reports its other
// colliders still produce (a limb leaving the destroyer zone, a limb in the target, the body in
// an exit).
class LateReports : public engine::Component {
  public:
    engine::Ref<HumanController> human;
    HumanDestroyer* zone = nullptr;
    engine::Collider* target = nullptr;
    engine::Collider* exit = nullptr;
    bool sent = false;
    void LateUpdate() override {
        HumanController* h = human.Get();
        if (!h || !h->IsLeaving() || sent) return;
        sent = true;
        for (engine::Collider* limb : h->ragdollColliders) zone->OnTriggerExit(*limb);
        h->OnDetectorTriggerEnter(*target);
        h->OnDetectorTriggerStay(*exit);
    }
};

TEST(HumanScenarioTest, HumanRemovedAtATargetIsNeverCountedAgain) {
    auto wave = MakeWave({{0.0f, 0.0f, 4.0f}, {3.0f, 0.0f, 4.0f}}, 1);
    wave->exits = {{{0.0f, 0.0f, 14.0f}}};
    wave->targets = {{{0.0f, 0.0f, 8.0f}}};
    wave->destroyerZones = {{{0.0f, 2.0f, 7.5f}, {14.0f, 8.0f, 19.0f}}};  // around the field
    CountingSound sound;
    FieldScenarioSetup setup = FieldSetup(wave);
    setup.sound = &sound;
    FieldScenario s(setup);
    engine::GameObject& root = s.Level().CurrentWave()->gameObject();
    HumanController* human = s.Humans().at(0);
    auto& probe = root.AddComponent<LateReports>();
    probe.human = human;
    probe.zone = root.GetComponentInChildren<HumanDestroyer>();
    probe.target = root.transform.Find("Targets/Target")->gameObject().GetComponent<engine::SphereCollider>();
    probe.exit = root.transform.Find("Exits/Exit")->gameObject().GetComponent<engine::SphereCollider>();
    // Carried into the target: caught at the next step.
    human->transform().SetPosition({0.0f, 0.0f, 8.0f});
    s.Frames(3);
    EXPECT_TRUE(probe.sent);
    EXPECT_FALSE(probe.human.Get());
    EXPECT_EQ(probe.zone->HumansTaken(), 0);
    EXPECT_EQ(sound.exitSounds, 0);
    EXPECT_EQ(s.Level().CurrentWavePointsCount(), 1);
    EXPECT_EQ(s.Level().HumanCount(), 1);
}

TEST(HumanScenarioTest, StandUpWhoseEndEventNeverComesStillGetsUp) {
    auto wave = MakeWave({{0.0f, 0.0f, 4.0f}});
    wave->exits = {{{0.0f, 0.0f, 14.0f}}};
    FieldScenario s(FieldSetup(wave));
    HumanController* human = s.Humans().at(0);
    human->animator->SetEnabled(false);  // the clip and its end event never play
    // The wait is the longer stand-up clip (1.2 s) and half a second.
    const float timeout = StandUpTimeout(human->animator, HumanController::STAND_UP_FALLBACK_SECONDS);
    EXPECT_FLOAT_EQ(timeout, 1.7f);
    human->ChangeState(HumanState::STANDING_UP);
    s.Frames(static_cast<int>(timeout * 60) - 10);
    EXPECT_EQ(human->CurrentState(), HumanState::STANDING_UP);
    s.Frames(20);
    EXPECT_EQ(human->CurrentState(), HumanState::RUN);
}

TEST(HumanScenarioTest, StandUpEndEventFromTheClipRunsOn) {
    auto wave = MakeWave({{0.0f, 0.0f, 4.0f}});
    wave->exits = {{{0.0f, 0.0f, 14.0f}}};
    FieldScenario s(FieldSetup(wave));
    HumanController* human = s.Humans().at(0);
    human->ChangeState(HumanState::STANDING_UP);
    human->animator->SetTrigger("stand_up_face");
    s.Frames(90);  // the clip is 1.2 s, well before the fallback
    EXPECT_EQ(human->CurrentState(), HumanState::RUN);
}

TEST(HumanScenarioTest, RunStartReachesEachHumanOnce) {
    auto wave = MakeWave({{0.0f, 0.0f, 4.0f}});
    wave->exits = {{{0.0f, 0.0f, 14.0f}}};
    FieldScenario s(FieldSetup(wave));
    HumanController* human = s.Humans().at(0);
    s.StartRun();
    s.Frames(1);
    human->ChangeState(HumanState::IDLE);
    s.StartRun();  // a second run start (a later wave) does not reach it again
    EXPECT_EQ(human->CurrentState(), HumanState::IDLE);
}

// A wave built without borders may put a human off the walkable mesh: when the run starts it is
// placed on the mesh nearby, or taken off as escaped; either way the wave ends.
TEST(HumanScenarioTest, AHumanStandingOffTheFieldStillLetsTheWaveEnd) {
    auto wave = MakeWave({{0.0f, 0.0f, 4.0f}, {9.0f, 0.0f, 4.0f}});
    wave->exits = {{{0.0f, 0.0f, 14.0f}}};
    FieldScenario s(FieldSetup(wave));
    s.StartRun();
    EXPECT_TRUE(s.FramesUntil([&] { return s.Level().HumanCount() == 0; }, 1800));
}

// Random runners go from point to point: one whose point lies on the rim of a wide standing
// obstacle stops short of it on a complete path, and is given a new point instead of standing
// there for good.
TEST(HumanScenarioTest, RandomRunnersBesideAWideObstacleNeverStandStill) {
    auto wave = MakeWave({{0.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 2.0f}, {-1.0f, 0.0f, 2.0f}});
    WaveObstacle o;
    o.config = "obstacles/wall.json";
    o.position = {0.0f, 0.5f, 9.0f};
    o.size = {8.0f, 1.0f, 8.0f};
    wave->obstacles.push_back(o);
    auto field = MakeFieldContent();
    field->obstacles["obstacles/wall.json"] = std::make_shared<ObstacleConfig>();
    FieldScenario s(FieldSetup(wave, true, field));
    s.StartRun();
    s.Frames(60);
    std::vector<engine::Vector3> last;
    for (HumanController* h : s.Humans()) last.push_back(h->transform().Position());
    int stillSeconds = 0;
    for (int k = 0; k < 20; ++k) {
        s.Frames(60);
        const std::vector<HumanController*> humans = s.Humans();
        ASSERT_EQ(humans.size(), last.size());
        for (size_t i = 0; i < humans.size(); ++i) {
            const engine::Vector3 p = humans[i]->transform().Position();
            stillSeconds += glm::distance(p, last[i]) < 0.01f;
            last[i] = p;
        }
    }
    EXPECT_EQ(stillSeconds, 0);
}

}  // namespace
}  // namespace pellimo::testing
