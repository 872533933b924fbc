// ExplosionEffect: the short-lived explosion spawned where the ladle crashed. It removes its own
// object after aliveTime seconds of game time; its removal tells the game controller, which clears
// the ladle's riders and fails the level.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "game/GameController.h"

namespace pellimo {

class ExplosionEffect : public engine::Component {
  public:
    explicit ExplosionEffect(GameController* gameController, float aliveTime = 1.0f)
        : gameController_(gameController), aliveTime(aliveTime) {}

    float AliveTime() const { return aliveTime; }
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine DestroyLater();

    engine::Ref<GameController> gameController_;
    float aliveTime;        // seconds of game time
    bool expired_ = false;  // removed by its own timer, not by a scene being torn down
};

// The explosion object (a burst of particles and the effect) at `position`, unrotated.
engine::GameObject& BuildLadleExplosion(engine::Scene& scene, const engine::Vector3& position,
                                        GameController* gameController, float aliveTime = 1.0f);

}  // namespace pellimo
