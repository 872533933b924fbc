// ExplosionEffect: a timed self-removal and its notice.
#include "ladle/ExplosionEffect.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Placeholders.h"

namespace pellimo {

// Lets a single burst of particles live for aliveTime, then destroys its object and tells the game
// controller. The notice goes out from OnDestroy, and only if the countdown started here ran to
// its end, so an explosion removed earlier reports nothing.
void ExplosionEffect::Start() {
    StartRoutine(DestroyLater());
}

engine::Routine ExplosionEffect::DestroyLater() {
    co_await engine::WaitForSeconds{aliveTime};
    // Must be set before the object is destroyed, because OnDestroy reads it to tell expiry from
    // another removal.
    expired_ = true;
    engine::Destroy(&gameObject());
}

void ExplosionEffect::OnDestroy() {
    if (!expired_) return;
    // The controller may be gone by the time the explosion ends; then nobody is told.
    if (GameController* gc = gameController_.Get()) gc->OnExplosionEffectFinish();
}

engine::GameObject& BuildLadleExplosion(engine::Scene& scene, const engine::Vector3& position,
                                        GameController* gameController, float aliveTime) {
    engine::GameObject& o = scene.CreateGameObject("LadleExplosion");
    o.transform.SetPosition(position);
    auto& particles = o.AddComponent<engine::ParticleSystem>();
    particles.main.loop = false;
    particles.main.duration = aliveTime;
    particles.main.startLifetime = engine::MinMaxFloat::Range(0.4f, 0.9f);
    particles.main.startSpeed = engine::MinMaxFloat::Range(4.0f, 9.0f);
    particles.main.startSize = engine::MinMaxFloat::Range(0.3f, 0.7f);
    particles.main.startColor = engine::placeholder::colors::kDeadly;
    particles.main.simulationSpace = engine::ParticleSimulationSpace::WORLD;
    // With no steady rate and no looping, the burst below is the only source of particles.
    particles.emission.rateOverTime = 0.0f;
    particles.emission.bursts.push_back(engine::ParticleBurst{0.0f, 60.0f, 1, 0.01f, 1.0f});
    particles.shape.shapeType = engine::ParticleShapeType::SPHERE;
    o.AddComponent<ExplosionEffect>(gameController, aliveTime);
    return o;
}

}  // namespace pellimo
