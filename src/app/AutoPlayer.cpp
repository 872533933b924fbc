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
constexpr float kCruise = 7.5f;
constexpr float kApproach = 2.5f;
constexpr float kCreep = 1.5f;
// How far ahead [s] the bot foresees a running human at most.
constexpr float kMaxLead = 2.0f;
// Humans within this of one point [units] go into the bowl in one scoop (the catch zone's half
// width and a little).
constexpr float kScoop = 1.5f;
// An exit's pull takes a running human this far [units] from its centre (the gravity sphere).
constexpr float kExitPull = 2.2f;
// The bowl across an exit's approach stands this far [units] from the exit's centre (its catch
// zone just beyond the pull), and settles there in about this long [s].
constexpr float kGuard = 3.5f;
constexpr float kSettle = 0.4f;
// With nothing to do the bowl keeps this far [units] from a target's centre.
constexpr float kClearOfTarget = 4.5f;
constexpr float kClearBeyond = 0.5f;  // and goes a little farther, so as not to hover at the edge
// The bowl stands on the target within this [units]; after so many frames there with riders
// left it backs off for so many.
constexpr float kOnTarget = 1.0f;
constexpr int kOnTargetFrames = 90;
constexpr int kClearingFrames = 45;
// How fast [units/s] the bot expects a human to run once the run starts.
constexpr float kRunnerSpeed = 3.2f;
// Up to this many humans on the field the bot also weighs a scoop between every two.
constexpr size_t kPairsUpTo = 40;
// A runner heads for an exit when its direction is within about 35 degrees of it (cosine).
constexpr float kHeading = 0.8f;
// A human moving faster than this [units/s] runs.
constexpr float kRunning = 0.8f;
// The finger stays inside this margin of the screen (fraction of each side); beyond it the bot
// lifts and lands again in the middle, as a player does with a long drag on a small screen.
constexpr float kMargin = 0.1f;
// How far [units] the ladle reaches from its centre (the bowl's half diagonal), and the room it
// keeps beyond that from a deadly obstacle.
constexpr float kLadleReach = 2.5f;
constexpr float kHazardRoom = 0.6f;
// A way passing this close [units] to a still obstacle's edge goes into it.
constexpr float kInto = 1.0f;
// The bowl flees a deadly obstacle too close towards a point at least this far [units].
constexpr float kFlee = 2.5f;
constexpr float kFleeAway = 0.5f;  // how much straight away in that way, for one aside
constexpr float kFleeRoom = 0.5f;  // [units] the way keeps from anything else
// Half the bowl's outside width [units].
constexpr float kBowlSide = 1.75f;
// The room [units] a place the bowl waits at or meets humans keeps from a deadly obstacle.
constexpr float kDeadlyRoom = 0.8f;
// A gold human is worth its point and a coin: in a scoop it counts as 1 + kGoldWorth humans when
// the bowl is there no later than at the best scoop of plain ones, its extra falling to nothing
// at kGoldDetour [s] later. On the way to a target the bowl goes by gold humans when that
// lengthens the way by less than kGoldDetour at cruise speed for each one taken there (at most
// kGoldTaken of them count: the bowl's riders wait meanwhile).
constexpr float kGoldWorth = 1.0f;
constexpr float kGoldDetour = 0.6f;
constexpr int kGoldTaken = 2;
// Physics ticks per frame at the fixed frame time (0.02 s ticks, 1/60 s frames).
constexpr float kTicksPerFrame = (1.0f / 60.0f) / 0.02f;

engine::Vector2 Flat(const engine::Vector3& v) { return engine::Vector2(v.x, v.z); }

// When [s] a human at `at` moving with `velocity` meets a bowl leaving `from` now at `speed`
// (the smallest t with |at + velocity t - from| = speed t); the straight distance over the speed
// when the human is as fast as the bowl.
float MeetingTime(engine::Vector2 from, engine::Vector2 at, engine::Vector2 velocity, float speed) {
    const engine::Vector2 d = at - from;
    const float a = glm::dot(velocity, velocity) - speed * speed;
    const float b = 2.0f * glm::dot(d, velocity);
    const float c = glm::dot(d, d);
    if (a >= -1e-4f) return std::sqrt(c) / speed;
    const float disc = b * b - 4.0f * a * c;
    return std::max(0.0f, (-b - std::sqrt(std::max(0.0f, disc))) / (2.0f * a));
}

