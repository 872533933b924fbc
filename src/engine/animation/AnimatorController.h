// AnimatorController: the shared description an Animator plays: named parameters with their
// defaults, states (a clip each), and transitions between states on parameter conditions and
// exit times. Built in code or from content; many Animators share one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { FLOAT = 0, INT = 1, BOOL = 2, TRIGGER = 3 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::FLOAT;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// IF / IF_NOT test a bool or trigger; GREATER / LESS a float or int against `threshold`;
// EQUALS / NOT_EQUAL an int against `threshold` (rounded).
enum class AnimatorConditionMode { IF = 0, IF_NOT = 1, GREATER = 2, LESS = 3, EQUALS = 4, NOT_EQUAL = 5 };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::IF;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string from;  // "" = from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    // With an exit time the transition also waits until the state's normalized time (0 at its
    // start, 1 at the end of its first pass) reaches `exitTime`.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;  // cross-fade, seconds [>= 0]
    // A from-any-state transition into the state already playing fires only with this set.
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // null: a state that poses nothing
    float speed = 1.0f;                         // [>= 0]
    // Where the state starts, as a fraction of its clip [0, 1]: `cycleOffset`, or the value of the
    // float parameter `cycleOffsetParameter` when that is set (a crowd then is not in lockstep).
    float cycleOffset = 0.0f;
    std::string cycleOffsetParameter;
};

class AnimatorController {
public:
    AnimatorParameter& AddParameter(std::string name, AnimatorParameterType type);
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr);
    AnimatorTransition& AddTransition(std::string from, std::string to);
    // The state entered first; the first state added unless set.
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorState>& States() const { return states_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
    // -1 when there is no such state.
    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;
    int DefaultStateIndex() const;

    // Throws ArgumentOutOfRangeError naming the field (e.g. "transitions[2].to") for a state or a
    // parameter that does not exist, a condition that does not suit its parameter's type, or a
    // value out of range.
    void Validate() const;

private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::string defaultState_;
};

}  // namespace engine
