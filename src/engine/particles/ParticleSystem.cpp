// ParticleSystem: emission over the cycle, shape sampling and the per-frame integration.
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSimulation.h"

namespace engine {

namespace {

// Simulate drives the code each frame: it ages and moves living particles, drops the expired ones,
// then hands the stretch of cycle just covered to EmitOverInterval. That turns rate and bursts
// into Emit counts, and EmitOne builds each particle from a SampleShape result, the module
// settings and optional overrides. playing_, emitting_, time_ and rateCarry_ hold the cycle state
// that Play resets and Simulate advances. OnEnable registers with the current ParticleSimulation
// before it may start playing.
constexpr float kTwoPi = 6.2831853f;
constexpr float kGravity = 9.81f;

// A uniform height plus a uniform angle covers the sphere evenly, without bunching at the poles.
// The clamp keeps rounding from putting a negative number under the root.
Vector3 RandomUnit() {
    const float z = Random::Range(-1.0f, 1.0f);
    const float a = Random::Range(0.0f, kTwoPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3(r * std::cos(a), z, r * std::sin(a));
}

struct ShapeSample {
    Vector3 position{0.0f};
    Vector3 direction{0.0f, 1.0f, 0.0f};
};

ShapeSample SampleShape(const ParticleShapeModule& shape) {
    ShapeSample s;
    // A disabled shape also skips shape.position, while NONE still gets that offset below.
    if (!shape.enabled) return s;
    switch (shape.shapeType) {
        case ParticleShapeType::NONE: break;
        case ParticleShapeType::SPHERE:
        case ParticleShapeType::HEMISPHERE: {
            s.direction = RandomUnit();
            if (shape.shapeType == ParticleShapeType::HEMISPHERE) s.direction.y = std::abs(s.direction.y);
            // Volume grows with the cube of the radius, so the cube root spreads points evenly
            // through the ball: a draw of 0.125 lands at half the radius.
            s.position = s.direction * shape.radius * std::cbrt(Random::Value());
            break;
        }
        case ParticleShapeType::CIRCLE:
        case ParticleShapeType::CONE: {
            const float a = Random::Range(0.0f, kTwoPi);
            const float f = std::sqrt(Random::Value());  // uniform over the disc
            const Vector3 radial(std::cos(a), 0.0f, std::sin(a));
            s.position = radial * shape.radius * f;
            if (shape.shapeType == ParticleShapeType::CIRCLE) {
                s.direction = radial;
            } else {
                // The tilt shares f with the start position, so the centre goes straight up and
                // the rim leans by the full angle: with angle 25 and f 0.5 the tilt is 12.5
                // degrees.
                const float tilt = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f)) * f;
                s.direction = radial * std::sin(tilt) + Vector3(0.0f, std::cos(tilt), 0.0f);
            }
            break;
        }
        case ParticleShapeType::BOX:
            s.position = Vector3(Random::Range(-0.5f, 0.5f) * shape.boxSize.x, Random::Range(-0.5f, 0.5f) * shape.boxSize.y,
                                 Random::Range(-0.5f, 0.5f) * shape.boxSize.z);
            break;
    }
    // Replaces only the direction; the position sampled from the shape stays.
    if (shape.randomDirection) s.direction = RandomUnit();
    s.position += shape.position;
    return s;
}

}  // namespace

// A constant consumes no random number, so switching a setting between constant and range shifts
// the later draws of a seeded run.
float MinMaxFloat::Draw() const { return IsConstant() ? min : Random::Range(min, max); }

ParticleSystem::~ParticleSystem() {
    if (system_) system_->Unregister(*this);
}

