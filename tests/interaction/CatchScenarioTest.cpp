// Headless catches on the shipped first level (its first wave replaced by a tight crowd in the
// ladle's path), driven by small input scripts from a fixed seed.
#include <map>

#include "GameSceneKit.h"
#include "humans/HumanLadleStates.h"

namespace pellimo::testing {
namespace {

// Five humans standing close together in front of the ladle, and a target further on.
nlohmann::json CrowdWave(bool withTargetAhead) {
    nlohmann::json wave = {
        {"successCount", 1},
        {"humans", {{{"position", {-0.6, 0.0, 3.0}}}, {{"position", {0.0, 0.0, 3.0}}}, {{"position", {0.6, 0.0, 3.0}}},
                    {{"position", {-0.3, 0.0, 3.7}}}, {{"position", {0.3, 0.0, 3.7}}}}},
        {"exits", {{{"position", {-4.5, 0.0, 14.0}}, {"config", "exits/Exit.json"}},
                   {{"position", {4.5, 0.0, 14.0}}, {"config", "exits/Exit.json"}}}},
        {"borders", {{"leftBottom", {-5.0, 0.0, 0.0}}, {"rightTop", {5.0, 0.0, 15.0}}}},
        {"targets", {{{"position", {-4.0, 0.0, 1.0}}, {"config", "exits/Target.json"}}}},
        {"destroyerZones", {{{"center", {0.0, 2.0, 7.5}}, {"size", {14.0, 8.0, 19.0}}}}},
    };
    if (withTargetAhead) wave["targets"].push_back({{"position", {0.0, 0.0, 9.0}}, {"config", "exits/Target.json"}});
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

class CatchScenario : public ::testing::Test {
  protected:
    void SetUpContent(bool withTargetAhead = false) {
        content.Patch("waves/Level01_Wave1.json", CrowdWave(withTargetAhead));
    }
    ContentCopy content;
};

TEST_F(CatchScenario, ADragAcrossACrowdScoopsHumansThatRide) {
    SetUpContent();
    GameScene g(DragIntoTheCrowd(2), 7, content.Dir());
    ASSERT_TRUE(g.FramesUntil([&] { return g.Riders() >= 3; }, 150)) << "riders: " << g.Riders();
    // They ride: while the bowl moves on, every rider's main body stays in the bowl, above its floor.
    const engine::Vector3 start = g.TheLadle().transform().Position();
    g.Frames(30);
    EXPECT_GT(glm::length(g.TheLadle().transform().Position() - start), 0.5f);
    int riding = 0;
    for (HumanController* h : g.Humans()) {
        if (h->CurrentState() != HumanState::INSIDE_LADLE) continue;
        ++riding;
        const engine::Vector3 local = g.TheLadle().transform().InverseTransformPoint(h->rbs[0]->Position());
        EXPECT_LT(std::abs(local.x), 1.6f);
        EXPECT_LT(std::abs(local.z), 1.6f);
        EXPECT_GT(local.y, 0.0f);
        EXPECT_TRUE(h->rbs[0]->UseGravity());
        EXPECT_FALSE(h->rbs[0]->IsKinematic());
    }
    EXPECT_GE(riding, 3);
    EXPECT_EQ(riding, g.Riders());
}

}  // namespace
}  // namespace pellimo::testing
