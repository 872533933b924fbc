// PellimoCounterSpawner: the rising "+n" labels over the field where common humans reach their
// targets. n counts the current streak (it restarts after resetTime of game time without a
// catch); the labels of quick catches are spread out in time (CounterLaunchQueue). The labels are
// made once, at start, into a pool of countEffectMaxAmount; when all are in the air a due label
// waits for one to come back, and is dropped unseen once its time is past.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/gui/ObjectPool.h"
#include "ui/CounterLaunchQueue.h"
#include "ui/PellimoCounterSpawnerConfig.h"
#include "ui/UiController.h"

namespace engine {
class GameObject;
}
namespace engine::gui {
class RectTransform;
}

namespace pellimo {

class IUiSound;
class PellimoCounter;

class PellimoCounterSpawner : public engine::Component, public IHumansCounterSpawner {
  public:
    std::shared_ptr<const PellimoCounterSpawnerConfig> config =
        std::make_shared<PellimoCounterSpawnerConfig>();
    // Builds one label under the spawner's object (the template's layout).
    std::function<PellimoCounter&(engine::GameObject& parent)> pellimoCounterTemplate;
    IUiSound* soundManager = nullptr;  // null: no sound
    engine::Event<int32_t> OnCounterLaunched;  // a label rose showing this streak number

    // Builds the pool (all labels asleep) and the empty queue.
    void Start() override;
    // A catch at `position`: canvas units from the canvas's centre. The spawner (and with it every
    // label in the air) moves there, and a label is scheduled.
    void Spawn(const engine::Vector2& position) override;
    // A label's animation ended: back to sleep.
    void OnCountAnimationEnd(PellimoCounter& counter);

    int32_t Count() const { return count_; }
    int LaunchedTotal() const { return launchedTotal_; }
    const CounterLaunchQueue* Queue() const { return queue_ ? &*queue_ : nullptr; }
    const engine::gui::ObjectPool<PellimoCounter>* Pool() const { return pool_.get(); }

    void Update() override;

  private:
    void Build();
    bool Launch(int32_t value);

    std::unique_ptr<engine::gui::ObjectPool<PellimoCounter>> pool_;
    std::optional<CounterLaunchQueue> queue_;
    int32_t count_ = 0;
    double lastCountUpdateTime_ = 0.0;
    int launchedTotal_ = 0;
};

}  // namespace pellimo
