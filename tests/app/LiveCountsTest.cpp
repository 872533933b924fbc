// The live counts the soak runs watch: the game scene loaded again holds as many event callbacks
// and objects as the first time (a subscription that outlives its scene shows here first).
#include <gtest/gtest.h>

#include <string>

#include "GameSceneHarness.h"
#include "app/PlayLog.h"
#include "engine/core/Event.h"

namespace pellimo {
namespace {

TEST(LiveCounts, TheGameSceneLoadedAgainHoldsTheSameCallbacksAndObjects) {
    const app::AppOptions options = apptest::GameSceneHarness::Options();
    const int64_t before = engine::LiveEventCallbacks();
    {
        apptest::GameSceneHarness game;
        engine::Runtime& runtime = game.runtime;
        auto loadAndPlay = [&] {
            game.Load(options);
            for (int i = 1; i < 120; ++i) runtime.Frame(1.0 / 60.0);
            return app::TakeLiveCounts();
        };
        const app::LiveCounts first = loadAndPlay();
        EXPECT_GT(first.callbacks, 100) << "the scene's interface and level listen to events";
        EXPECT_GT(first.objects, 100);
        EXPECT_GT(first.rssMb, 1.0);
        for (int reload = 1; reload <= 2; ++reload) {
            SCOPED_TRACE(reload);
            const app::LiveCounts again = loadAndPlay();
            EXPECT_EQ(again.callbacks, first.callbacks);
            EXPECT_EQ(again.objects, first.objects);
            EXPECT_EQ(again.bodies, first.bodies);
            EXPECT_EQ(again.agents, first.agents);
            EXPECT_EQ(again.routines, first.routines);
        }
        runtime.Quit();
    }
    EXPECT_EQ(engine::LiveEventCallbacks(), before) << "every event's callbacks go with it";
}

}  // namespace
}  // namespace pellimo
