// ClassStateMachine<TLabel>: maps labels to state objects and changes between them, always
// stopping the old state before starting the new one (also for the same state).
//
// - The machine keeps every state it was given alive for its own life, so replacing a label's
//   state (AddState twice) never frees the state that is running.
// - A change requested from a state's OnStart runs at once, nested: the state that has just
//   become current is stopped and the next one started.
// - A change requested from a state's OnStop waits until the change under way has started its
//   new state, then runs (stopping that one). Running it at once would start a state that the
//   outer change then replaces without stopping it. Requests from OnStop run in the order made.
// - A change to a label that was never added throws KeyNotFoundError after the old state's
//   OnStop; the old state stays current (and requests its OnStop made are dropped).
// - A label mapped to no state (a null state) leaves the machine with no current state.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/core/Errors.h"
#include "game/IState.h"

namespace pellimo {

template <class TLabel>
class ClassStateMachine {
public:
    using State = IState<TLabel>;

    void AddState(TLabel label, std::shared_ptr<State> state) {
        if (state) owned_.push_back(state);
        stateDictionary[label] = state.get();
    }

    // The label the current state reports. Throws InvalidOperationError when there is none.
    TLabel CurrentState() const {
        if (!currentState) throw engine::InvalidOperationError("the state machine has no current state");
        return currentState->GetStateLabel();
    }
    void SetCurrentState(TLabel label) { ChangeState(label); }
    bool HasCurrentState() const { return currentState != nullptr; }

    void ChangeState(TLabel newState) {
        if (stopping_ > 0) {
            deferred_.push_back(newState);
            return;
        }
        if (currentState) {
            ++stopping_;
            struct Guard {
                int& depth;
                ~Guard() { --depth; }
            } guard{stopping_};
            currentState->OnStop();
        }
        auto it = stateDictionary.find(newState);
        if (it == stateDictionary.end()) {
            deferred_.clear();
            std::ostringstream message;
            message << "the state machine has no state for label " << static_cast<long long>(newState);
            throw engine::KeyNotFoundError(message.str());
        }
        currentState = it->second;
        if (currentState) currentState->OnStart();
        RunDeferred();
    }

    void Update() {
        if (currentState) currentState->OnUpdate();
    }
    void FixedUpdate() {
        if (currentState) currentState->OnFixedUpdate();
    }

private:
    void RunDeferred() {
        while (!deferred_.empty() && stopping_ == 0) {
            TLabel next = deferred_.front();
            deferred_.pop_front();
            ChangeState(next);
        }
    }

    std::map<TLabel, State*> stateDictionary;
    State* currentState = nullptr;
    std::vector<std::shared_ptr<State>> owned_;
    std::deque<TLabel> deferred_;
    int stopping_ = 0;
};

}  // namespace pellimo
