// ClassStateMachine: change order, nested changes, missing labels, and states kept alive.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "game/ClassStateMachine.h"

using pellimo::ClassStateMachine;
using pellimo::IState;

namespace {

// NONE and MISSING differ in use: NONE is added with a null state, while MISSING is never added to
// the machine.
enum class Label { A = 0, B = 1, C = 2, NONE = 3, MISSING = 4 };

// One list shared by the states of a test, so it shows the order of calls across states and not
// just within one.
struct Journal {
    std::vector<std::string> calls;
};

class TestState : public IState<Label> {
public:
    // The label given here is what the state reports about itself; it may differ from the key it
    // is stored under.
    TestState(Journal& j, std::string name, Label label) : journal(j), name(std::move(name)), label(label) {}
    ~TestState() override { alive = false; }
    Label GetStateLabel() const override { return label; }
    // The call is noted before the hook runs, so whatever a nested change writes comes after this
    // entry. OnStop keeps the same order.
    void OnStart() override {
        journal.calls.push_back("start " + name);
        if (onStart) onStart();
    }
    void OnUpdate() override { journal.calls.push_back("update " + name); }
    void OnFixedUpdate() override { journal.calls.push_back("fixed " + name); }
    void OnStop() override {
        journal.calls.push_back("stop " + name);
        if (onStop) onStop();
    }
    Journal& journal;
    std::string name;
    Label label;
    bool alive = true;
    std::function<void()> onStart;
    std::function<void()> onStop;
};

class StateMachineTest : public ::testing::Test {
protected:
    // The machine and the caller share the state; a test that drops the returned pointer leaves
    // the machine as the holder.
    std::shared_ptr<TestState> Add(Label key, const std::string& name, Label reported) {
        auto s = std::make_shared<TestState>(journal, name, reported);
        machine.AddState(key, s);
        return s;
    }
    // Declared before machine and so destroyed after it: the states hold a reference to this
    // journal.
    Journal journal;
    ClassStateMachine<Label> machine;
};

// A change to the current label is a full restart, not a call without effect.
TEST_F(StateMachineTest, ChangingToTheSameLabelStopsAndStartsAgain) {
    Add(Label::A, "A", Label::A);
    machine.ChangeState(Label::A);
    machine.ChangeState(Label::A);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"start A", "stop A", "start A"}));
}

// Ticks with no current state are ignored without an error. SetCurrentState also starts the state
// it sets.
TEST_F(StateMachineTest, TicksGoToTheCurrentStateOnly) {
    Add(Label::A, "A", Label::A);
    Add(Label::B, "B", Label::B);
    machine.Update();
    machine.FixedUpdate();
    EXPECT_TRUE(journal.calls.empty());
    machine.SetCurrentState(Label::B);
    machine.Update();
    machine.FixedUpdate();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"start B", "update B", "fixed B"}));
}

TEST_F(StateMachineTest, CurrentStateIsTheLabelTheStateReports) {
    Add(Label::A, "A", Label::C);
    machine.ChangeState(Label::A);
    EXPECT_EQ(machine.CurrentState(), Label::C);
}

// Nothing is current in two cases: before the first change, and after a change to a key that holds
// null. The second still stops the old state, and the later Update reaches nobody.
TEST_F(StateMachineTest, CurrentStateWithNoCurrentStateIsAnInvalidOperation) {
    EXPECT_THROW(machine.CurrentState(), engine::InvalidOperationError);
    machine.AddState(Label::NONE, nullptr);
    Add(Label::A, "A", Label::A);
    machine.ChangeState(Label::A);
    machine.ChangeState(Label::NONE);  // mapped to no state: nothing is current
    EXPECT_THROW(machine.CurrentState(), engine::InvalidOperationError);
    machine.Update();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"start A", "stop A"}));
}

TEST_F(StateMachineTest, ReplacingAStateKeepsTheRunningOneAlive) {
    auto first = Add(Label::A, "first", Label::A);
    machine.ChangeState(Label::A);
    TestState* running = first.get();
    // Drops the test's own share, so after the key is given to "second" the machine's hold on its
    // current state is what keeps "first" running. The new state is looked up at the next change.
    first.reset();
    Add(Label::A, "second", Label::A);
    EXPECT_TRUE(running->alive);
    machine.Update();  // still the first state: it is the current one
    machine.ChangeState(Label::A);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"start first", "update first", "stop first", "start second"}));
}

// The old state is stopped before the new label is looked up. After the error, a caller is left
// with a current state that has already had its OnStop.
TEST_F(StateMachineTest, UnknownLabelStopsTheOldStateWhichStaysCurrent) {
    Add(Label::A, "A", Label::A);
    machine.ChangeState(Label::A);
    EXPECT_THROW(machine.ChangeState(Label::MISSING), engine::KeyNotFoundError);
    EXPECT_EQ(machine.CurrentState(), Label::A);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"start A", "stop A"}));
}

// The inner change runs to its end inside A's OnStart. A must already be current by then, or it
// would not be stopped, and the outer change must not set A again when it returns.
TEST_F(StateMachineTest, ChangeFromOnStartRunsAtOnceNested) {
    auto a = Add(Label::A, "A", Label::A);
    Add(Label::B, "B", Label::B);
    a->onStart = [this] { machine.ChangeState(Label::B); };
    machine.ChangeState(Label::A);
    EXPECT_EQ(machine.CurrentState(), Label::B);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"start A", "stop A", "start B"}));
}

// A request made while a state is being stopped has to wait. Run at once, it would find A still
// current and stop it a second time. So B is started and stopped in full before C.
TEST_F(StateMachineTest, ChangeFromOnStopRunsAfterTheChangeUnderWay) {
    auto a = Add(Label::A, "A", Label::A);
    Add(Label::B, "B", Label::B);
    Add(Label::C, "C", Label::C);
    machine.ChangeState(Label::A);
    a->onStop = [this] { machine.ChangeState(Label::C); };
    machine.ChangeState(Label::B);
    // Every state that was started is stopped before the next one starts.
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"start A", "stop A", "start B", "stop B", "start C"}));
    EXPECT_EQ(machine.CurrentState(), Label::C);
}

}  // namespace
