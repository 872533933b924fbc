// ParticleEffects: a group of UI particle emitters played at once (the burst of the bonus level
// intro). Init gathers every emitter below its object, inactive ones included.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/IScreenController.h"

namespace engine::gui {
class UiParticles;
}

namespace pellimo {

class ParticleEffects : public engine::Component, public IScreenController {
  public:
    std::vector<engine::gui::UiParticles*> effects;
    int burstCount = 16;  // particles each emitter sends per Play

    void Init() override;
    // Every emitter sends its burst from its own place.
    void Play();
};

}  // namespace pellimo
