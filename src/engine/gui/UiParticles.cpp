// UiParticles: emission, flight on real time and drawing in canvas space.
#include "engine/gui/UiParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/RectTransform.h"

namespace engine::gui {

// Simulates a bounded set of flying pictures. Emit makes every random choice of a flight once and
// stores it in the particle; Update only ages particles and removes the landed ones. Positions are
// not stored: ParticlePosition works them out from the age and the target's present rectangle
// whenever Draw or a caller asks.
UiParticles::UiParticles(size_t capacity) : capacity_(capacity) {
    raycastTarget = false;
    particles_.reserve(capacity);
}

float UiParticles::Next01() {
    // xorshift32: enough for a coin's path, and not the game's random source.
    randomState_ ^= randomState_ << 13;
    // Each shift-and-xor step can be undone, so a state that starts non-zero never becomes zero,
    // where the generator would stick.
    randomState_ ^= randomState_ >> 17;
    randomState_ ^= randomState_ << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
    return static_cast<float>(randomState_ >> 8) / static_cast<float>(1u << 24);
}

int UiParticles::Emit(int count, Vector2 fromCanvas) {
    int emitted = 0;
    for (; emitted < count && particles_.size() < capacity_; ++emitted) {
        Particle p;
        p.from = fromCanvas;
        const float angle = Next01() * 6.2831853f;
        // A random direction with a length from half of spread to just under all of it: 125 to 250
        // for a spread of 250.
        p.bend = Vector2(std::cos(angle), std::sin(angle)) * spread * (0.5f + 0.5f * Next01());
        p.landing = Vector2(0.5f) + (Vector2(Next01(), Next01()) - Vector2(0.5f)) * landingSpread;
        // With 0.8 and 0.2 a flight takes 0.6 to 1.0 seconds. The floor of 0.05 keeps the division
        // by duration in ParticlePosition valid whatever the two fields hold.
        p.duration = std::max(0.05f, flightTime + (Next01() * 2.0f - 1.0f) * flightTimeSpread);
        particles_.push_back(p);
    }
    return emitted;
}

int UiParticles::Emit(int count) {
    const Rect& r = rectTransform().CanvasRect();
    return Emit(count, Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
}

Vector2 UiParticles::TargetPoint(const Particle& p) const {
    if (!target) return p.from;
    const Rect& r = target->CanvasRect();
    return Vector2(r.x + r.width * p.landing.x, r.y + r.height * p.landing.y);
}

Vector2 UiParticles::ParticlePosition(size_t i) const {
    const Particle& p = particles_.at(i);
    const float t = std::clamp(p.age / p.duration, 0.0f, 1.0f);
    const float e = t * t;  // eases in: slow off the mark, fast onto the target
    const Vector2 to = TargetPoint(p);
    // The control point is the midpoint pushed by bend; halfway along (e = 0.5) the curve is off
    // the straight line by half of bend.
    const Vector2 control = (p.from + to) * 0.5f + p.bend;
    const float u = 1.0f - e;
    return u * u * p.from + 2.0f * u * e * control + e * e * to;
}

void UiParticles::Update() {
    const float dt = Time::UnscaledDeltaTime();
    size_t kept = 0;
    int arrived = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.duration) {
            ++arrived;
            continue;
        }
        // Survivors slide down over the landed ones in their old order; kept never passes i, so no
        // unread particle is overwritten.
        particles_[kept++] = p;
    }
    particles_.resize(kept);
    // Raised only after the list is compacted, so a listener may call Emit or Clear without
    // disturbing the loop above.
    for (int i = 0; i < arrived; ++i) onArrived.Raise();
}

void UiParticles::Draw(UiDrawList& list) {
    const Canvas* canvas = rectTransform().LaidOutBy();
    if (!canvas || particles_.empty()) return;
    const Vector4 c = DrawColor();
    const float s = canvas->ScaleFactor();
    const Vector2 half = size * s * 0.5f;
    for (size_t i = 0; i < particles_.size(); ++i) {
        const Vector2 at = canvas->CanvasToScreen(ParticlePosition(i));
        const Rect quad{at.x - half.x, at.y - half.y, half.x * 2.0f, half.y * 2.0f};
        if (texture) {
            list.AddImage(quad, texture, c);
        } else {
            list.AddQuad(quad, c);
        }
    }
}

}  // namespace engine::gui
