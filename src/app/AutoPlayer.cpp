// The bot finger: what it wants from the field, and how far it drags each frame.
#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShapes.h"
#include "game/LevelController.h"
#include "game/WaveController.h"
#include "humans/HumanController.h"
#include "humans/Obstacle.h"
#include "ladle/Ladle.h"
#include "ladle/PlayerInputController.h"

namespace pellimo::app {

namespace {

// The ladle's top speed the bot asks for [units/s], and how it slows near the goal: speed =
// distance × kApproach, at least kCreep so it never stalls short of a human.
constexpr float kCruise = 6.0f;
constexpr float kApproach = 2.5f;
constexpr float kCreep = 1.5f;
// The finger stays inside this margin of the screen (fraction of each side); beyond it the bot
// lifts and lands again in the middle, as a player does with a long drag on a small screen.
constexpr float kMargin = 0.1f;
// How far [units] the ladle reaches from its centre (the bowl's half diagonal), and the room it
// keeps beyond that from a deadly obstacle.
constexpr float kLadleReach = 2.5f;
constexpr float kHazardRoom = 0.6f;
// Physics ticks per frame at the fixed frame time (0.02 s ticks, 1/60 s frames).
constexpr float kTicksPerFrame = (1.0f / 60.0f) / 0.02f;

float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

bool IsFree(const HumanController& h) {
    if (h.IsLeaving() || !h.HasState() || h.gameObject().IsDestroyQueued()) return false;
    const HumanState s = h.CurrentState();
    return s == HumanState::IDLE || s == HumanState::PATROL || s == HumanState::RUN;
}

engine::Vector3 BodyPosition(const HumanController& h) {
    return h.bodyCollider ? h.bodyCollider->transform().Position() : h.transform().Position();
}

// What the bot sees now, or none when there is no ladle to steer or no wave on the field.
std::optional<AutoPlayerView> Look() {
    // Found, never created: a scene without a ladle or levels has nothing for the bot to do.
    if (!engine::Runtime::HasCurrent()) return std::nullopt;
    engine::Runtime& runtime = engine::Runtime::Current();
    Ladle* ladle = runtime.FindObjectOfType<Ladle>();
    LevelController* level = runtime.FindObjectOfType<LevelController>();
    if (!ladle || !level || !ladle->Enabled()) return std::nullopt;
    WaveController* wave = level->CurrentWave();
    if (!wave || !wave->source) return std::nullopt;
    AutoPlayerView view;
    view.ladle = ladle->LadlePosition();
    view.riders = ladle->HumanOriginWhenInLadle()
                      ? static_cast<int>(ladle->HumanOriginWhenInLadle()->ChildCount())
                      : 0;
    view.maxRiders = ladle->Config().maxHumansInLadle;
    view.caught = level->CurrentWavePointsCount();
    view.needed = wave->successCount;
    view.ladleSpeed = ladle->Config().speed;
    if (const auto* input = runtime.FindObjectOfType<PlayerInputController>())
        view.pointerUnitsPerHeight = input->pixelMultipler;
    float best = std::numeric_limits<float>::max();
    for (HumanController* h : wave->gameObject().GetComponentsInChildren<HumanController>()) {
        if (!IsFree(*h)) continue;
        const engine::Vector3 p = BodyPosition(*h);
        if (const float d = FlatDistance(p, view.ladle); d < best) best = d, view.nearestFree = p;
    }
    for (const Obstacle* o : runtime.ActiveScene().FindObjectsOfType<Obstacle>()) {
        const engine::GameObject* body = o->obstacle.Get();
        if (!body || !o->config || !o->config->isDeadly) continue;
        const auto* box = body->GetComponent<engine::BoxCollider>();
        const engine::Vector3 size = box ? box->Size() : engine::Vector3(1.0f);
        view.hazards.push_back({body->transform.Position(), 0.5f * std::hypot(size.x, size.z)});
    }
    best = std::numeric_limits<float>::max();
    for (const WaveExit& target : wave->source->targets) {
        if (const float d = FlatDistance(target.position, view.ladle); d < best)
            best = d, view.nearestTarget = target.position;
    }
    return view;
}

}  // namespace

std::optional<engine::Vector3> AutoPlayerGoal(const AutoPlayerView& view) {
    const bool waveSafe = view.caught >= view.needed;
    const bool deliver =
        view.riders > 0 && (!view.nearestFree || view.riders >= view.maxRiders ||
                            (!waveSafe && view.caught + view.riders >= view.needed));
    if (deliver && view.nearestTarget) return view.nearestTarget;
    if (view.riders < view.maxRiders && view.nearestFree) return view.nearestFree;
    return std::nullopt;
}

engine::Vector3 AutoPlayerWaypoint(const AutoPlayerView& view, const engine::Vector3& goal) {
    const engine::Vector2 from(view.ladle.x, view.ladle.z), to(goal.x, goal.z);
    const engine::Vector2 way = to - from;
    const float length = glm::length(way);
    const AutoPlayerHazard* first = nullptr;
    float firstAlong = std::numeric_limits<float>::max();
    engine::Vector2 firstNearest(0.0f);
    for (const AutoPlayerHazard& h : view.hazards) {
        const engine::Vector2 centre(h.centre.x, h.centre.z);
        const float clear = h.radius + kLadleReach;
        if (glm::length(from - centre) < clear) {
            // Too close already: straight away from it first.
            const engine::Vector2 away = from - centre;
            const engine::Vector2 dir = glm::length(away) > 1e-4f ? glm::normalize(away) : engine::Vector2(0, -1);
            const engine::Vector2 p = from + dir * (clear + kHazardRoom - glm::length(away));
            return engine::Vector3(p.x, view.ladle.y, p.y);
        }
        if (length < 1e-4f) continue;
        const float along = std::clamp(glm::dot(centre - from, way) / length, 0.0f, length);
        const engine::Vector2 nearest = from + way / length * along;
        if (glm::length(nearest - centre) < clear && along < firstAlong) {
            first = &h, firstAlong = along, firstNearest = nearest;
        }
    }
    if (!first) return goal;
    const engine::Vector2 centre(first->centre.x, first->centre.z);
    engine::Vector2 side = firstNearest - centre;
    // Passing straight through the centre: go round on the left of the way.
    if (glm::length(side) < 1e-4f) side = engine::Vector2(-way.y, way.x);
    const engine::Vector2 p = centre + glm::normalize(side) * (first->radius + kLadleReach + kHazardRoom);
    return engine::Vector3(p.x, view.ladle.y, p.y);
}

engine::Vector2 AutoPlayerFingerStep(const AutoPlayerView& view, const engine::Vector3& goal,
                                     int screenHeight) {
    const float dx = goal.x - view.ladle.x, dz = goal.z - view.ladle.z;
    const float distance = std::hypot(dx, dz);
    if (distance < 1e-4f) return engine::Vector2(0.0f);
    const float speed = std::clamp(distance * kApproach, kCreep, kCruise);
    // The ladle's desired velocity is the pointer's movement per tick (pointer units) × speed.
    if (view.ladleSpeed <= 0.0f || view.pointerUnitsPerHeight <= 0.0f) return engine::Vector2(0.0f);
    const float pixelsPerTick =
        speed / view.ladleSpeed / view.pointerUnitsPerHeight * static_cast<float>(screenHeight);
    const float pixels = pixelsPerTick * kTicksPerFrame;
    // Screen up is +z: pixel y grows downwards.
    return engine::Vector2(dx / distance * pixels, -dz / distance * pixels);
}

void AutoPlayer::Poll(int64_t /*frame*/, engine::InputQueue& queue) {
    const std::optional<AutoPlayerView> view = Look();
    const std::optional<engine::Vector3> goal = view ? AutoPlayerGoal(*view) : std::nullopt;
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    if (!goal) {
        if (down_) queue.Push(engine::PointerEvent{engine::PointerPhase::UP, finger_});
        down_ = false;
        return;
    }
    if (!down_) {
        // A touch's first tick never steers, so landing costs nothing but the frame.
        finger_ = engine::Vector2(w * 0.5f, h * 0.5f);
        queue.Push(engine::PointerEvent{engine::PointerPhase::DOWN, finger_});
        down_ = true;
        return;
    }
    const engine::Vector2 next = finger_ + AutoPlayerFingerStep(*view, AutoPlayerWaypoint(*view, *goal), engine::Screen::Height());
    if (next.x < w * kMargin || next.x > w * (1.0f - kMargin) || next.y < h * kMargin ||
        next.y > h * (1.0f - kMargin)) {
        queue.Push(engine::PointerEvent{engine::PointerPhase::UP, finger_});
        down_ = false;
        return;
    }
    finger_ = next;
    queue.Push(engine::PointerEvent{engine::PointerPhase::MOVE, finger_});
}

}  // namespace pellimo::app
