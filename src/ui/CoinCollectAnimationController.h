// CoinCollectAnimationController: one coin particle per call, flying onto the coin counter. It
// sits next to its UI particle emitter; given a world point (where a gold human reached its
// target) the coin starts at the main camera's projection of it, otherwise at the emitter's own
// place (the level complete screen's bonus number).
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::gui {
class UiParticles;
}

namespace pellimo {

class CoinCollectAnimationController : public engine::Component {
  public:
    engine::gui::UiParticles* particleSystem = nullptr;  // the one on the same object unless set

    void Start() override;
    // Emits exactly one coin, from the screen point of `emissionPos` (world space) when given.
    void PlayCoinCollectedAnimation(std::optional<engine::Vector3> emissionPos);

    // Coins emitted so far (reports and tests).
    int Emitted() const { return emitted_; }

  private:
    engine::gui::UiParticles* Particles();

    int emitted_ = 0;
};

}  // namespace pellimo
