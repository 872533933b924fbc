// The registered ladle and game controller, and the stand-in used while there is no game
// controller in the scene.
#include "humans/HumanLadleLink.h"

#include "game/LevelController.h"

namespace pellimo {
namespace {

IHumanLadle* gLadle = nullptr;
IHumanGame* gGame = nullptr;

// Without the game controller: start the run and hand catches to the level controller.
class LevelOnlyGame : public IHumanGame {
  public:
    void SetRunStartedIfNeed() override {
        LevelController* level = engine::Runtime::Current().FindObjectOfType<LevelController>();
        if (level && !level->IsRunStarted()) level->StartRun();
    }
    void OnHumanTargetReached(IWaveHuman& human, engine::GameObject* target) override {
        if (auto* level = engine::Runtime::Current().FindObjectOfType<LevelController>())
            level->OnHumanTargetReached(human, target);
    }
};

}  // namespace

IHumanLadle* HumanLadleLink::Current() { return gLadle; }
void HumanLadleLink::Set(IHumanLadle* ladle) { gLadle = ladle; }
void HumanGameLink::Set(IHumanGame* game) { gGame = game; }

IHumanGame& HumanGameLink::Current() {
    static LevelOnlyGame levelOnly;
    return gGame ? *gGame : levelOnly;
}

}  // namespace pellimo
