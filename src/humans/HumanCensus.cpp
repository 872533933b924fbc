// Counting the wave's humans.
#include "humans/HumanCensus.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "game/LevelController.h"
#include "game/WaveController.h"
#include "humans/HumanController.h"

namespace pellimo {

// Copies the level controller's counters, then looks at the humans themselves: one lambda tallies
// those under the current wave's object and then those under the "Holder" object, into the same
// census. With no current wave only the counters are filled, and the per-state counts and the list
// stay empty.
HumanCensus TakeHumanCensus(const LevelController& level) {
    HumanCensus census;
    census.humansAtStart = level.HumansCountAtStart();
    census.caught = level.CurrentWavePointsCount();
    census.remaining = level.HumanCount();
    census.escaped = level.CurrentWaveEscapedCount();
    WaveController* wave = level.CurrentWave();
    if (!wave) return census;
    auto count = [&census](const std::vector<HumanController*>& humans) {
        for (HumanController* h : humans) {
            // HasState must be tested before CurrentState is used as an array index: a human gets
            // its first state only in its Start.
            if (h->IsLeaving() || !h->HasState()) continue;
            ++census.inState[static_cast<size_t>(h->CurrentState())];
            ++census.onField;
            HumanSnapshot s;
            s.id = h->spawnIndex;
            s.state = h->CurrentState();
            // rbs is filled in Start too, so a figure without bodies is placed by its own
            // transform instead.
            const engine::Vector3 p =
                h->rbs.empty() ? h->transform().Position() : h->rbs.front()->transform().Position();
            for (int i = 0; i < 3; ++i) s.position[i] = p[i];
            census.each.push_back(s);
        }
    };
    count(wave->gameObject().GetComponentsInChildren<HumanController>());
    // Riders hang under the ladle's holder, out of the wave's hierarchy, and are still in play.
    if (engine::GameObject* holder = engine::GameObject::Find("Holder"))
        count(holder->GetComponentsInChildren<HumanController>());
    // Two walks fill the list, so it is put back into spawn order here; humans sharing an id, such
    // as the default -1, keep the order in which they were found.
    std::stable_sort(census.each.begin(), census.each.end(),
                     [](const HumanSnapshot& a, const HumanSnapshot& b) { return a.id < b.id; });
    return census;
}

}  // namespace pellimo