// A human on the field as the bot foresees it: the exit it makes for (humans run to the one
// nearest to them), whether it runs there now or still stands, and how far it has to go.
struct Foreseen {
    engine::Vector2 at{0.0f}, velocity{0.0f};
    int exit = -1;         // the exit nearest to it, if any
    bool heading = false;  // it runs there
    bool standing = false; // it does not run yet: it will when the run starts
    bool gold = false;
    float toPull = 0.0f;   // [units] to that exit's pull
    float gone = std::numeric_limits<float>::infinity();  // [s] until the pull takes a runner
    // [s] until the pull takes it when the run starts `start` seconds from now.
    float GoneAfter(float start) const {
        if (heading) return gone;
        if (standing && exit >= 0) return start + toPull / kRunnerSpeed;
        return std::numeric_limits<float>::infinity();
    }
};

std::vector<Foreseen> Foresee(const AutoPlayerView& view) {
    std::vector<Foreseen> out;
    out.reserve(view.runners.size());
    for (size_t i = 0; i < view.runners.size(); ++i) {
        const auto& [at, velocity] = view.runners[i];
        Foreseen f{Flat(at), Flat(velocity)};
        f.gold = i < view.gold.size() && view.gold[i];
        float nearest = std::numeric_limits<float>::max();
        for (size_t e = 0; e < view.exits.size(); ++e) {
            const float d = glm::length(Flat(view.exits[e]) - f.at);
            if (d < nearest) nearest = d, f.exit = static_cast<int>(e);
        }
        const float speed = glm::length(f.velocity);
        f.standing = speed < kRunning;
        if (f.exit >= 0) f.toPull = std::max(0.0f, nearest - kExitPull);
        if (f.exit >= 0 && !f.standing && nearest > 1e-4f) {
            const engine::Vector2 to = (Flat(view.exits[static_cast<size_t>(f.exit)]) - f.at) / nearest;
            f.heading = glm::dot(to, f.velocity / speed) >= kHeading;
            if (f.heading) f.gone = f.toPull / speed;
        }
        out.push_back(f);
    }
    return out;
}

engine::Vector2 Where(const Foreseen& f, float t) {
    return f.at + f.velocity * std::min({t, f.gone, kMaxLead});
}

// A place for the bowl: how many humans it takes there and after it (how many of those in the
// scoop are gold), how much their exits' crowds weigh (a tie-break: the bigger crowd is worth
// meeting first), and how soon it is there.
struct Choice {
    engine::Vector2 at{0.0f};
    int count = 0;
    int weight = 0;
    float time = 0.0f;
    int gold = 0;
    // What it is worth against `plain`, the best choice by count: gold counts more when the bowl
    // is there about as soon.
    float Worth(const Choice& plain) const {
        const float late = std::max(0.0f, time - plain.time);
        return static_cast<float>(count) +
               kGoldWorth * static_cast<float>(gold) * std::max(0.0f, 1.0f - late / kGoldDetour);
    }
    bool Beats(const Choice& o) const {
        if (count != o.count) return count > o.count;
        if (weight != o.weight) return weight > o.weight;
        return time < o.time;
    }
};

}  // namespace

namespace {

engine::Vector2 Waypoint(const std::vector<AutoPlayerHazard>& hazards, engine::Vector2 from, engine::Vector2 to);

// [units] the bowl goes from `a` to `b`: round the first obstacle in the way, if any.
float WayLength(const AutoPlayerView& view, engine::Vector2 a, engine::Vector2 b) {
    const engine::Vector2 via = Waypoint(view.hazards, a, b);
    return glm::length(via - a) + glm::length(b - via);
}

}  // namespace

namespace {

// `at` is within `reach` of the edge of a deadly obstacle.
bool BesideDeadly(const AutoPlayerView& view, engine::Vector2 at, float reach) {
    for (const AutoPlayerHazard& h : view.hazards)
        if (h.deadly && glm::length(at - Flat(h.centre)) < h.radius + reach) return true;
    return false;
}

}  // namespace

