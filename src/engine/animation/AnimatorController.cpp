// AnimatorController: building and checking the state graph.
#include "engine/animation/AnimatorController.h"

#include <cmath>

#include "engine/core/Errors.h"

namespace engine {

// Builds an animation graph whose parameters, states and transitions refer to one another by name,
// and checks those references afterwards. The adders append a default entry, fill in what they
// were given and return a reference for setting the rest, so a transition may name a state that is
// added later. Such a reference lasts only until the next add of the same kind, which may move the
// vector's storage. Nothing is checked while building: Validate resolves the names through the two
// Find lookups and throws at the first problem it meets.
AnimatorParameter& AnimatorController::AddParameter(std::string name, AnimatorParameterType type) {
    parameters_.push_back({});
    parameters_.back().name = std::move(name);
    parameters_.back().type = type;
    return parameters_.back();
}

AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip) {
    states_.push_back({});
    states_.back().name = std::move(name);
    states_.back().clip = std::move(clip);
    return states_.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    transitions_.push_back({});
    transitions_.back().from = std::move(from);
    transitions_.back().to = std::move(to);
    return transitions_.back();
}

// Scans in the order of adding, so of two states with the same name the earlier index is returned.
int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Gives -1 both for a graph without states and for a set default name that matches no state, so a
// caller must test the result before indexing.
int AnimatorController::DefaultStateIndex() const {
    if (states_.empty()) return -1;
    return defaultState_.empty() ? 0 : FindState(defaultState_);
}

namespace {

// Never returns. Validate relies on that: the code after a failed check may assume the check held.
// The field goes into the error twice, as its own argument and in the text, e.g. "animator
// controller: defaultState: no state 'Idle'".
void Fail(const std::string& field, const std::string& message) {
    throw ArgumentOutOfRangeError(field, "animator controller: " + field + ": " + message);
}

bool Suits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::IF:
        case AnimatorConditionMode::IF_NOT:
            return type == AnimatorParameterType::BOOL || type == AnimatorParameterType::TRIGGER;
        case AnimatorConditionMode::GREATER:
        case AnimatorConditionMode::LESS:
            return type == AnimatorParameterType::FLOAT || type == AnimatorParameterType::INT;
        case AnimatorConditionMode::EQUALS:
        case AnimatorConditionMode::NOT_EQUAL:
            return type == AnimatorParameterType::INT;
    }
    // Reached only by a mode outside the enumerators, such as one cast from an integer; it suits
    // no type.
    return false;
}

}  // namespace

void AnimatorController::Validate() const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        // Compares with earlier entries only, so the later of two equals is reported: names Speed,
        // Die, Speed fail at parameters[2].name.
        for (size_t j = 0; j < i; ++j) {
            if (parameters_[j].name == parameters_[i].name) {
                Fail("parameters[" + std::to_string(i) + "].name", "'" + parameters_[i].name + "' is declared twice");
            }
        }
    }
    if (!defaultState_.empty() && FindState(defaultState_) < 0) Fail("defaultState", "no state '" + defaultState_ + "'");
    for (size_t i = 0; i < states_.size(); ++i) {
        const AnimatorState& s = states_[i];
        const std::string field = "states[" + std::to_string(i) + "]";
        // Written as a negated >= so that NaN, which compares false, is rejected too; infinity
        // passes that test and needs isfinite.
        if (!(s.speed >= 0.0f) || !std::isfinite(s.speed)) Fail(field + ".speed", std::to_string(s.speed) + " is not >= 0");
        if (!(s.cycleOffset >= 0.0f && s.cycleOffset <= 1.0f)) {
            Fail(field + ".cycleOffset", std::to_string(s.cycleOffset) + " is outside [0, 1]");
        }
        if (!s.cycleOffsetParameter.empty()) {
            const int p = FindParameter(s.cycleOffsetParameter);
            // The p < 0 test must come first, as it keeps -1 from being used as an index.
            if (p < 0 || parameters_[static_cast<size_t>(p)].type != AnimatorParameterType::FLOAT) {
                Fail(field + ".cycleOffsetParameter", "no float parameter '" + s.cycleOffsetParameter + "'");
            }
        }
    }
    for (size_t i = 0; i < transitions_.size(); ++i) {
        const AnimatorTransition& t = transitions_[i];
        const std::string field = "transitions[" + std::to_string(i) + "]";
        // An empty name means any state here and is not looked up; the target below has no such
        // exception.
        if (!t.from.empty() && FindState(t.from) < 0) Fail(field + ".from", "no state '" + t.from + "'");
        if (FindState(t.to) < 0) Fail(field + ".to", "no state '" + t.to + "'");
        if (!(t.duration >= 0.0f)) Fail(field + ".duration", std::to_string(t.duration) + " is not >= 0");
        for (size_t c = 0; c < t.conditions.size(); ++c) {
            const AnimatorCondition& cond = t.conditions[c];
            const std::string cfield = field + ".conditions[" + std::to_string(c) + "]";
            const int p = FindParameter(cond.parameter);
            if (p < 0) Fail(cfield + ".parameter", "no parameter '" + cond.parameter + "'");
            if (!Suits(cond.mode, parameters_[static_cast<size_t>(p)].type)) {
                Fail(cfield + ".mode", "does not suit the type of parameter '" + cond.parameter + "'");
            }
        }
    }
}

}  // namespace engine
