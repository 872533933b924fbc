// HumanCollisionDetector: on each collider object of a human, passes the engine's contact
// reports up to the nearest HumanController (on its object or a parent); forwards nothing when
// there is none. HumanDestroyer: a trigger zone of the field; a human body part leaving it ends
// that human as caught (once per human).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pellimo {

class HumanController;
class LevelController;

class HumanCollisionDetector : public engine::Component {
  public:
    engine::Ref<HumanController> humanController;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

class HumanDestroyer : public engine::Component {
  public:
    LevelController* levelController = nullptr;  // null: looked up in the scene at start

    void Start() override;
    void OnTriggerExit(engine::Collider& other) override;
    int HumansTaken() const { return humansTaken_; }

  private:
    int humansTaken_ = 0;
};

}  // namespace pellimo
