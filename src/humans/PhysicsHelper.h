// PhysicsHelper: the contact rules of one human. Its body parts' contacts (through the human's
// HumanCollisionDetectors and HumanController) are turned here into state changes and reports:
// the run start when the ladle touches a human, the catch into the ladle, the knock-off of a
// human that hits a full ladle, the fall out of the ladle, the pull of a gravity sphere, the
// delivery at a target and the escape at an exit.
#pragma once

#include "engine/core/Object.h"
#include "humans/HumanState.h"

namespace engine {
class Collider;
class GameObject;
struct Collision;
}

namespace pellimo {

class ExitController;
class IHumanLadle;
class IWaveHuman;
class LevelController;

// What the rules need of the human they belong to (HumanController implements it).
class IHumanStateOwner {
  public:
    virtual ~IHumanStateOwner() = default;
    virtual HumanState CurrentState() const = 0;
    virtual void ChangeState(HumanState state) = 0;
    virtual void SetRunStateSwitchStrategy(RunStateSwitchStrategy strategy) = 0;
    virtual void SwitchToGravityState(ExitController* exit) = 0;
    virtual void SetOutsideLadle() = 0;
    // The human is on its way off the field: nothing more is reported about it.
    virtual bool IsLeaving() const = 0;
    // No gravity sphere takes the human now (it let go of a pull that could not get it there,
    // and has not got up yet).
    virtual bool RefusesGravity() const { return false; }
    virtual IWaveHuman& WaveHuman() = 0;
};

class PhysicsHelper {
  public:
    PhysicsHelper(IHumanStateOwner& owner, LevelController* levelController,
                  engine::GameObject* humanOriginWhenInLadle)
        : owner(owner), levelController(levelController),
          humanOriginWhenInLadle(humanOriginWhenInLadle) {}

    void OnDetectorCollisionEnter(const engine::Collision& collision);
    void OnDetectorTriggerEnter(engine::Collider& other);
    void OnDetectorTriggerStay(engine::Collider& other);
    void OnDetectorTriggerExit(engine::Collider& other);

    void SetRunStartedIfNeed(engine::GameObject& other);
    void KnockOffIfNeed();
    void OnEnterCatchZone();
    void SwitchToGravityStateIfNeed(engine::GameObject* exit);

    // Whether a gravity sphere whose parent is (tagged "Exit": `exitTagged`) takes a human in
    // `state`: a target's sphere one in the ladle, an exit's one running, any one tumbling.
    static bool GravityTakes(HumanState state, bool exitTagged);

  private:
    IHumanStateOwner& owner;
    LevelController* levelController;
    engine::GameObject* humanOriginWhenInLadle;
};

}  // namespace pellimo
