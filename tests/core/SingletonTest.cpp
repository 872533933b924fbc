// Singleton<T>: lookup, creation, shutdown and the reset between runtimes.
#include <gtest/gtest.h>

#include "CoreTestKit.h"
#include "engine/core/Singleton.h"

using namespace engine;

namespace testns {
// Controller is an empty component that gives the tests one Singleton type to look up, create and
// destroy. Instance() yields a component already in the scenes or else makes its own object, and
// yields null once shut down. That state is per type, so each test begins with a new Runtime,
// which resets it.
class Controller : public Singleton<Controller> {};
}  // namespace testns

namespace {

using testns::Controller;

TEST(SingletonTest, FindsTheComponentInTheLoadedScenes) {
    Runtime runtime;
    auto& placed = runtime.ActiveScene().CreateGameObject("Placed").AddComponent<Controller>();
    EXPECT_EQ(Controller::Instance(), &placed);
    EXPECT_EQ(Controller::Instance(), &placed);
}

TEST(SingletonTest, CreatesANamedObjectKeptAcrossSceneChanges) {
    Runtime runtime;
    Controller* made = Controller::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().Name(), "testns::Controller (Singleton)");
    runtime.LoadScene("Next", nullptr);
    EXPECT_EQ(Controller::Instance(), made);
    // Living in the persistent scene is what keeps the created object out of a scene change.
    EXPECT_EQ(&made->gameObject().GetScene(), &runtime.PersistentScene());
}

TEST(SingletonTest, ShutsDownOnDestroyAndOnQuitUntilTheNextRuntime) {
    {
        Runtime runtime;
        Controller* c = Controller::Instance();
        Destroy(c);
        // The frame lets the destruction take effect before the shutdown is checked.
        runtime.Frame(coretest::kFrame);
        EXPECT_TRUE(Controller::IsShuttingDown());
        EXPECT_EQ(Controller::Instance(), nullptr);
    }
    {
        Runtime runtime;  // a fresh runtime starts every singleton afresh
        EXPECT_NE(Controller::Instance(), nullptr);
        runtime.Quit();
        EXPECT_EQ(Controller::Instance(), nullptr);
    }
}

}  // namespace
