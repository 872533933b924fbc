// Counting the wave's humans.
#include "humans/HumanCensus.h"

#include <algorithm>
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
    for (HumanController* h : wave->gameObject().GetComponentsInChildren<HumanController>()) {
        if (h->IsLeaving() || !h->HasState()) continue;
        ++census.inState[static_cast<size_t>(h->CurrentState())];
        ++census.onField;
    }
    return census;
}

}  // namespace pellimo
