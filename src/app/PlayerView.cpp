// Building the player's view from the scene's visible objects.
#include "app/PlayerView.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Rigidbody.h"
#include "humans/ExitController.h"
#include "humans/HumanController.h"
#include "humans/Obstacle.h"
#include "ladle/Ladle.h"
#include "ladle/PlayerInputController.h"
#include "ui/UiController.h"

namespace pellimo::app {
namespace {

// Builds a snapshot of what the player can see: the screen, the ladle, the humans, the obstacles,
// the exits and the targets. Look keeps references to these objects in PlayerEyes between calls,
// so the scene is searched only now and then, while positions and states are read fresh on each
// call. LookAtTheGame then fills the full view and, beside it, the reduced `field` in which
// distances are measured on the ground plane, ignoring height.
float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The body collider can be somewhere other than the human's root object, so its position is
// preferred; the root serves when there is none.
engine::Vector3 BodyPosition(const HumanController& h) {
    return h.bodyCollider ? h.bodyCollider->transform().Position() : h.transform().Position();
}

// Every this many frames the eyes look for new objects (humans of a new wave come two frames
// after the old ones went, which is seen at once: a gone one makes them look again).
constexpr int kLookAgainFrames = 15;

// An empty list counts as nothing gone, so a scene without obstacles does not force a search on
// every call.
template <class T>
bool AnyGone(const std::vector<engine::Ref<T>>& refs) {
    for (const auto& r : refs)
        if (!r.Get()) return true;
    return false;
}

template <class T>
std::vector<engine::Ref<T>> FindAll(engine::Runtime& runtime) {
    std::vector<engine::Ref<T>> out;
    for (T* one : runtime.ActiveScene().FindObjectsOfType<T>()) out.emplace_back(one);
    return out;
}

void Look(PlayerEyes& eyes, engine::Runtime& runtime) {
    // The countdown starts at 15 after a search, so the 15th call after it searches again if
    // nothing else did. A missing ladle or interface forces a search on each call until it is
    // found; a missing input controller waits for the countdown.
    const bool stale = eyes.runtime != &runtime || --eyes.framesToLookAgain <= 0 ||
                       !eyes.ladle.Get() || !eyes.screens.Get() || AnyGone(eyes.humans) ||
                       AnyGone(eyes.obstacles) || AnyGone(eyes.exits);
    if (!stale) return;
    eyes.runtime = &runtime;
    eyes.framesToLookAgain = kLookAgainFrames;
    eyes.screens = runtime.FindObjectOfType<UiController>();
    eyes.ladle = runtime.FindObjectOfType<Ladle>();
    eyes.input = runtime.FindObjectOfType<PlayerInputController>();
    eyes.humans = FindAll<HumanController>(runtime);
    eyes.obstacles = FindAll<Obstacle>(runtime);
    eyes.exits = FindAll<ExitController>(runtime);
}

}  // namespace

// Gives nothing without a current runtime. A scene without a ladle still gives a view, with the
// ladle's fields left at their defaults and distances measured from that default position.
std::optional<PlayerView> LookAtTheGame(PlayerEyes& eyes) {
    if (!engine::Runtime::HasCurrent()) return std::nullopt;
    engine::Runtime& runtime = engine::Runtime::Current();
    Look(eyes, runtime);
    PlayerView view;
    if (const UiController* screens = eyes.screens.Get()) view.screen = LookAtTheScreens(*screens);
    Ladle* ladle = eyes.ladle.Get();
    view.ladleShown = ladle && ladle->Enabled();
    AutoPlayerView& f = view.field;
    if (ladle) {
        f.ladle = ladle->LadlePosition();
        // Riders are the children of the holder's transform, so the count depends on caught humans
        // being parented to it.
        f.riders = ladle->HumanOriginWhenInLadle()
                       ? static_cast<int>(ladle->HumanOriginWhenInLadle()->ChildCount())
                       : 0;
        f.maxRiders = ladle->Config().maxHumansInLadle;
        f.ladleSpeed = ladle->Config().speed;
    }
    // The counter the game screen shows: caught of needed.
    f.caught = view.screen.points;
    // At least 1, so the needed count is not 0 while the screen shows no maximum.
    f.needed = std::max(1, view.screen.pointsMax);
    if (const PlayerInputController* input = eyes.input.Get())
        f.pointerUnitsPerHeight = input->pixelMultipler;
    const engine::Transform* holder = ladle ? ladle->HumanOriginWhenInLadle() : nullptr;
    // Starts at the largest float so the first standing human is taken as nearest.
    float best = std::numeric_limits<float>::max();
    for (const engine::Ref<HumanController>& ref : eyes.humans) {
        HumanController* h = ref.Get();
        // A human queued for destruction can still be reached through its reference until the
        // engine removes it, so it is left out here.
        if (!h || !h->HasState() || h->gameObject().IsDestroyQueued()) continue;
        // Humans in the holder are already counted as riders and must not be seen as free ones to
        // catch.
        if (holder && h->transform().IsChildOf(*holder)) continue;
        SeenHuman seen;
        seen.position = BodyPosition(*h);
        if (h->bodyCollider)
            if (const auto* rb = h->bodyCollider->gameObject().GetComponent<engine::Rigidbody>())
                seen.velocity = rb->Velocity();
        const HumanState s = h->CurrentState();
        // Standing means still catchable on its feet: idle, patrolling or running, and not
        // leaving. Humans in other states stay in view.humans but do not reach the field below.
        seen.standing = !h->IsLeaving() &&
                        (s == HumanState::IDLE || s == HumanState::PATROL || s == HumanState::RUN);
        seen.running = s == HumanState::RUN;
        seen.gold = h->HumanCurrency() == Currency::COIN;
        view.humans.push_back(seen);
        if (!seen.standing) continue;
        // runners and gold are parallel lists, so each runner needs exactly one gold entry pushed
        // with it.
        f.runners.emplace_back(seen.position, seen.velocity);
        f.gold.push_back(seen.gold);
        if (const float d = FlatDistance(seen.position, f.ladle); d < best)
            best = d, f.nearestFree = seen.position, f.nearestFreeVelocity = seen.velocity;
    }
    for (const engine::Ref<Obstacle>& ref : eyes.obstacles) {
        const Obstacle* o = ref.Get();
        if (!o) continue;
        const engine::GameObject* body = o->obstacle.Get();
        // An obstacle without a body object or a config is skipped, since position, deadliness and
        // speed come from them.
        if (!body || !o->config) continue;
        const auto* box = body->GetComponent<engine::BoxCollider>();
        // The collider's size is in local units, so the world scale is applied; without a box a 1
        // by 1 footprint is assumed.
        const engine::Vector3 size =
            box ? box->Size() * body->transform.LossyScale() : engine::Vector3(1.0f);
        // The radius is half the footprint's diagonal, so the circle covers the box however it is
        // turned: 3 by 4 gives 2.5. The last value marks an obstacle that moves.
        f.hazards.push_back({body->transform.Position(), 0.5f * std::hypot(size.x, size.z),
                             o->config->isDeadly, o->config->speed > 0.0f});
    }
    // Reset because the same variable now tracks the nearest target; the distance left from the
    // humans would hide targets farther away.
    best = std::numeric_limits<float>::max();
    for (const engine::Ref<ExitController>& ref : eyes.exits) {
        const ExitController* e = ref.Get();
        if (!e) continue;
        const engine::GameObject& object = e->gameObject();
        if (object.IsDestroyQueued()) continue;
        const engine::Vector3 p = object.transform.Position();
        // Objects tagged "Target" are where the humans are to be brought and go to the view with
        // the nearest kept in the field; all others are exits, listed in both.
        if (object.CompareTag("Target")) {
            view.targets.push_back(p);
            if (const float d = FlatDistance(p, f.ladle); d < best) best = d, f.nearestTarget = p;
        } else {
            view.exits.push_back(p);
            f.exits.push_back(p);
        }
    }
    return view;
}

}  // namespace pellimo::app
