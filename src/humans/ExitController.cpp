// Exits and targets: sizing, the burst latch, and building one on an object.
#include "humans/ExitController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/Tags.h"

namespace pellimo {

// Sizes an exit's two trigger spheres and limits how many destruction bursts run on it at once.
// BuildExit assembles the colliders, the emitter and the controller, and Start then takes its
// settings from the config and the emitter. Each burst played takes a slot by storing its start
// time, and ResetHumanDestructionLatch has to be called repeatedly to free the slots again.
// exitConfig must be set before Start runs, as it is read without a null check.
void ExitController::Start() {
    if (auto* own = gameObject().GetComponent<engine::SphereCollider>())
        own->SetRadius(exitConfig->interactionRadius);
    if (engine::SphereCollider* sphere = gravitySphere.Get())
        sphere->SetRadius(exitConfig->gravitationRadius);
    // The sphere rests on the ground plane.
    engine::Vector3 p = transform().Position();
    // The centre is raised by the radius, so a sphere of 0.75 at y 0.75 touches y 0 from above.
    p.y = exitConfig->interactionRadius;
    transform().SetPosition(p);
    if (engine::ParticleSystem* burst = humanBurstParticleSystem.Get()) {
        // Emit takes its particle count from the emitter's first burst entry, the one BuildExit
        // fills from burstCount; without an entry the amount is 0.
        emissionAmount =
            burst->emission.bursts.empty() ? 0 : static_cast<int>(burst->emission.bursts[0].count);
        explosionEffectLifetime = burst->main.startLifetime.ConstantValue();
    }
    explosionTriggerTimeList.clear();
    activeExplosionsCount = 0;
}

void ExitController::PlayHumanDestructionEffect(const engine::Vector3& humanPosition) {
    // With maxExplosions 5, a sixth human lost before a slot is freed gets no burst; with 0 none
    // is ever played.
    if (activeExplosionsCount >= exitConfig->maxExplosions) return;
    if (engine::ParticleSystem* burst = humanBurstParticleSystem.Get()) {
        engine::ParticleEmitParams params;
        // The emitter simulates in local space, so the world position is made relative to it. Only
        // the offset is taken out, not rotation or scale.
        params.position = humanPosition - burst->transform().Position();
        params.applyShapeToPosition = true;
        burst->Emit(params, emissionAmount);
    }
    // The slot is taken even without an emitter. The count must stay equal to the list's size, so
    // change both together.
    explosionTriggerTimeList.push_back(static_cast<float>(engine::Time::GameTime()));
    ++activeExplosionsCount;
    ++burstsPlayed_;
}

void ExitController::ResetHumanDestructionLatch() {
    const float now = static_cast<float>(engine::Time::GameTime());
    // Walking backwards keeps the indices still to be visited valid after an erase. With lifetime
    // 0.6 and now 1.7, start times 1.0, 1.0 and 1.5 leave only 1.5, and the count drops from 3 to
    // 1.
    for (size_t i = explosionTriggerTimeList.size(); i-- > 0;) {
        const float t = explosionTriggerTimeList[i];
        if (now - t < explosionEffectLifetime) continue;
        // May find an earlier entry with the same time; equal entries are interchangeable, so the
        // result is the same.
        auto first = std::find(explosionTriggerTimeList.begin(), explosionTriggerTimeList.end(), t);
        explosionTriggerTimeList.erase(first);
        --activeExplosionsCount;
    }
}

ExitController& BuildExit(engine::GameObject& object, std::shared_ptr<const ExitConfig> config,
                          int exitLayer, int gravityLayer) {
    // A negative layer means the object keeps the one it has.
    if (exitLayer >= 0) object.SetLayer(exitLayer);
    auto& own = object.AddComponent<engine::SphereCollider>();
    own.SetIsTrigger(true);
    own.SetRadius(config->interactionRadius);

    engine::GameObject& gravity = object.CreateChild("GravitySphere");
    gravity.SetTag(Tags::GRAVITY_SPHERE);
    if (gravityLayer >= 0) gravity.SetLayer(gravityLayer);
    auto& sphere = gravity.AddComponent<engine::SphereCollider>();
    sphere.SetIsTrigger(true);
    sphere.SetRadius(config->gravitationRadius);

    engine::GameObject& burstObject = object.CreateChild("Burst");
    // Set up before it wakes: woken with its defaults it would play once as the wave appears.
    burstObject.SetActive(false);
    auto& burst = burstObject.AddComponent<engine::ParticleSystem>();
    burst.main.loop = false;
    burst.main.playOnAwake = false;
    burst.main.startLifetime = engine::MinMaxFloat::Constant(config->burstLifetime);
    burst.main.startSpeed = engine::MinMaxFloat::Constant(2.5f);
    burst.main.startSize = engine::MinMaxFloat::Constant(0.12f);
    burst.main.gravityModifier = 0.5f;
    burst.main.simulationSpace = engine::ParticleSimulationSpace::LOCAL;
    burst.emission.rateOverTime = 0.0f;
    engine::ParticleBurst b;
    b.count = config->burstCount;
    burst.emission.bursts.push_back(b);
    burst.shape.shapeType = engine::ParticleShapeType::SPHERE;
    burst.shape.radius = 0.2f;
    burstObject.SetActive(true);

    auto& exit = object.AddComponent<ExitController>();
    // The move empties config, so every read of it has to stay above this line.
    exit.exitConfig = std::move(config);
    exit.gravitySphere = &sphere;
    exit.humanBurstParticleSystem = &burst;
    return exit;
}

}  // namespace pellimo
