// Counting the wave's humans.
#include "humans/HumanCensus.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "game/LevelController.h"
#include "game/WaveController.h"
#include "humans/HumanController.h"

namespace pellimo {

HumanCensus TakeHumanCensus(const LevelController& level) {
    HumanCensus census;
    census.humansAtStart = level.HumansCountAtStart();
    census.caught = level.CurrentWavePointsCount();
    census.escaped = std::max(0, level.HumansCountAtStart() - level.HumanCount() - census.caught);
    WaveController* wave = level.CurrentWave();
    if (!wave) return census;
    auto count = [&census](const std::vector<HumanController*>& humans) {
        for (HumanController* h : humans) {
            if (h->IsLeaving() || !h->HasState()) continue;
            ++census.inState[static_cast<size_t>(h->CurrentState())];
            ++census.onField;
        }
    };
    count(wave->gameObject().GetComponentsInChildren<HumanController>());
    // Riders hang under the ladle's holder, out of the wave's hierarchy, and are still in play.
    if (engine::GameObject* holder = engine::GameObject::Find("Holder"))
        count(holder->GetComponentsInChildren<HumanController>());
    return census;
}

}  // namespace pellimo