std::optional<engine::Vector3> AutoPlayerIntercept(const AutoPlayerView& view) {
    const std::vector<Foreseen> humans = Foresee(view);
    const engine::Vector2 from = Flat(view.ladle);
    const size_t exits = view.exits.size();
    std::vector<int> crowd(exits, 0);
    for (const Foreseen& h : humans)
        if (h.exit >= 0) ++crowd[static_cast<size_t>(h.exit)];
    bool anyRuns = false;
    for (const Foreseen& h : humans) anyRuns |= !h.standing;
    // Across each exit's approach, between it and the middle of those making for it (standing
    // ones included: they will).
    std::vector<std::optional<engine::Vector2>> guard(exits);
    for (size_t e = 0; e < exits; ++e) {
        engine::Vector2 sum(0.0f);
        int n = 0;
        for (const Foreseen& h : humans)
            if ((h.heading || h.standing) && h.exit == static_cast<int>(e)) sum += h.at, ++n;
        if (n == 0) continue;
        const engine::Vector2 exit = Flat(view.exits[e]);
        const engine::Vector2 towards = sum / static_cast<float>(n) - exit;
        if (glm::length(towards) > 1e-4f) guard[e] = exit + glm::normalize(towards) * kGuard;
    }
    // Those for exit `e` that the bowl, across its approach by `t`, still meets (not `taken`).
    auto guarded = [&](size_t e, float t, float start, const std::vector<char>& taken) {
        int n = 0;
        for (size_t i = 0; i < humans.size(); ++i)
            if (!taken[i] && humans[i].exit == static_cast<int>(e) && (humans[i].heading || humans[i].standing) &&
                humans[i].GoneAfter(start) > t)
                ++n;
        return n;
    };
    std::optional<Choice> best;
    std::vector<Choice> golden;  // scoops with gold humans in them
    auto consider = [&](const Choice& c) {
        if (c.count == 0 || (best && !c.Beats(*best) && c.gold == 0)) return;
        // No bowl beside something deadly: it turns, and the thing moves.
        if (BesideDeadly(view, c.at, kLadleReach + kDeadlyRoom)) return;
        if (c.gold > 0) golden.push_back(c);
        if (!best || c.Beats(*best)) best = c;
    };
    // A scoop where the bowl meets one human (or two side by side) and those around them then;
    // it counts too whom the bowl still meets across an exit's approach after it.
    std::vector<char> taken(humans.size());
    auto scoop = [&](engine::Vector2 point, float t) {
        Choice c{point, 0, 0, t};
        engine::Vector2 sum(0.0f);
        std::fill(taken.begin(), taken.end(), 0);
        for (size_t i = 0; i < humans.size(); ++i) {
            const Foreseen& other = humans[i];
            if (t >= other.gone) continue;
            const engine::Vector2 there = Where(other, t);
            if (glm::length(there - point) > kScoop) continue;
            ++c.count;
            c.gold += other.gold ? 1 : 0;
            taken[i] = 1;
            if (other.exit >= 0) c.weight += crowd[static_cast<size_t>(other.exit)];
            sum += there;
        }
        if (c.count == 0) return;
        c.at = sum / static_cast<float>(c.count);
        // The first touch starts the run when nobody runs yet.
        const float start = anyRuns ? 0.0f : t;
        int after = 0;
        for (size_t e = 0; e < exits; ++e)
            if (guard[e])
                after = std::max(after, guarded(e, t + WayLength(view, c.at, *guard[e]) / kCruise + kSettle, start, taken));
        c.count += after;
        consider(c);
    };
    std::vector<float> meet(humans.size());
    for (size_t i = 0; i < humans.size(); ++i) {
        const Foreseen& one = humans[i];
        meet[i] = std::min(MeetingTime(from, one.at, one.velocity, kCruise), kMaxLead);
        if (meet[i] < one.gone) scoop(Where(one, meet[i]), meet[i]);
    }
    // Two side by side as well, while the crowd is small enough to weigh every pair.
    const size_t pairsUpTo = humans.size() <= kPairsUpTo ? humans.size() : 0;
    for (size_t i = 0; i < pairsUpTo; ++i) {
        for (size_t j = i + 1; j < pairsUpTo; ++j) {
            const float t = std::max(meet[i], meet[j]);
            if (t >= humans[i].gone || t >= humans[j].gone) continue;
            const engine::Vector2 a = Where(humans[i], t), b = Where(humans[j], t);
            if (glm::length(a - b) <= 2.0f * kScoop) scoop(0.5f * (a + b), t);
        }
    }
    // Straight across an exit's approach, once they run: every runner for it that comes after
    // the bowl runs into it.
    if (anyRuns) {
        std::fill(taken.begin(), taken.end(), 0);
        for (size_t e = 0; e < exits; ++e) {
            if (!guard[e]) continue;
            const float t = WayLength(view, from, *guard[e]) / kCruise + kSettle;
            Choice c{*guard[e], guarded(e, t, 0.0f, taken), 0, t};
            c.weight = c.count * crowd[e];
            consider(c);
        }
    }
    if (!best) return std::nullopt;
    // Gold about as near as the best plain scoop is worth going for instead.
    Choice pick = *best;
    float worth = best->Worth(*best);
    for (const Choice& g : golden) {
        const float w = g.Worth(*best);
        if (w > worth + 1e-3f) pick = g, worth = w;
    }
    return engine::Vector3(pick.at.x, view.ladle.y, pick.at.y);
}

