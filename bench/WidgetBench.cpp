// BM_UiFrameWidgets: one frame of the game's interface with the real catch counters and coin
// fly-ins in play: the game screen, two catches a frame keeping the pool of 40 rising labels
// full, a gold coin flying to the counter every 10 frames and the coin number sliding every 120;
// layout, animators, routines, pointer dispatch and the draw list. Reports allocations per frame
// (the goal is none) apart from those of the launches (the catches, the coin, the slide), labels
// in the air and the draw list's size.
#include <benchmark/benchmark.h>

#include <optional>

#include "AllocationCounter.h"
#include "GameUiBench.h"
#include "engine/input/Screen.h"
#include "ui/CoinCollectAnimationController.h"
#include "ui/GameScreenController.h"
#include "ui/PellimoCounterSpawner.h"

namespace {

using namespace pellimo;

void BM_UiFrameWidgets(benchmark::State& state) {
    engine::Screen::SetSize(1080, 1920);
    engine::Runtime runtime;
    bench::GameUiBench game(runtime, "pellimo-widget-bench");
    UiController& c = game.Controller();
    c.SetState(UiState{UiState::CommonLevel{WaveLabelState::NONE, 7}});
    auto& spawner = dynamic_cast<PellimoCounterSpawner&>(*c.pellimoCounterSpawner);
    CoinCollectAnimationController& coins = *c.gameScreenController->targetCoinCollectAnimationController;
    engine::UiDrawList list;
    int frame = 0;
    uint64_t launchAllocations = 0;
    auto launch = [&] {
        const uint64_t before = bench::AllocationCount();
        if (frame % 120 == 0) c.SetCoinsWithAnimation(frame % 240 == 0 ? 5000 : 100);
        if (frame % 10 == 0) coins.PlayCoinCollectedAnimation(std::nullopt);
        const float x = 0.3f + 0.001f * static_cast<float>(frame % 400);
        c.SpawnHumansCounter({x, 0.45f, 0.0f});
        c.SpawnHumansCounter({x, 0.45f, 0.0f});
        launchAllocations += bench::AllocationCount() - before;
    };
    auto step = [&] {
        launch();
        runtime.Frame(1.0 / 60.0);
        bench::GameUiBench::Draw(list);
        ++frame;
    };
    for (int i = 0; i < 240; ++i) step();  // warm: fonts baked, pools, queue and lists at their size
    launchAllocations = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) step();
    const auto frames = static_cast<double>(state.iterations());
    const uint64_t allocations = bench::AllocationCount() - before - launchAllocations;
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / frames);
    state.counters["launch_allocs_per_frame"] = benchmark::Counter(static_cast<double>(launchAllocations) / frames);
    state.counters["labels_in_air"] = static_cast<double>(spawner.Pool()->CountActive());
    state.counters["draw_calls"] = static_cast<double>(list.Commands().size());
    state.counters["vertices"] = static_cast<double>(list.Vertices().size());
    engine::Screen::SetSize(540, 960);
}
BENCHMARK(BM_UiFrameWidgets)->Unit(benchmark::kMicrosecond);

}  // namespace
