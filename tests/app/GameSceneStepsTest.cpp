// The game scene built in steps in the background is the scene built in one go: the same objects,
// in the same order, each with the same components (the interface's pictures and fonts read ahead
// in their own steps change nothing but when they are read).
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "GameSceneHarness.h"

namespace pellimo {
namespace {

// Each live object as "name: component types".
std::vector<std::string> Objects(const engine::Runtime& runtime) {
    std::vector<std::string> out;
    for (const auto& object : runtime.Objects()) {
        std::string line = object->Name() + ":";
        for (const auto& component : object->Components()) line += std::string(" ") + typeid(*component).name();
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> Built(bool inSteps, int* stepCount = nullptr) {
    const app::AppOptions options = apptest::GameSceneHarness::Options();
    const LoadedContent& content = apptest::GameSceneHarness::Content();
    apptest::GameSceneHarness game;
    engine::Runtime& runtime = game.runtime;
    if (inSteps) {
        std::vector<engine::Runtime::SceneStep> steps = app::GameSceneSteps(options, content.game, content.field);
        if (stepCount) *stepCount = static_cast<int>(steps.size());
        auto load = runtime.LoadSceneAsync("Game", std::move(steps));
        for (int i = 0; i < 100 && !load->IsDone(); ++i) runtime.Frame(1.0 / 60.0);
        EXPECT_TRUE(load->IsDone());
        runtime.Frame(1.0 / 60.0);  // the game scene's starts
    } else {
        game.Load(options);
    }
    std::vector<std::string> objects = Objects(runtime);
    runtime.Quit();
    return objects;
}

TEST(GameSceneSteps, TheSceneBuiltInStepsIsTheSceneBuiltInOneGo) {
    int steps = 0;
    const std::vector<std::string> stepped = Built(true, &steps);
    EXPECT_GT(steps, 2) << "the interface's reading comes in steps of its own";
    EXPECT_EQ(stepped, Built(false));
    EXPECT_GT(stepped.size(), 100u);
}

}  // namespace
}  // namespace pellimo
