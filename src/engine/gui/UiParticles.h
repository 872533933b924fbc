// UiParticles: small pictures (coins, sparkles) that fly in canvas space from where they are
// emitted onto a target rectangle, on real time (they fly while the game is paused). Each follows
// a curve bent by a random sideways push and speeds up towards the end; it lands at a point of the
// target's rectangle as laid out at that moment, so a target that moves is still met.
// onArrived is raised once per landed particle. At most `capacity` fly at once: an emission beyond
// that is dropped (Emit says how many left). Drawn by its canvas at its place in the tree; takes no
// pointer. Its own randomness is its own: emitting never disturbs the game's random sequence.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/gui/Graphic.h"
#include "engine/render/Texture.h"

namespace engine::gui {

class Canvas;

class UiParticles : public Graphic {
public:
    explicit UiParticles(size_t capacity = 64);

    TexturePtr texture;                      // null: a plain square of `color`
    RectTransform* target = nullptr;         // where they land; null: they stay where emitted
    float flightTime = 0.8f;                 // seconds of real time [> 0]
    float flightTimeSpread = 0.2f;           // each flight takes flightTime ± this
    Vector2 size{60.0f};                     // canvas units
    float spread = 250.0f;                   // sideways push of the curve [canvas units]
    float landingSpread = 0.0f;              // 0: the target's centre; 1: anywhere in its rectangle
    Event<> onArrived;

    // Emits `count` from a point in canvas layout space (y-up, origin bottom-left), or from the
    // centre of this element's own rectangle; returns how many were emitted.
    int Emit(int count, Vector2 fromCanvas);
    int Emit(int count = 1);
    int AliveCount() const { return static_cast<int>(particles_.size()); }
    size_t Capacity() const { return capacity_; }
    // Where particle `i` is now, in canvas layout space.
    Vector2 ParticlePosition(size_t i) const;
    void Clear() { particles_.clear(); }

    void Update() override;
    void OnDisable() override { Clear(); }
    void Draw(UiDrawList& list) override;

private:
    struct Particle {
        Vector2 from, bend, landing;  // landing: fraction of the target's rectangle
        float age = 0.0f, duration = 1.0f;
    };
    Vector2 TargetPoint(const Particle& p) const;
    float Next01();

    size_t capacity_;
    std::vector<Particle> particles_;
    uint32_t randomState_ = 0x9E3779B9u;
};

}  // namespace engine::gui
