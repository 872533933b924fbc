// LadleHumanLinks: the ladle and the game controller as the humans see them. While it exists the
// humans' contact rules ask this ladle (room, escaping, the mouth, the catch zone's centre) and
// report to this game controller, and every human that starts gets the ladle states.
#pragma once

#include "engine/core/Component.h"
#include "humans/HumanLadleLink.h"

namespace pellimo {

class GameController;
class Ladle;

class LadleHumanLinks : public engine::Component, public IHumanLadle, public IHumanGame {
  public:
    // Registers at once, so humans started in the same frame already see the ladle.
    LadleHumanLinks(Ladle& ladle, GameController* game);
    ~LadleHumanLinks() override;
    LadleHumanLinks(const LadleHumanLinks&) = delete;
    LadleHumanLinks& operator=(const LadleHumanLinks&) = delete;

    // IHumanLadle.
    bool AllowHumansToEscapeLadle() const override;
    bool ShouldAcceptMoreHumansToTheLadle(engine::GameObject* holder) override;
    void ChangeBlockCatchZoneParametersIfNeed() override;
    engine::Vector3 CatchZoneCentre() const override;

    // IHumanGame.
    void SetRunStartedIfNeed() override;
    void OnHumanTargetReached(IWaveHuman& human, engine::GameObject* target) override;

  private:
    Ladle& ladle_;
    GameController* game_;
};

}  // namespace pellimo
