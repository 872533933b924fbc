// Component: enable/disable transitions and routine ownership.
#include "engine/core/Component.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace detail {
// Hands the owner to the Component constructor, which takes no arguments: the slot must be filled
// just before construction.
GameObject*& ConstructingOwner() {
    static GameObject* owner = nullptr;
    return owner;
}

GameObject& TakeConstructingOwner() {
    GameObject* owner = ConstructingOwner();
    if (!owner) throw InvalidOperationError("components are created with GameObject::AddComponent");
    // Emptied at once, so the next component built without an owner throws instead of joining this
    // one's object.
    ConstructingOwner() = nullptr;
    return *owner;
}
}  // namespace detail

Component::Component() : gameObject_(detail::TakeConstructingOwner()) {}

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_.transform; }

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyQueued_ && gameObject_.ActiveInHierarchy();
}

// Caches the conditions for ticking, so it must run again after any of them changes. Unlike
// IsActiveAndEnabled it also needs started_.
void Component::RefreshTickable() {
    tickable_ = started_ && enabled_ && !destroyQueued_ && gameObject_.ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Runtime& runtime = gameObject_.GetScene().GetRuntime();
    // On an inactive or not yet awoken object only the flag changes; no callback runs.
    if (gameObject_.ActiveInHierarchy() && awoken_ && !destroyQueued_) {
        if (enabled && !enabledCalled_) {
            // Set before the call: if OnEnable itself calls SetEnabled(false), the nested call
            // sees it and runs the matching OnDisable.
            enabledCalled_ = true;
            runtime.SafeCall(*this, "OnEnable", [this] { OnEnable(); });
            if (!started_) runtime.QueueStart(*this);
        } else if (!enabled && enabledCalled_) {
            enabledCalled_ = false;
            runtime.SafeCall(*this, "OnDisable", [this] { OnDisable(); });
        }
    }
    // Comes after the callbacks and reads the fields afresh, so a nested SetEnabled is respected.
    // A component still waiting for Start stays untickable.
    RefreshTickable();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return gameObject_.GetScene().GetRuntime().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    gameObject_.GetScene().GetRuntime().Routines().Stop(handle);
}

void Component::StopAllRoutines() { gameObject_.GetScene().GetRuntime().Routines().StopAllFor(*this); }

}  // namespace engine
