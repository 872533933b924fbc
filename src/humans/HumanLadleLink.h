// What a human needs of the ladle and of the game controller, as narrow faces that work when
// neither exists. The scene assembly registers the ladle with HumanLadleLink::Set (and clears it
// when the scene goes). The game controller is found in the scene; HumanGameLink::Set replaces
// it (tests). Without a game controller the humans report straight to the level controller,
// which is what the game controller does after its counters and effects.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace pellimo {

class IWaveHuman;
class LevelController;

class IHumanLadle {
  public:
    virtual ~IHumanLadle() = default;
    // The active ladle configuration lets humans climb out (humans then get config.drag).
    virtual bool AllowHumansToEscapeLadle() const = 0;
    // The holder has fewer humans than the ladle takes.
    virtual bool ShouldAcceptMoreHumansToTheLadle(engine::GameObject* holder) = 0;
    virtual void ChangeBlockCatchZoneParametersIfNeed() = 0;
    // World centre of the catch zone, where a rider that must not escape is put back.
    virtual engine::Vector3 CatchZoneCentre() const { return engine::Vector3(0.0f); }
};

class IHumanGame {
  public:
    virtual ~IHumanGame() = default;
    // Starts the level's run if it has not started and play is on.
    virtual void SetRunStartedIfNeed() = 0;
    // A human touched a "Target": count it, play the effects, have the level controller take it.
    virtual void OnHumanTargetReached(IWaveHuman& human, engine::GameObject* target) = 0;
};

struct HumanLadleLink {
    static IHumanLadle* Current();  // null while no ladle is in the scene
    static void Set(IHumanLadle* ladle);
};

struct HumanGameLink {
    static void Set(IHumanGame* game);  // null: the scene's game controller (or level controller)
    // The game controller, or the stand-in that calls the level controller directly.
    static IHumanGame& Current();
};

}  // namespace pellimo
