// ParticleDrawing: from the particle module's emitters to the renderer's particle list.
#include "app/ParticleDrawing.h"

#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"

namespace pellimo::app {

ParticleDrawing::~ParticleDrawing() { engine::RemoveParticleSource(*this); }
void ParticleDrawing::OnEnable() { engine::AddParticleSource(*this); }
void ParticleDrawing::OnDisable() { engine::RemoveParticleSource(*this); }

void ParticleDrawing::CollectParticles(std::vector<engine::ParticleInstance>& out) const {
    if (!engine::Runtime::HasCurrent()) return;
    // The particle module keeps its emitters to itself, so they are found in the scenes: a walk
    // of the objects once per drawn frame.
    for (engine::Scene* scene : engine::Runtime::Current().LoadedScenes()) {
        for (const engine::ParticleSystem* system : scene->FindObjectsOfType<engine::ParticleSystem>()) {
            if (!system->IsActiveAndEnabled()) continue;
            for (const engine::Particle& p : system->Particles()) {
                out.push_back({system->WorldPosition(p), p.size, p.color});
            }
        }
    }
}

}  // namespace pellimo::app
