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
// controller directly (what the game controller does after its counters and effects). The one
// found is kept while it lives: the humans ask on every catch-zone and ladle contact.
class SceneGame : public IHumanGame {
  public:
    void SetRunStartedIfNeed() override {
        if (GameController* game = Game()) {
            game->SetRunStartedIfNeed();
            return;
        }
        LevelController* level = engine::Runtime::Current().FindObjectOfType<LevelController>();
        if (level && !level->IsRunStarted()) level->StartRun();
    }
    void OnHumanTargetReached(IWaveHuman& human, engine::GameObject* target) override {
        if (GameController* game = Game()) {
            game->OnHumanTargetReached(human, target);
        } else if (auto* level = engine::Runtime::Current().FindObjectOfType<LevelController>()) {
            level->OnHumanTargetReached(human, target);
        }
    }

  private:
    GameController* Game() {
        if (GameController* known = game_.Get()) return known;
        game_ = engine::Runtime::Current().FindObjectOfType<GameController>();
        return game_.Get();
    }

    engine::Ref<GameController> game_;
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
