// The bot finger: what it wants from the field, and how far it drags each frame.
#include "app/AutoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "app/PlayerView.h"
#include "engine/gui/EventSystem.h"
#include "engine/input/Screen.h"

namespace pellimo::app {

namespace {

// The ladle's top speed the bot asks for [units/s], and how it slows near the goal: speed =
// distance × kApproach, at least kCreep so it never stalls short of a human.
constexpr float kCruise = 6.0f;
constexpr float kApproach = 2.5f;
constexpr float kCreep = 1.5f;
// How far ahead [s] the bot meets a running human at most (aiming ahead loses more than it wins
// with a bowl this wide: it overshoots and turns).
constexpr float kMaxLead = 0.0f;
// A human moving faster than this [units/s] runs.
constexpr float kRunning = 0.8f;
// The finger stays inside this margin of the screen (fraction of each side); beyond it the bot
// lifts and lands again in the middle, as a player does with a long drag on a small screen.
constexpr float kMargin = 0.1f;
// How far [units] the ladle reaches from its centre (the bowl's half diagonal), and the room it
// keeps beyond that from a deadly obstacle.
constexpr float kLadleReach = 2.5f;
constexpr float kHazardRoom = 0.6f;
// Physics ticks per frame at the fixed frame time (0.02 s ticks, 1/60 s frames).
constexpr float kTicksPerFrame = (1.0f / 60.0f) / 0.02f;

}  // namespace

std::optional<engine::Vector3> AutoPlayerSweep(const AutoPlayerView& view) {
    // Nobody runs yet: the first touch sets them all off, so it goes through the thick of them.
    engine::Vector3 sum(0.0f);
    int n = 0;
    for (const auto& [at, velocity] : view.runners) {
        if (std::hypot(velocity.x, velocity.z) >= kRunning) return std::nullopt;
        sum += at;
        ++n;
    }
    if (n < 2) return std::nullopt;
    const engine::Vector3 middle = sum / static_cast<float>(n);
    return engine::Vector3(middle.x, view.ladle.y, middle.z);
}

std::optional<engine::Vector3> AutoPlayerGoal(const AutoPlayerView& view) {
    const bool waveSafe = view.caught >= view.needed;
    const bool deliver =
        view.riders > 0 && (!view.nearestFree || view.riders >= view.maxRiders ||
                            (!waveSafe && view.caught + view.riders >= view.needed));
    if (deliver && view.nearestTarget) return view.nearestTarget;
    if (view.riders < view.maxRiders) {
        if (const std::optional<engine::Vector3> sweep = AutoPlayerSweep(view)) return sweep;
    }
    if (view.riders < view.maxRiders && view.nearestFree) {
        // Where the human will be by the time the bowl gets there: a runner is met ahead.
        const engine::Vector3 at = *view.nearestFree;
        const float distance = std::hypot(at.x - view.ladle.x, at.z - view.ladle.z);
        const float lead = std::clamp(distance / kCruise, 0.0f, kMaxLead);
        return at + engine::Vector3(view.nearestFreeVelocity.x, 0.0f, view.nearestFreeVelocity.z) * lead;
    }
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
        // A goal beside a harmless obstacle is reached by bumping along it.
        if (!h.deadly && glm::length(to - centre) < clear + kHazardRoom) continue;
        if (h.deadly && glm::length(from - centre) < clear) {
            // Too close already: straight away from it first.
            const engine::Vector2 away = from - centre;
            const engine::Vector2 dir = glm::length(away) > 1e-4f ? glm::normalize(away) : engine::Vector2(0, -1);
            const engine::Vector2 p = from + dir * (clear + kHazardRoom - glm::length(away));
            return engine::Vector3(p.x, view.ladle.y, p.y);
        }
        if (length < 1e-4f) continue;
        const float along = std::clamp(glm::dot(centre - from, way) / length, 0.0f, length);
        const engine::Vector2 nearest = from + way / length * along;
        // Already beside a harmless one: pass along it, not through its centre.
        if (glm::length(nearest - centre) < clear && along < firstAlong &&
            (h.deadly || glm::length(from - centre) >= clear || along > 0.0f)) {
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
    const auto start = std::chrono::steady_clock::now();
    if (!eyes_) eyes_ = std::make_shared<PlayerEyes>();
    Act(LookAtTheGame(*eyes_), queue);
    pollSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++polls_;
}

void AutoPlayer::Lift(engine::InputQueue& queue) {
    if (down_) queue.Push(engine::PointerEvent{engine::PointerPhase::UP, finger_});
    down_ = false;
}

bool AutoPlayer::TapButton(const PlayerView& view, const std::string& name, engine::InputQueue& queue) {
    for (const SeenButton& b : view.screen.buttons) {
        if (b.name != name) continue;
        if (down_) {
            // Lift the steering finger first: the tap lands on the next frame.
            Lift(queue);
            return true;
        }
        finger_ = engine::Vector2(b.x * static_cast<float>(engine::Screen::Width()),
                                  b.y * static_cast<float>(engine::Screen::Height()));
        queue.Push(engine::PointerEvent{engine::PointerPhase::DOWN, finger_});
        down_ = true;
        tapping_ = true;
        ++taps_;
        tried_.push_back(name);
        return true;
    }
    return false;
}

bool AutoPlayer::Answer(const PlayerView& view, std::initializer_list<const char*> order,
                        engine::InputQueue& queue) {
    if (wait_ > 0) {
        --wait_;
        Lift(queue);
        return true;
    }
    for (int round = 0; round < 2; ++round) {
        for (const char* name : order) {
            if (std::find(tried_.begin(), tried_.end(), name) != tried_.end()) continue;
            if (TapButton(view, name, queue)) {
                // Long enough to see whether anything happens (an advertisement answers on a
                // later frame, a screen changes at once).
                wait_ = 45;
                return true;
            }
        }
        // Everything tried and the screen still here: try again, as a player would.
        tried_.clear();
    }
    Lift(queue);
    return false;
}

void AutoPlayer::Act(const std::optional<PlayerView>& view, engine::InputQueue& queue) {
    if (tapping_) {
        queue.Push(engine::PointerEvent{engine::PointerPhase::UP, finger_});
        down_ = false;
        tapping_ = false;
        return;
    }
    if (!view) {
        Lift(queue);
        return;
    }
    const ScreenSnapshot& s = view->screen;
    // A level is left behind the fade: the next one is uncovered.
    if (s.fading) {
        covered_ = true;
        Lift(queue);
        return;
    }
    if (covered_) {
        covered_ = false;
        ++level_;
        skipTried_ = false;
    }
    std::string key = s.screen + "/" + s.step;
    for (const SeenButton& b : s.buttons) key += "/" + b.name;
    if (key != visit_) {
        visit_ = key;
        tried_.clear();
        // A player takes in a new screen before touching it.
        wait_ = 20;
    }
    if (s.screen == "GameStart" && s.hourlyActive &&
        std::find(tried_.begin(), tried_.end(), "HourlyBonus") == tried_.end()) {
        if (wait_ > 0) {
            --wait_;
            Lift(queue);
            return;
        }
        TapButton(*view, "HourlyBonus", queue);
        return;
    }
    if (s.screen == "GameStart" || s.screen == "BonusLevelStart") {
        Steer(*view, queue);  // the drag on the start panel
    } else if (s.screen == "CommonLevel" || s.screen == "BonusLevel") {
        if (!skipTried_ && std::find(skipLevels_.begin(), skipLevels_.end(), level_) != skipLevels_.end() &&
            TapButton(*view, "SkipLevel", queue)) {
            skipTried_ = tapping_;  // else the steering finger was lifted first
            return;
        }
        Steer(*view, queue);
    } else if (s.screen == "LevelComplete") {
        Answer(*view, {"ClaimX3", "Continue"}, queue);
    } else if (s.screen == "GiftPreview") {
        Answer(*view, {"OpenGift", "Continue"}, queue);
    } else if (s.screen == "GetReward") {
        Answer(*view, {"Reward"}, queue);
    } else if (s.screen == "LevelFailed") {
        Answer(*view, {"Continue", "Restart"}, queue);
    } else if (s.screen == "BonusLevelEnd") {
        Answer(*view, {"Continue", "NextLevel"}, queue);
    } else {
        Lift(queue);
    }
}

void AutoPlayer::Steer(const PlayerView& pv, engine::InputQueue& queue) {
    const AutoPlayerView* view = pv.ladleShown ? &pv.field : nullptr;
    const std::optional<engine::Vector3> goal = view ? AutoPlayerGoal(*view) : std::nullopt;
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    if (!goal) {
        Lift(queue);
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
    // A finger that would reach the edge, or in play a button or counter of the interface (which
    // takes it from the ladle), lifts and lands again in the middle. The start panel's drag is
    // on the interface.
    const bool starting = pv.screen.screen == "GameStart" || pv.screen.screen == "BonusLevelStart";
    const engine::gui::EventSystem* ui = starting ? nullptr : engine::gui::EventSystem::Current();
    if (next.x < w * kMargin || next.x > w * (1.0f - kMargin) || next.y < h * kMargin ||
        next.y > h * (1.0f - kMargin) || (ui && ui->IsPointerOverUi(next))) {
        Lift(queue);
        return;
    }
    finger_ = next;
    queue.Push(engine::PointerEvent{engine::PointerPhase::MOVE, finger_});
}

}  // namespace pellimo::app
