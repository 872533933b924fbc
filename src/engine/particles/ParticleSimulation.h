// ParticleSimulation: the frame system that advances every enabled ParticleSystem once per frame,
// after LateUpdate and the animators (LateFrame), with the scaled frame time (or the unscaled one
// for systems that ask for it). One per Runtime; ParticleSystems find it through Current().
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/FrameSystem.h"

namespace engine {

class ParticleSystem;
class Runtime;

class ParticleSimulation : public FrameSystem {
public:
    static constexpr int kDefaultOrder = 10;  // after AnimationSystem (0): emitters on animated bones

    // Registers itself on `runtime` (and unregisters when destroyed).
    explicit ParticleSimulation(Runtime& runtime, int order = kDefaultOrder);
    ~ParticleSimulation() override;
    ParticleSimulation(const ParticleSimulation&) = delete;
    ParticleSimulation& operator=(const ParticleSimulation&) = delete;

    static ParticleSimulation* Current();

    void LateFrame() override;
    size_t SystemCount() const;
    // The enabled systems, in the order they were enabled; an entry is null where a system left
    // during the current frame.
    const std::vector<ParticleSystem*>& Systems() const { return systems_; }

private:
    friend class ParticleSystem;
    void Register(ParticleSystem& system);
    void Unregister(ParticleSystem& system);

    Runtime& runtime_;
    std::vector<ParticleSystem*> systems_;  // null where one left during a frame
    bool holes_ = false;
};

}  // namespace engine