std::optional<engine::Vector3> AutoPlayerGoldOnTheWay(const AutoPlayerView& view, const engine::Vector3& goal) {
    const std::vector<Foreseen> humans = Foresee(view);
    const engine::Vector2 from = Flat(view.ladle), to = Flat(goal);
    const float straight = WayLength(view, from, to);
    const int room = view.maxRiders - view.riders;
    std::optional<engine::Vector2> best;
    float bestSaving = 0.0f;
    for (const Foreseen& one : humans) {
        if (!one.gold || room <= 0) continue;
        const float t = MeetingTime(from, one.at, one.velocity, kCruise);
        if (t > kMaxLead || t >= one.gone) continue;
        const engine::Vector2 at = Where(one, t);
        if (BesideDeadly(view, at, kLadleReach + kDeadlyRoom)) continue;
        // The gold humans the bowl takes there at once.
        int taken = 0;
        for (const Foreseen& other : humans)
            if (other.gold && t < other.gone && glm::length(Where(other, t) - at) <= kScoop) ++taken;
        taken = std::min({taken, room, kGoldTaken});
        const float longer = WayLength(view, from, at) + WayLength(view, at, to) - straight;
        // What the coins are worth less what the way costs, in units of way.
        const float saving = static_cast<float>(taken) * kGoldDetour * kCruise - longer;
        if (saving > bestSaving) best = at, bestSaving = saving;
    }
    if (!best) return std::nullopt;
    return engine::Vector3(best->x, view.ladle.y, best->y);
}

std::optional<engine::Vector3> AutoPlayerGoal(const AutoPlayerView& view) {
    const bool waveSafe = view.caught >= view.needed;
    const bool deliver =
        view.riders > 0 && (!view.nearestFree || view.riders >= view.maxRiders ||
                            (!waveSafe && view.caught + view.riders >= view.needed));
    if (deliver && view.nearestTarget) {
        if (view.riders < view.maxRiders)
            if (const std::optional<engine::Vector3> gold = AutoPlayerGoldOnTheWay(view, *view.nearestTarget))
                return gold;
        return view.nearestTarget;
    }
    if (view.riders >= view.maxRiders) return std::nullopt;
    if (const std::optional<engine::Vector3> meet = AutoPlayerIntercept(view)) return meet;
    // Everyone is too far on the way out: the nearest one, should an exit not take it after all,
    // unless it is beside something deadly.
    if (view.nearestFree && !BesideDeadly(view, Flat(*view.nearestFree), kLadleReach + kDeadlyRoom))
        return view.nearestFree;
    // Nothing to collect: off the target, so that the bowl stands in the way of nobody pulled in.
    if (view.riders == 0)
        if (const std::optional<engine::Vector3> off = AutoPlayerClearOfTarget(view)) return off;
    // Nothing to do beside something deadly: stay, that is, get out of its reach first.
    if (BesideDeadly(view, Flat(view.ladle), kLadleReach + kHazardRoom)) return view.ladle;
    return std::nullopt;
}

std::optional<engine::Vector3> AutoPlayerClearOfTarget(const AutoPlayerView& view) {
    if (!view.nearestTarget) return std::nullopt;
    const engine::Vector2 away = Flat(view.ladle) - Flat(*view.nearestTarget);
    const float distance = glm::length(away);
    if (distance >= kClearOfTarget) return std::nullopt;
    const engine::Vector2 dir = distance > 1e-4f ? away / distance : engine::Vector2(0.0f, 1.0f);
    const engine::Vector2 p = Flat(*view.nearestTarget) + dir * (kClearOfTarget + kClearBeyond);
    return engine::Vector3(p.x, view.ladle.y, p.y);
}

