// WaveController: the component on the root of a wave on the field, and BuildWave, which makes a
// wave's objects from its template when the wave begins:
//   "Wave <file>"  (WaveController)
//     "Humans"     humanParent: one object per placement, or per layout group for an optimised
//                  wave (each group holding one object per position), each with a HumanPlacement
//     "Exits"      exitControllerParent: one object tagged "Exit" per exit, in template order
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/WaveTemplate.h"

namespace engine {
class Scene;
}

namespace pellimo {

// Where a human of the wave stands before it is put on the field, and whether it is gold.
class HumanPlacement : public engine::Component {
  public:
    explicit HumanPlacement(bool isGold_) : isGold(isGold_) {}
    bool isGold = false;
};

class WaveController : public engine::Component {
  public:
    int32_t successCount = 1;  // humans to collect in this wave
    engine::Ref<engine::GameObject> humanParent;
    engine::Ref<engine::GameObject> exitControllerParent;  // its direct children are the exits
    bool isOptimised = false;
    std::shared_ptr<const WaveTemplate> source;  // the template it was built from

    // The position of the exit child nearest to `position`: the first child strictly nearer
    // than every earlier one (ties keep the earlier). InvalidOperationError when there is none.
    engine::Vector3 GetNearestExitPosition(const engine::Vector3& position) const;
};

// Builds the wave's objects under `parent` (a root of `scene` when null).
WaveController& BuildWave(engine::Scene& scene, engine::Transform* parent,
                          std::shared_ptr<const WaveTemplate> wave);

}  // namespace pellimo
