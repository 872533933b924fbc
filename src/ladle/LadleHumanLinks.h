// LadleHumanLinks: the ladle as the humans see it. While it exists the humans' contact rules ask
// this ladle (room, escaping, the mouth, the catch zone's centre), and every human that starts
// gets the ladle states.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "humans/HumanLadleLink.h"

namespace pellimo {

class Ladle;

class LadleHumanLinks : public engine::Component, public IHumanLadle {
  public:
    // Registers at once, so humans started in the same frame already see the ladle.
    explicit LadleHumanLinks(Ladle& ladle);
    ~LadleHumanLinks() override;
    LadleHumanLinks(const LadleHumanLinks&) = delete;
    LadleHumanLinks& operator=(const LadleHumanLinks&) = delete;

    bool AllowHumansToEscapeLadle() const override;
    bool ShouldAcceptMoreHumansToTheLadle(engine::GameObject* holder) override;
    void ChangeBlockCatchZoneParametersIfNeed() override;
    engine::Vector3 CatchZoneCentre() const override;

  private:
    engine::Ref<Ladle> ladle_;
};

}  // namespace pellimo
