// ParticleSystem: a CPU particle emitter component. Its modules (main, emission, shape) are plain
// settings; Play and Stop run the emission over time (rate and bursts), Emit adds particles at
// once, and ParticleSimulation moves and ages them once per frame after LateUpdate. Randomness
// comes from engine::Random, so a seeded run gives the same particles.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class ParticleSimulation;

// A constant (min == max) or a value drawn uniformly from [min, max] per particle.
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;
    static MinMaxFloat Constant(float v) { return {v, v}; }
    static MinMaxFloat Range(float a, float b) { return {a, b}; }
    // The constant value (the lower bound of a range).
    float ConstantValue() const { return min; }
    bool IsConstant() const { return min == max; }
    float Draw() const;
};

// Where particles live: LOCAL moves them with the emitter; WORLD leaves them where they were born.
enum class ParticleSimulationSpace { LOCAL = 0, WORLD = 1 };

struct ParticleMainModule {
    float duration = 5.0f;  // seconds of one emission cycle [> 0]
    bool loop = true;
    MinMaxFloat startLifetime = MinMaxFloat::Constant(5.0f);  // seconds
    MinMaxFloat startSpeed = MinMaxFloat::Constant(5.0f);     // units per second along the shape's direction
    MinMaxFloat startSize = MinMaxFloat::Constant(1.0f);
    Vector4 startColor{1.0f};
    float gravityModifier = 0.0f;  // times 9.81 units/s² downwards
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::LOCAL;
    int maxParticles = 1000;   // particles beyond this are not emitted
    bool playOnAwake = true;   // Play when enabled
    bool useUnscaledTime = false;  // keep moving while the game is paused (screen effects)
};

struct ParticleBurst {
    float time = 0.0f;    // seconds into the emission cycle
    float count = 30.0f;  // particles per burst (fractions are dropped when emitting)
    int cycles = 1;       // repeats within one emission cycle [>= 1]
    float interval = 0.01f;  // seconds between repeats
    float probability = 1.0f;  // chance that a repeat emits [0, 1]
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
};

// SPHERE: inside a ball, moving outwards; HEMISPHERE: its upper half; CIRCLE: a disc in the
// emitter's x-z plane, moving outwards; BOX: inside a box, moving up (+y); CONE: from a disc,
// moving up and out within `angle`; NONE: from the emitter's origin, moving up.
enum class ParticleShapeType { NONE = 0, SPHERE = 1, HEMISPHERE = 2, CIRCLE = 3, BOX = 4, CONE = 5 };

struct ParticleShapeModule {
    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::CONE;
    float radius = 1.0f;
    float angle = 25.0f;          // cone half angle, degrees [0, 90]
    Vector3 boxSize{1.0f};        // full size of the box
    Vector3 position{0.0f};       // offset of the shape from the emitter
    bool randomDirection = false;  // directions uniformly random instead of the shape's
};

struct Particle {
    Vector3 position{0.0f};  // in the simulation space (emitter-local or world)
    Vector3 velocity{0.0f};
    float startLifetime = 0.0f;
    float remainingLifetime = 0.0f;
    float size = 1.0f;
    Vector4 color{1.0f};
};

// Overrides for Emit; what is not set comes from the modules.
struct ParticleEmitParams {
    // In the simulation space: emitter-local for LOCAL, world for WORLD.
    std::optional<Vector3> position;
    std::optional<Vector3> velocity;
    std::optional<float> startLifetime;
    std::optional<float> startSize;
    std::optional<Vector4> startColor;
    // With a position: add the shape's sampled offset to it (the shape's spread around the point).
    bool applyShapeToPosition = false;
};

enum class ParticleStopBehavior { STOP_EMITTING = 0, STOP_EMITTING_AND_CLEAR = 1 };

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    ~ParticleSystem() override;

    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;

    // Starts emitting from the beginning of the cycle (no effect while already playing).
    void Play();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::STOP_EMITTING);
    void Clear() { particles_.clear(); }
    // Playing: emitting, or stopped by the end of a non-looping cycle with particles still alive.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current emission cycle.
    float Time() const { return time_; }

    // Emits `count` particles now, with the modules' settings and the shape applied.
    void Emit(int count);
    void Emit(const ParticleEmitParams& params, int count);

    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    Vector3 WorldPosition(const Particle& p) const;

    // Advances emission and particles by `dt` seconds; ParticleSimulation calls it every frame.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ParticleSimulation;
    void EmitOne(const ParticleEmitParams* params);
    void EmitOverInterval(float from, float to);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0.0f;
    float rateCarry_ = 0.0f;  // fraction of a particle owed by the rate
    ParticleSimulation* system_ = nullptr;
};

}  // namespace engine
