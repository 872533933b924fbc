// The registered ladle and game controller, and the stand-in used while there is no game
// controller in the scene.
#include "humans/HumanLadleLink.h"

#include "game/GameController.h"
#include "game/LevelController.h"

namespace pellimo {
namespace {

IHumanLadle* gLadle = nullptr;
IHumanGame* gGame = nullptr;

// The game controller of the scene; without one, the run starts and catches go to the level
// controller directly (what the game controller does after its counters and effects).
class SceneGame : public IHumanGame {
  public:
    void SetRunStartedIfNeed() override {
        engine::Runtime& runtime = engine::Runtime::Current();
        if (auto* game = runtime.FindObjectOfType<GameController>()) {
            game->SetRunStartedIfNeed();
            return;
        }
        LevelController* level = runtime.FindObjectOfType<LevelController>();
        if (level && !level->IsRunStarted()) level->StartRun();
    }
    void OnHumanTargetReached(IWaveHuman& human, engine::GameObject* target) override {
        engine::Runtime& runtime = engine::Runtime::Current();
        if (auto* game = runtime.FindObjectOfType<GameController>()) {
            game->OnHumanTargetReached(human, target);
        } else if (auto* level = runtime.FindObjectOfType<LevelController>()) {
            level->OnHumanTargetReached(human, target);
        }
    }
};

}  // namespace

IHumanLadle* HumanLadleLink::Current() { return gLadle; }
void HumanLadleLink::Set(IHumanLadle* ladle) { gLadle = ladle; }
void HumanGameLink::Set(IHumanGame* game) { gGame = game; }

IHumanGame& HumanGameLink::Current() {
    static SceneGame sceneGame;
    return gGame ? *gGame : sceneGame;
}

}  // namespace pellimo
