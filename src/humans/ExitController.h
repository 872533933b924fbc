// ExitController: an exit (tag "Exit", humans escape into it) or a target (tag "Target", caught
// humans are delivered to it): its sphere trigger, the gravity sphere on its child tagged
// "GravitySphere", and the destruction burst played for every human it takes, at most
// maxExplosions alive at once.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/ColliderShapes.h"
#include "game/LevelPorts.h"
#include "humans/ExitConfig.h"

namespace pellimo {

class ExitController : public engine::Component, public IHumanExit {
  public:
    std::shared_ptr<const ExitConfig> exitConfig;
    engine::Ref<engine::SphereCollider> gravitySphere;
    engine::Ref<engine::ParticleSystem> humanBurstParticleSystem;
    int emissionAmount = 0;            // particles per burst, from the emitter's first burst
    int activeExplosionsCount = 0;     // bursts alive now
    std::vector<float> explosionTriggerTimeList;  // game times the alive bursts started [s]
    float explosionEffectLifetime = 0.0f;         // [s], the emitter's start lifetime

    // Sizes the spheres, rests the exit on the ground, reads the emitter.
    void Start() override;
    void Update() override { ResetHumanDestructionLatch(); }

    void PlayHumanDestructionEffect(const engine::Vector3& humanPosition) override;
    // Frees the slots of bursts older than explosionEffectLifetime.
    void ResetHumanDestructionLatch();

    int BurstsPlayed() const { return burstsPlayed_; }

  private:
    int burstsPlayed_ = 0;
};

// Builds an exit or target on `object` (already placed and tagged): its trigger, a child
// "GravitySphere" with its trigger, a child "Burst" emitter and the ExitController.
ExitController& BuildExit(engine::GameObject& object, std::shared_ptr<const ExitConfig> config,
                          int exitLayer, int gravityLayer);

}  // namespace pellimo
