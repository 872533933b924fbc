// What the renderer needs from particle emitters: each frame, the live particles as camera-facing
// round sprites. The particle module (or an adapter in the composition root) implements it and
// registers its emitters; the renderer draws every registered source's particles in one call.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct ParticleInstance {
    Vector3 position{0.0f};  // world
    float size = 0.2f;       // world diameter
    Vector4 color{1.0f};     // RGBA 0..1; alpha fades it
};

class ParticleSource {
public:
    virtual ~ParticleSource() = default;
    // Appends the particles alive now; never clears `out`.
    virtual void CollectParticles(std::vector<ParticleInstance>& out) const = 0;
};

// Sources are not owned and must be removed before they die.
void AddParticleSource(ParticleSource& source);
void RemoveParticleSource(ParticleSource& source);

}  // namespace engine
