// ParticleDrawing: from the particle module's emitters to the renderer's particle list.
#include "app/ParticleDrawing.h"

#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"

namespace pellimo::app {

ParticleDrawing::~ParticleDrawing() { engine::RemoveParticleSource(*this); }
void ParticleDrawing::OnEnable() { engine::AddParticleSource(*this); }
void ParticleDrawing::OnDisable() { engine::RemoveParticleSource(*this); }

void ParticleDrawing::CollectParticles(std::vector<engine::ParticleInstance>& out) const {
    // The simulation's list holds exactly the enabled emitters: no walk of the scene's objects.
    const engine::ParticleSimulation* simulation = engine::ParticleSimulation::Current();
    if (!simulation) return;
    for (const engine::ParticleSystem* system : simulation->Systems()) {
        if (!system || !system->IsActiveAndEnabled()) continue;
        for (const engine::Particle& p : system->Particles()) {
            out.push_back({system->WorldPosition(p), p.size, p.color});
        }
    }
}

}  // namespace pellimo::app
