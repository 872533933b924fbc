// ParticleSimulation: per-runtime registry of particle systems, stepped in LateFrame.
#include "engine/particles/ParticleSimulation.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

namespace {

// Steps the registered particle systems once per LateFrame, with at most one ParticleSimulation
// per Runtime. systems_ holds pointers it does not own, and Unregister leaves a null in place of
// an entry, so the list can change while LateFrame walks it. The nulls are erased after the walk.
struct Registration {
    Runtime* runtime;
    ParticleSimulation* simulation;
};
std::vector<Registration>& Registrations() {
    static std::vector<Registration> list;
    return list;
}

}  // namespace

ParticleSimulation::ParticleSimulation(Runtime& runtime, int order) : runtime_(runtime) {
    for (const Registration& r : Registrations()) {
        if (r.runtime == &runtime) throw InvalidOperationError("the runtime already has a ParticleSimulation");
    }
    Registrations().push_back({&runtime, this});
    runtime_.AddSystem(*this, order);
}

ParticleSimulation::~ParticleSimulation() {
    runtime_.RemoveSystem(*this);
    std::erase_if(Registrations(), [this](const Registration& r) { return r.simulation == this; });
    // Systems may outlive the simulation, so their back pointers are cleared; entries can be null.
    for (ParticleSystem* s : systems_) {
        if (s) s->system_ = nullptr;
    }
}

ParticleSimulation* ParticleSimulation::Current() {
    if (!Runtime::HasCurrent()) return nullptr;
    Runtime* current = &Runtime::Current();
    for (const Registration& r : Registrations()) {
        if (r.runtime == current) return r.simulation;
    }
    return nullptr;
}

void ParticleSimulation::Register(ParticleSystem& system) {
    if (system.system_ == this) return;
    system.system_ = this;
    systems_.push_back(&system);
}

void ParticleSimulation::Unregister(ParticleSystem& system) {
    // Erasing here would shift later entries during a walk, and one would miss its step.
    std::replace(systems_.begin(), systems_.end(), &system, static_cast<ParticleSystem*>(nullptr));
    holes_ = true;
    system.system_ = nullptr;
}

size_t ParticleSimulation::SystemCount() const {
    return static_cast<size_t>(std::count_if(systems_.begin(), systems_.end(), [](ParticleSystem* s) { return s; }));
}

void ParticleSimulation::LateFrame() {
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // The count is taken up front, so a system registered during the walk waits for the next
    // frame. Indexing stays valid even if push_back moves the storage.
    const size_t n = systems_.size();
    for (size_t i = 0; i < n; ++i) {
        ParticleSystem* s = systems_[i];
        if (!s || !s->IsActiveAndEnabled()) continue;
        const float dt = s->main.useUnscaledTime ? unscaled : scaled;
        runtime_.SafeCall(*s, "ParticleSystem.Simulate", [s, dt] { s->Simulate(dt); });
    }
    // Compacting is left until no index is in use.
    if (holes_) {
        std::erase(systems_, nullptr);
        holes_ = false;
    }
}

}  // namespace engine