void ParticleSystem::OnEnable() {
    ParticleSimulation* simulation = ParticleSimulation::Current();
    if (!simulation) {
        throw InvalidOperationError("ParticleSystem on '" + gameObject().Name() +
                                    "' needs a ParticleSimulation on the current runtime");
    }
    simulation->Register(*this);
    if (main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // A hidden emitter shows nothing when it comes back: its particles go with it.
    Stop(ParticleStopBehavior::STOP_EMITTING_AND_CLEAR);
    if (system_) system_->Unregister(*this);
}

void ParticleSystem::Play() {
    // A finished non-looping cycle still counts as playing until its last particle dies, so Play
    // does nothing before then. After Stop it restarts at once, keeping any particles left alive.
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    rateCarry_ = 0.0f;
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    playing_ = false;
    emitting_ = false;
    if (behavior == ParticleStopBehavior::STOP_EMITTING_AND_CLEAR) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne(nullptr);
}

void ParticleSystem::Emit(const ParticleEmitParams& params, int count) {
    for (int i = 0; i < count; ++i) EmitOne(&params);
}

void ParticleSystem::EmitOne(const ParticleEmitParams* params) {
    // Tested per particle, before any random draw: Emit(500) with 900 alive and a maximum of 1000
    // adds 100 and drops the rest.
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    const bool world = main.simulationSpace == ParticleSimulationSpace::WORLD;
    const ShapeSample s = SampleShape(shape);
    Particle p;
    if (params && params->position) {
        p.position = *params->position + (params->applyShapeToPosition ? s.position : Vector3(0.0f));
    } else {
        p.position = world ? transform().TransformPoint(s.position) : s.position;
    }
    if (params && params->velocity) {
        p.velocity = *params->velocity;
    } else {
        const Vector3 direction = world ? transform().TransformDirection(s.direction) : s.direction;
        p.velocity = direction * main.startSpeed.Draw();
    }
    p.startLifetime = params && params->startLifetime ? *params->startLifetime : main.startLifetime.Draw();
    p.remainingLifetime = p.startLifetime;
    p.size = params && params->startSize ? *params->startSize : main.startSize.Draw();
    p.color = params && params->startColor ? *params->startColor : main.startColor;
    // A start lifetime of zero or less yields no particle.
    if (p.remainingLifetime > 0.0f) particles_.push_back(p);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return main.simulationSpace == ParticleSimulationSpace::WORLD ? p.position : transform().TransformPoint(p.position);
}

void ParticleSystem::EmitOverInterval(float from, float to) {
    // An empty or reversed interval emits nothing, which also covers a duration shortened below
    // the current time.
    if (!emission.enabled || to <= from) return;
    // The fraction carries over between frames: at 10 per second and 0.016 s steps, six frames owe
    // 0.96 and emit nothing; the seventh reaches 1.12, emits one and keeps 0.12.
    rateCarry_ += std::max(0.0f, emission.rateOverTime) * (to - from);
    const int byRate = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(byRate);
    Emit(byRate);
    for (const ParticleBurst& b : emission.bursts) {
        for (int c = 0; c < std::max(1, b.cycles); ++c) {
            const float at = b.time + static_cast<float>(c) * b.interval;
            // The interval is half open, so a burst on a frame boundary fires once. Repeats at or
            // past the duration never fire: time 4.9, interval 0.2 and 3 cycles in a 5 second
            // cycle give only the first.
            if (at < from || at >= to) continue;
            if (b.probability >= 1.0f || Random::Value() < b.probability) Emit(static_cast<int>(b.count));
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0.0f)) return;
    // 1. Age and move what is alive.
    Vector3 gravity(0.0f, -kGravity * main.gravityModifier, 0.0f);
    // Local particles store velocity along the emitter's axes, so world-down gravity is turned
    // into them to keep pulling down when the emitter is tilted.
    if (main.simulationSpace == ParticleSimulationSpace::LOCAL && main.gravityModifier != 0.0f) {
        gravity = transform().InverseTransformDirection(gravity);
    }
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, which frees their places under maxParticles. Particles
    // emitted below are first moved on the next call.
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });

    // 2. Emit over the stretch of the cycle this frame covers, wrapping or ending at its duration.
    if (emitting_) {
        // The floor guarantees that each pass of the loop below shortens end; a zero duration
        // would never finish.
        const float duration = std::max(main.duration, 1e-3f);
        float end = time_ + dt;
        // One long frame may cross several cycles. From 4.9 with dt 0.3 and duration 5, this emits
        // over 4.9 to 5, wraps, and leaves 0 to 0.2 for the call after the loop.
        while (end >= duration) {
            EmitOverInterval(time_, duration);
            end -= duration;
            time_ = 0.0f;
            if (!main.loop) {
                emitting_ = false;
                time_ = duration;
                break;
            }
        }
        if (emitting_) {
            EmitOverInterval(time_, end);
            time_ = end;
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
