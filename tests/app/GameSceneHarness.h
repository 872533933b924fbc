// The shipped content and the game's own engine systems on a fresh runtime, as a run of the game
// has them before its game scene: layers reset, a 540 x 960 screen, the random source at seed 7.
#pragma once

#include <string>

#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/GameSession.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "humans/FieldScenario.h"

namespace pellimo::apptest {

class GameSceneHarness {
  public:
    GameSceneHarness() { engine::Random::InitState(7); }

    // Read once for the test binary.
    static const LoadedContent& Content() {
        static const LoadedContent content = LoadAllContent(std::string(PELLIMO_SOURCE_DIR) + "/content");
        return content;
    }
    // The options of a run on the shipped content.
    static app::AppOptions Options() {
        app::AppOptions options;
        options.contentDir = std::string(PELLIMO_SOURCE_DIR) + "/content";
        return options;
    }
    // Loads the game scene in one go and runs its first frame.
    void Load(const app::AppOptions& options) {
        runtime.LoadScene("Game", [&](engine::Scene& scene) {
            app::BuildGameScene(scene, options, Content().game, Content().field);
        });
        runtime.Frame(1.0 / 60.0);
    }

  private:
    struct Screen {
        Screen() {
            engine::Layers::Reset();
            engine::Screen::SetSize(540, 960);
        }
    } screen_;  // before the runtime: its scenes take their layers and screen from these

  public:
    engine::Runtime runtime;
    app::GameSession session;  // no script, no bot
    app::GameSystems systems{runtime, session};
};

}  // namespace pellimo::apptest
