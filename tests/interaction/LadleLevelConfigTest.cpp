// The game scene lives across levels, so the ladle's door, catch limit, size and speed must
// follow each level's ladle config at its start: normal (door open, 20 riders, size 1), bonus
// (door shut, 30 riders, size 1.25), normal again.
#include <gtest/gtest.h>

#include "GameSceneKit.h"
#include "app/DevOverlaySections.h"
#include "game/GameController.h"

namespace pellimo::testing {
namespace {

TEST(LadleLevelConfig, DoorLimitAndSizeFollowTheLevelAtEveryStart) {
    GameScene scene;
    scene.Frames(3);
    Ladle& ladle = scene.TheLadle();
    ASSERT_NE(ladle.Parts().door, nullptr);
    auto* game = scene.Runtime().FindObjectOfType<GameController>();
    struct Step {
        int32_t level;
        bool doorShut;
        int32_t riders;
        float scale;
    } steps[] = {{4, false, 20, 1.0f},
                 {5, true, 30, 1.25f},
                 {6, false, 20, 1.0f},
                 {10, true, 30, 1.25f},
                 {7, false, 20, 1.0f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        ASSERT_EQ(app::JumpToLevel(scene.Level(), game, s.level, 1), "");
        scene.Frames(3);
        ASSERT_EQ(scene.Level().CurrentLevelId(), s.level - 1);
        EXPECT_EQ(ladle.Parts().door->ActiveSelf(), s.doorShut);
        EXPECT_EQ(ladle.Config().maxHumansInLadle, s.riders);
        EXPECT_FLOAT_EQ(ladle.transform().LocalScale().x, s.scale);
    }
}

}  // namespace
}  // namespace pellimo::testing
