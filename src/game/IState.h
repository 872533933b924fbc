// One state of a ClassStateMachine: the label it stands for and its four calls.
#pragma once

namespace pellimo {

template <class TLabel>
class IState {
public:
    virtual ~IState() = default;
    virtual TLabel GetStateLabel() const = 0;
    // The state became current.
    virtual void OnStart() = 0;
    // Every frame tick while current.
    virtual void OnUpdate() = 0;
    // Every physics tick while current.
    virtual void OnFixedUpdate() = 0;
    // The state stops being current.
    virtual void OnStop() = 0;
};

}  // namespace pellimo
