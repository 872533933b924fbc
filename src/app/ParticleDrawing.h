// Hands the live particles of every enabled ParticleSystem (as the particle simulation lists them) to the renderer, which
// draws them all in one call. Sits on a scene object; registered while enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/ParticleSource.h"

namespace pellimo::app {

class ParticleDrawing : public engine::Component, public engine::ParticleSource {
public:
    ~ParticleDrawing() override;
    void OnEnable() override;
    void OnDisable() override;
    // Particles of emitters that are active and enabled, at their world positions.
    void CollectParticles(std::vector<engine::ParticleInstance>& out) const override;
};

}  // namespace pellimo::app
