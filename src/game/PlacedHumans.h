// PlacedHumanManager: the wave's humans as the objects its template placed, standing where they
// were put. It lets the level flow run on a field without the human controller (the level and
// game controller tests); the game, headless runs included, uses the human controller's own
// manager.
#pragma once

#include "engine/core/Component.h"
#include "game/LevelPorts.h"

namespace pellimo {

class PlacedHuman : public engine::Component, public IWaveHuman {
  public:
    explicit PlacedHuman(Currency currency) : currency_(currency) {}
    engine::GameObject& HumanObject() const override { return gameObject(); }
    Currency HumanCurrency() const override { return currency_; }

  private:
    Currency currency_;
};

class PlacedHumanManager : public IHumanManager {
  public:
    // One PlacedHuman on every active HumanPlacement under the wave's humanParent.
    std::vector<IWaveHuman*> SpawnWaveHumans(WaveController& wave) override;
    void DestroyHuman(engine::GameObject& human) override;
};

}  // namespace pellimo
