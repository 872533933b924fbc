// BM_UiFrameWidgets: one frame of the game's interface with the real catch counters and coin
// fly-ins (AddWidgetScreens) in play: the game screen, two catches a frame keeping the pool of 40
// rising labels full, a gold coin flying to the counter every 10 frames and the coin number
// sliding; layout, animators, routines, pointer dispatch and the draw list. Reports allocations
// per frame (the goal is none), labels in the air and the draw list's size. Today each label's
// end, a clip event, costs the animator's event dispatch a few allocations: about 6.7 a frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocationCounter.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/UiDrawList.h"
#include "storage/PlayerProgressRepository.h"
#include "ui/CoinCollectAnimationController.h"
#include "ui/GameScreenController.h"
#include "ui/GameUi.h"
#include "ui/PellimoCounterSpawner.h"
#include "ui/UiController.h"
#include "ui/WidgetScreens.h"

namespace {

using namespace pellimo;

void BM_UiFrameWidgets(benchmark::State& state) {
    engine::Screen::SetSize(1080, 1920);
    UiController::ResetForTests();
    const std::filesystem::path content = std::filesystem::path(PELLIMO_SOURCE_DIR) / "content";
    const auto data = std::filesystem::temp_directory_path() / "pellimo-widget-bench";
    std::filesystem::create_directories(data);
    PlayerProgressRepository progress(data);
    engine::Runtime runtime;
    engine::gui::EventSystem events(&runtime);
    engine::AnimationSystem animation(runtime);
    ContentErrors errors;
    const GameUiContent uiContent = ReadGameUiContent(content, GiftConfig{}, errors);
    GameUiPorts ports;
    ports.storage = &progress;
    GameUi ui = BuildGameUi(runtime.ActiveScene(), uiContent, content, ports);
    AddWidgetScreens(ui, uiContent, content, nullptr);
    runtime.Frame(1.0 / 60.0);
    UiController& c = *ui.controller;
    c.SetState(UiState{UiState::CommonLevel{WaveLabelState::NONE, 7}});
    auto& spawner = dynamic_cast<PellimoCounterSpawner&>(*c.pellimoCounterSpawner);
    CoinCollectAnimationController& coins = *c.gameScreenController->targetCoinCollectAnimationController;
    engine::UiDrawList list;
    int frame = 0;
    auto step = [&] {
        if (frame % 120 == 0) c.SetCoinsWithAnimation(frame % 240 == 0 ? 5000 : 100);
        if (frame % 10 == 0) coins.PlayCoinCollectedAnimation(std::nullopt);
        const float x = 0.3f + 0.001f * static_cast<float>(frame % 400);
        c.SpawnHumansCounter({x, 0.45f, 0.0f});
        c.SpawnHumansCounter({x, 0.45f, 0.0f});
        runtime.Frame(1.0 / 60.0);
        list.Clear();
        for (engine::gui::Canvas* canvas : engine::gui::Canvas::ShownCanvases()) canvas->DrawUi(list);
        ++frame;
    };
    for (int i = 0; i < 240; ++i) step();  // warm: fonts baked, pools, queue and lists at their size
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) step();
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["labels_in_air"] = static_cast<double>(spawner.Pool()->CountActive());
    state.counters["draw_calls"] = static_cast<double>(list.Commands().size());
    state.counters["vertices"] = static_cast<double>(list.Vertices().size());
    engine::Screen::SetSize(540, 960);
}
BENCHMARK(BM_UiFrameWidgets)->Unit(benchmark::kMicrosecond);

}  // namespace
