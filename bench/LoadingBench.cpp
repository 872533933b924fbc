// The game scene's load in the background, from the request to the switch, and its longest step
// (a step holds one frame of the loading screen, so it must stay under a frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>

#include "app/CommandLine.h"
#include "app/Cosmetics.h"
#include "assets/AssetManager.h"
#include "app/GameScene.h"
#include "app/GameSession.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "humans/FieldScenario.h"

namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BM_GameSceneLoad(benchmark::State& state) {
    const pellimo::LoadedContent content = pellimo::LoadAllContent(std::string(PELLIMO_SOURCE_DIR) + "/content");
    pellimo::app::AppOptions options;
    options.contentDir = std::string(PELLIMO_SOURCE_DIR) + "/content";
    double longestStep = 0.0;
    double longestStepCpu = 0.0;  // the same in the thread's processor time: what a busy machine's waits leave out
    std::vector<double> stepMs;  // each step's longest, in order
    for (auto _ : state) {
        state.PauseTiming();
        engine::Layers::Reset();
        engine::Screen::SetSize(540, 960);
        {
            engine::Runtime runtime;
            pellimo::app::GameSession session;  // no script, no bot
            pellimo::app::GameSystems systems{runtime, session};
            engine::Random::InitState(7);
            state.ResumeTiming();
            std::vector<engine::Runtime::SceneStep> steps;
            std::vector<engine::Runtime::SceneStep> built = pellimo::app::GameSceneSteps(options, content.game, content.field);
            stepMs.resize(built.size(), 0.0);
            for (size_t i = 0; i < built.size(); ++i) {
                steps.push_back([&, i, step = std::move(built[i])](engine::Scene& scene) {
                    const Clock::time_point begin = Clock::now();
                    const double cpuBegin = ThreadCpuMs();
                    step(scene);
                    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
                    longestStep = std::max(longestStep, ms);
                    longestStepCpu = std::max(longestStepCpu, ThreadCpuMs() - cpuBegin);
                    stepMs[i] = std::max(stepMs[i], ms);
                });
            }
            auto load = runtime.LoadSceneAsync("Game", std::move(steps));
            while (!load->IsDone()) runtime.Frame(1.0 / 60.0);
            runtime.Frame(1.0 / 60.0);  // the game scene's starts
            state.PauseTiming();
            runtime.Quit();
        }
        state.ResumeTiming();
    }
    state.counters["longest_step_ms"] = longestStep;
    state.counters["longest_step_cpu_ms"] = longestStepCpu;
    for (size_t i = 0; i < stepMs.size(); ++i) state.counters["step" + std::to_string(i + 1) + "_ms"] = stepMs[i];
}
BENCHMARK(BM_GameSceneLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// What the loading screen loads from the archives before the game scene: the three icon packs
// and the three items in use, each from its archive (/0 the DEFAULTs, /1 NINJA, COW and HORNS).
void BM_LoadIconsAndItems(benchmark::State& state) {
    const bool chosen = state.range(0) == 1;
    const pellimo::HumanSkin human = chosen ? pellimo::HumanSkin::NINJA : pellimo::HumanSkin::DEFAULT;
    const pellimo::LadleSkin skin = chosen ? pellimo::LadleSkin::COW : pellimo::LadleSkin::DEFAULT;
    const pellimo::LadleShape shape = chosen ? pellimo::LadleShape::HORNS : pellimo::LadleShape::DEFAULT;
    pellimo::AssetManagerSetup setup;
    setup.dataFolder = pellimo::app::AssetsDir(pellimo::app::AppOptions{});
    setup.ladleShapeInUse = [shape] { return shape; };
    size_t pictures = 0;
    for (auto _ : state) {
        pellimo::AssetManager manager(setup);
        manager.LoadIcons();
        manager.LoadLadleSkinsAssets(skin);
        manager.LoadHumanSkinAsset(human);
        manager.LoadLadleShapeAsset(shape);
        pictures = manager.HumanSkinIconsPack().size() + manager.LadleDefaultSkinIconsPack().size() +
                   manager.LadleSkinIconsPack().size();
        benchmark::DoNotOptimize(manager.Shape());
        if (!manager.Shape() || !manager.HumanMaterial() || pictures == 0) state.SkipWithError("nothing was loaded");
    }
    state.counters["icons"] = static_cast<double>(pictures);
}
BENCHMARK(BM_LoadIconsAndItems)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
