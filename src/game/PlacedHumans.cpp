// Placed humans: placements become humans in place.
#include "game/PlacedHumans.h"

#include "game/WaveController.h"

namespace pellimo {

// Adds a PlacedHuman to the object of each HumanPlacement found under the wave's humanParent, with
// COIN for gold ones and POINT for the rest. Without a parent object the list comes back empty.
std::vector<IWaveHuman*> PlacedHumanManager::SpawnWaveHumans(WaveController& wave) {
    std::vector<IWaveHuman*> humans;
    engine::GameObject* parent = wave.humanParent.Get();
    if (!parent) return humans;
    for (HumanPlacement* placement : parent->GetComponentsInChildren<HumanPlacement>()) {
        humans.push_back(&placement->gameObject().AddComponent<PlacedHuman>(
            placement->isGold ? Currency::COIN : Currency::POINT));
    }
    return humans;
}

void PlacedHumanManager::DestroyHuman(engine::GameObject& human) {
    engine::Destroy(&human);
}

}  // namespace pellimo
