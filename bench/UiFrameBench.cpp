// BM_UiFrame: one frame of the game's interface as a level is won: the game screen and the level
// complete screen, the coin number sliding, and 40 rising catch labels (the catch counters' pool
// kept full); the frame's layout, animators, routines and pointer dispatch, then the draw list.
// Reports allocations per frame (the goal is none) apart from those of the launches (a new slide,
// the 40 labels), and the draw list's size.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "GameUiBench.h"
#include "engine/gui/Text.h"
#include "engine/input/Screen.h"

namespace {

using namespace pellimo;

void BM_UiFrame(benchmark::State& state) {
    engine::Screen::SetSize(1080, 1920);
    engine::Runtime runtime;
    bench::GameUiBench game(runtime, "pellimo-ui-bench");
    UiController& c = game.Controller();
    c.SetState(UiState{UiState::CommonLevel{WaveLabelState::FIRST, 7}});
    c.SetPoints(12, 25, Wave::FIRST);
    c.SetState(UiState{UiState::LevelComplete{LevelCompleteState{LevelCompleteState::ProgressAnimationEnd{}}}});
    engine::UiDrawList list;
    int frame = 0;
    uint64_t launchAllocations = 0;
    int launches = 0;
    // Every half second 40 catches: the catch labels' pool (40) is full of rising labels.
    auto launch = [&] {
        const uint64_t before = bench::AllocationCount();
        if (frame % 120 == 0) c.SetCoinsWithAnimation(frame % 240 == 0 ? 5000 : 100);
        for (int k = 0; k < 40; ++k)
            c.SpawnHumansCounter({0.2f + 0.015f * static_cast<float>(k), 0.5f, 0.0f});
        launchAllocations += bench::AllocationCount() - before;
        ++launches;
    };
    auto step = [&] {
        const float x = 300.0f + static_cast<float>(frame % 400);
        game.events.Process({engine::PointerPhase::MOVE, {x, 1400.0f}});
        runtime.Frame(1.0 / 60.0);
        bench::GameUiBench::Draw(list);
        ++frame;
    };
    for (int i = 0; i < 240; ++i) {  // warm: fonts baked, pools and lists at their size
        if (frame % 30 == 0) launch();
        step();
    }
    launchAllocations = 0;
    launches = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        if (frame % 30 == 0) {
            state.PauseTiming();
            launch();
            state.ResumeTiming();
        }
        step();
    }
    const uint64_t allocations = bench::AllocationCount() - before - launchAllocations;
    state.counters["allocs_per_launch"] =
        benchmark::Counter(launches ? static_cast<double>(launchAllocations) / launches : 0.0);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["draw_calls"] = static_cast<double>(list.Commands().size());
    state.counters["vertices"] = static_cast<double>(list.Vertices().size());
    int rising = 0;
    for (engine::gui::Text* t : game.ui.canvas->gameObject().GetComponentsInChildren<engine::gui::Text>())
        rising += t->GetText().rfind('+', 0) == 0 ? 1 : 0;
    state.counters["rising_labels"] = rising;
    engine::Screen::SetSize(540, 960);
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