namespace {

float SegmentDistance(engine::Vector2 a, engine::Vector2 b, engine::Vector2 p) {
    const engine::Vector2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(a + ab * t - p);
}

engine::Vector2 Waypoint(const std::vector<AutoPlayerHazard>& hazards, engine::Vector2 from, engine::Vector2 to) {
    const engine::Vector2 way = to - from;
    const float length = glm::length(way);
    const AutoPlayerHazard* first = nullptr;
    float firstAlong = std::numeric_limits<float>::max();
    for (const AutoPlayerHazard& h : hazards) {
        const engine::Vector2 centre(h.centre.x, h.centre.z);
        const float clear = h.radius + kLadleReach;
        // A goal beside a harmless obstacle is reached by bumping along it, unless the way goes
        // into one that stands still: the bowl would stall against it.
        if (!h.deadly && glm::length(to - centre) < clear + kHazardRoom &&
            (h.moving || length < 1e-4f || SegmentDistance(from, to, centre) > h.radius + kInto))
            continue;
        if (h.deadly && glm::length(from - centre) < clear + kHazardRoom) {
            // Too close already: away from it first, at speed (it may be coming), and aslant:
            // the handle trails behind the bowl, so straight away would swing it onto the thing.
            // Of the two slants, the one towards the goal, unless the other keeps clearer of
            // everything else (a crate there would stop the bowl in reach of this).
            const engine::Vector2 away =
                glm::length(from - centre) > 1e-4f ? glm::normalize(from - centre) : engine::Vector2(0, -1);
            engine::Vector2 aside(-away.y, away.x);
            if (glm::dot(aside, to - from) < 0.0f) aside = -aside;
            const float step = std::max(clear + kHazardRoom - glm::length(from - centre), kFlee);
            const engine::Vector2 ways[2] = {from + glm::normalize(aside + away * kFleeAway) * step,
                                             from + glm::normalize(away * kFleeAway - aside) * step};
            float room[2];
            for (int i = 0; i < 2; ++i) {
                room[i] = std::numeric_limits<float>::max();
                for (const AutoPlayerHazard& other : hazards) {
                    if (&other == &h) continue;
                    const engine::Vector2 c(other.centre.x, other.centre.z);
                    room[i] = std::min(room[i], SegmentDistance(from, ways[i], c) - other.radius - kBowlSide);
                }
            }
            return room[0] >= kFleeRoom || room[0] >= room[1] ? ways[0] : ways[1];
        }
        if (length < 1e-4f) continue;
        const float along = std::clamp(glm::dot(centre - from, way) / length, 0.0f, length);
        const engine::Vector2 nearest = from + way / length * along;
        // Already beside a harmless one: pass along it, not through its centre.
        if (glm::length(nearest - centre) < clear && along < firstAlong &&
            (h.deadly || glm::length(from - centre) >= clear || along > 0.0f)) {
            first = &h, firstAlong = along;
        }
    }
    if (!first) return to;
    const engine::Vector2 centre(first->centre.x, first->centre.z);
    const float round = first->radius + kLadleReach + kHazardRoom;
    // Round on either side of it: the side nearer the bowl counts double (so a way once taken
    // is kept), never a side beside something deadly, and rather not one against a harmless one.
    const engine::Vector2 across = glm::normalize(engine::Vector2(-way.y, way.x));
    const engine::Vector2 sides[2] = {centre + across * round, centre - across * round};
    float cost[2];
    for (int i = 0; i < 2; ++i) {
        cost[i] = 2.0f * glm::length(sides[i] - from) + glm::length(to - sides[i]);
        for (const AutoPlayerHazard& h : hazards) {
            if (&h == first) continue;
            const float apart = glm::length(sides[i] - engine::Vector2(h.centre.x, h.centre.z));
            if (h.deadly && apart < h.radius + kLadleReach + kDeadlyRoom) cost[i] += 1000.0f;
            // A harmless one there would stop the bowl on its way round.
            if (!h.deadly && apart < h.radius + kLadleReach) cost[i] += 100.0f;
        }
    }
    const engine::Vector2 p = cost[1] < cost[0] ? sides[1] : sides[0];
    return p;
}

}  // namespace

engine::Vector3 AutoPlayerWaypoint(const AutoPlayerView& view, const engine::Vector3& goal) {
    const engine::Vector2 p = Waypoint(view.hazards, Flat(view.ladle), Flat(goal));
    if (p == Flat(goal)) return goal;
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
    std::optional<engine::Vector3> goal = view ? AutoPlayerGoal(*view) : std::nullopt;
    if (view && clearing_ > 0) {
        // Backing off the target for a moment: a rider that fell out beside the bowl is pulled
        // against its wall while the bowl stands on the target.
        --clearing_;
        goal = AutoPlayerClearOfTarget(*view);
    } else if (goal && view->nearestTarget && *goal == *view->nearestTarget &&
               glm::length(Flat(view->ladle) - Flat(*goal)) < kOnTarget) {
        if (++onTarget_ >= kOnTargetFrames) onTarget_ = 0, clearing_ = kClearingFrames;
    } else {
        onTarget_ = 0;
    }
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
    const engine::Vector3 wp = AutoPlayerWaypoint(*view, *goal);
    const engine::Vector2 next = finger_ + AutoPlayerFingerStep(*view, wp, engine::Screen::Height());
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
