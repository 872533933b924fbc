// The live counts the soak runs watch: the game scene loaded again holds as many event callbacks
// and objects as the first time (a subscription that outlives its scene shows here first).
#include <gtest/gtest.h>

#include <string>

#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/GameSession.h"
#include "app/PlayLog.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "humans/FieldScenario.h"

namespace pellimo {
namespace {

TEST(LiveCounts, TheGameSceneLoadedAgainHoldsTheSameCallbacksAndObjects) {
    static const LoadedContent content = LoadAllContent(std::string(PELLIMO_SOURCE_DIR) + "/content");
    app::AppOptions options;
    options.contentDir = std::string(PELLIMO_SOURCE_DIR) + "/content";
    engine::Layers::Reset();
    engine::Screen::SetSize(540, 960);
    const int64_t before = engine::LiveEventCallbacks();
    {
        engine::Runtime runtime;
        app::GameSession session;  // no script, no bot
        app::GameSystems systems{runtime, session};
        engine::Random::InitState(7);
        auto loadAndPlay = [&] {
            runtime.LoadScene("Game", [&](engine::Scene& scene) {
                app::BuildGameScene(scene, options, content.game, content.field);
            });
            for (int i = 0; i < 120; ++i) runtime.Frame(1.0 / 60.0);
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
