// Base of every behaviour attached to a GameObject: the lifecycle and contact calls the frame
// loop makes, the enabled flag, and the routines started on it.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// The per-frame calls a component's class may override, as bits.
enum TickPhase : uint8_t { TICK_FIXED_UPDATE = 1, TICK_UPDATE = 2, TICK_LATE_UPDATE = 4, TICK_ALL = 7 };

class Component : public Object {
public:
    // Components are made by GameObject::AddComponent, which tells this constructor its owner.
    Component();
    ~Component() override;

    GameObject& gameObject() const { return gameObject_; }
    Transform& transform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;
    bool IsStarted() const { return started_; }

    // Lower starts first among the Starts due in the same frame (the default is 0). The scene
    // assembly sets it where one controller must start before another.
    int StartOrder() const { return startOrder_; }
    void SetStartOrder(int order) { startOrder_ = order; }

    // Runs `routine` at once up to its first wait. Stops when the object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    int RunningRoutineCount() const { return routineCount_; }

    // Lifecycle, called by the frame loop. Awake once, at the first activation; OnEnable/OnDisable
    // on every change of IsActiveAndEnabled; Start once before the first FixedUpdate or Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // The application went to the background (true: minimised, focus lost) or came back (false).
    // Delivered between frames, never inside one.
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Contacts, reported after each physics step to the collider's object and its body's object.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Hierarchy news for engine modules (physics rebuilds compound shapes and filters on these).
    // OnTransformParentChanged reaches the re-parented object and every object below it.
    virtual void OnTransformParentChanged() {}
    virtual void OnLayerChanged() {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class RoutineScheduler;

    void RefreshTickable();

    GameObject& gameObject_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable was the last of OnEnable/OnDisable called
    bool tickable_ = false;       // started, enabled, active in hierarchy, not destroyed
    int startOrder_ = 0;
    int routineCount_ = 0;
    uint32_t tickIndex_ = UINT32_MAX;  // slot in the runtime's tick list
    // The TickPhase calls its class overrides (set by AddComponent); the frame skips the rest.
    uint8_t tickPhases_ = TICK_ALL;
    // Its class overrides a contact call (set by AddComponent); contacts skip the others.
    bool handlesContacts_ = true;
    uint16_t footprint_ = 64;  // its class's size, up to 1 KB (set by AddComponent)
};

}  // namespace engine
