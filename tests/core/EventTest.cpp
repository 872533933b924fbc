// Events: the built-in do-nothing callback, snapshot raising, owners that go away.
#include <gtest/gtest.h>

#include "CoreTestKit.h"
#include "engine/core/Event.h"

using namespace engine;

namespace {

TEST(EventTest, StartsWithOneCallbackAndRaisesInOrder) {
    Event<int> e;
    EXPECT_EQ(e.Count(), 1u);
    e.Raise(1);  // no listeners of ours: nothing to check for
    std::vector<int> seen;
    e += [&](int v) { seen.push_back(v); };
    e.Add([&](int v) { seen.push_back(v * 10); });
    e.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 20}));
}

TEST(EventTest, ListenersRemovingThemselvesDuringARaiseDoNotMakeOthersMissIt) {
    Event<> runStart;
    std::vector<Event<>::Token> tokens(5);
    int calls = 0;
    for (auto& token : tokens) {
        token = runStart.Add([&, &mine = token] {
            ++calls;
            runStart.Remove(mine);
        });
    }
    runStart.Raise();
    EXPECT_EQ(calls, 5);
    runStart.Raise();
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(runStart.Count(), 1u);
}

TEST(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    Event<> e;
    int added = 0, removedLater = 0;
    Event<>::Token later = 0;
    e.Add([&] {
        e.Add([&] { ++added; });
        e.Remove(later);
    });
    later = e.Add([&] { ++removedLater; });
    e.Raise();
    EXPECT_EQ(added, 0);         // added during the raise
    EXPECT_EQ(removedLater, 1);  // removed during the raise, still in its snapshot
    e.Raise();
    EXPECT_EQ(added, 1);
    EXPECT_EQ(removedLater, 1);
}

class Listener : public Component {};

TEST(EventTest, CallbackOfADestroyedComponentIsNeverCalled) {
    Runtime runtime;
    auto& listener = runtime.ActiveScene().CreateGameObject("L").AddComponent<Listener>();
    Event<> e;
    int calls = 0;  // outside the component: a wrong call is counted, never a dangling write
    e.Add(listener, [&calls] { ++calls; });
    e.Raise();
    EXPECT_EQ(calls, 1);
    Destroy(&listener.gameObject());
    runtime.Frame(coretest::kFrame);
    e.Raise();
    EXPECT_EQ(calls, 1) << "called after its component was destroyed";
    EXPECT_EQ(e.Count(), 1u);
}

}  // namespace
