// Animator: plays an AnimatorController on its object. It holds the parameter values (float,
// integer, bool, trigger by name or by StringToHash id), runs the state graph, samples the current
// clips onto the bones found by name under the object (and onto UI objects, UiAnimationTarget)
// and calls clip events on the object's components (AnimationEventReceiver).
//
// Evaluated once per frame after LateUpdate by AnimationSystem, with the scaled frame time (stops
// while paused) or, in UNSCALED_TIME mode (screens that animate during pauses), the unscaled one.
// Disabling it freezes the pose and keeps the state and the parameters (the humans rely on that).
//
// UI mode (SetUiMode, for the interface's panels and titles) differs in four ways: it runs on
// real time (fades and result screens play while the game is paused); a parameter set while the
// animator is inactive is dropped; deactivation puts the parameters back to their defaults and the
// graph back to its default state; and a transition with conditions fires only in the evaluation
// after one of its parameters changed value or a trigger was set, so "State" = SHOW plays the show
// animation once, not again from whatever state follows it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/UiAnimationTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class AnimationSystem;

enum class AnimatorUpdateMode { NORMAL = 0, UNSCALED_TIME = 1 };

class Animator : public Component {
public:
    Animator() = default;
    ~Animator() override;

    // Validates the controller (ArgumentOutOfRangeError naming the field) and starts it afresh:
    // parameters at their defaults, the default state entered at the next evaluation.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

    // A stable id for a parameter name, to look it up without the string.
    static int StringToHash(std::string_view name);

    // Setting or reading a parameter that does not exist, or is of another type, logs a warning
    // naming the object and the parameter and changes nothing (reads give 0 / false).
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    // A trigger stays set until a transition that tests it fires (or ResetTrigger, or Rebind).
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Finds the bones and UI objects again (after the hierarchy changed, or after code posed the
    // bones), asks the components for their event methods again, clears the triggers and goes back
    // to the default state at its start offset. Float, integer and bool values are kept.
    void Rebind();

    bool UiMode() const { return uiMode_; }
    // On: also UNSCALED_TIME. Off: NORMAL.
    void SetUiMode(bool on);

    AnimatorUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    // Playback rate for every state [>= 0], default 1.
    float Speed() const { return speed_; }
    void SetSpeed(float speed);

    // The playing state ("" before the first evaluation), its normalized time (0 at the start,
    // 1 at the end of the first pass, growing past 1 as it loops or holds), and whether it is
    // cross-fading from another state.
    const std::string& CurrentStateName() const;
    float CurrentNormalizedTime() const;
    bool IsInTransition() const { return fromState_ >= 0; }

    // One step of `dt` seconds: transitions, time, pose, events. AnimationSystem calls it.
    void Evaluate(float dt);
    // Raised after each evaluation, once the pose is applied and the clip events are called: the
    // place for code that must override an animated value every frame.
    Event<> OnEvaluated;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    struct Binding {
        Ref<GameObject> object;
        UiAnimationTarget* ui = nullptr;
        GameObject* live = nullptr;  // object.Get() as of the state's last check
    };
    struct Value {
        int hash;
        AnimatorParameterType type;
        float f;
        int i;
        bool b;
        bool changed = false;  // set since the last evaluation (UI mode)
    };
    struct Receiver {
        Ref<Component> component;
        AnimationEventTable table;
    };

    Value* Find(int id, AnimatorParameterType type, const char* call);
    // The value a setter may write: null when it does not exist, or in UI mode while inactive.
    Value* Writable(int id, AnimatorParameterType type, const char* call);
    bool ChangedSinceLastEvaluation(size_t transition) const;
    const Value* Find(int id, AnimatorParameterType type, const char* call) const;
    void ResetParameters();
    void Bind();
    void BindReceivers();
    void EnterState(int state);
    void Compile();
    bool ConditionsHold(size_t transition) const;
    void ConsumeTriggers(size_t transition);
    bool TryTransitions();
    void Advance(int state, float& time, float dt);
    void ApplyPose();
    void DispatchEvents();
    // Cache warming for the system's walk over a crowd: stage 0 asks for the animator itself,
    // each later stage for what the one before brought in (its binding list, then the bound
    // objects' poses), so an evaluation finds its figure in the cache.
    void Prefetch(int stage) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;  // in the controller's parameter order
    struct Compiled {
        int from;                     // state index, -1 for any state
        int to;
        std::vector<int> parameters;  // per condition, index into values_
        bool operator==(const Compiled&) const = default;
    };
    // Per controller transition. Shared by the animators that play the same controller (a
    // crowd's hundreds), so the graph step reads one copy that stays in the cache.
    std::shared_ptr<const std::vector<Compiled>> compiled_;
    std::vector<std::vector<Binding>> bindings_;  // per state, per track of its clip
    // Per state: ObjectRegistry::EndCount() when its bindings' `live` were last taken. A crowd's
    // figures pose every bone each frame; looking each one up again only after an object ended
    // keeps the registry out of the frame.
    std::vector<uint64_t> bindingChecks_;
    // Shared so a dispatch keeps the list it started with (and the methods it is calling) alive
    // when a handler adds components or rebinds; replaced, never changed in place.
    std::shared_ptr<const std::vector<Receiver>> receivers_;
    size_t receiverComponentCount_ = 0;  // components on the object when receivers were gathered
    bool bound_ = false;
    int state_ = -1;
    float time_ = 0.0f;  // seconds into the current state (unwrapped)
    int fromState_ = -1;
    float fromTime_ = 0.0f;
    float transitionElapsed_ = 0.0f;
    float transitionDuration_ = 0.0f;
    struct PendingEvent {
        const AnimationClip* clip;
        const AnimationEvent* event;
    };
    std::vector<PendingEvent> pendingEvents_;
    // Emptied event lists kept with their capacity: a dispatch swaps one in for the pending
    // events, so a warm animator allocates nothing, and a dispatch started inside a handler
    // (an Evaluate from an event method) takes another one.
    std::vector<std::vector<PendingEvent>> spareEvents_;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::NORMAL;
    float speed_ = 1.0f;
    bool uiMode_ = false;
    AnimationSystem* system_ = nullptr;
};

}  // namespace engine
