// BM_UiFrame: one frame of the game's interface as a level is won: the game screen and the level
// complete screen (built from the shipped layouts), the coin number sliding, and 40 rising catch
// labels; the frame's layout, animators, routines and pointer dispatch, then the draw list.
// Reports allocations per frame (the goal is none) and the draw list's size.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocationCounter.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/gui/UiFactory.h"
#include "engine/input/Screen.h"
#include "engine/render/UiDrawList.h"
#include "storage/PlayerProgressRepository.h"
#include "ui/GameUi.h"
#include "ui/UiController.h"

namespace {

using namespace pellimo;

// A "+1" label's rise: up and fading out over a second, round and round.
std::shared_ptr<const engine::AnimatorController> RiseController() {
    auto clip = std::make_shared<engine::AnimationClip>("Rise", 1.0f, true);
    engine::AnimationTrack& t = clip->AddTrack("");
    t.positions = {{0.0f, engine::Vector3(0.0f, 0.0f, 0.0f)}, {1.0f, engine::Vector3(0.0f, 300.0f, 0.0f)}};
    t.alphas = {{0.0f, 1.0f}, {0.7f, 1.0f}, {1.0f, 0.0f}};
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Rise", clip);
    return controller;
}

void BM_UiFrame(benchmark::State& state) {
    engine::Screen::SetSize(1080, 1920);
    UiController::ResetForTests();
    const std::filesystem::path content = std::filesystem::path(PELLIMO_SOURCE_DIR) / "content";
    const auto data = std::filesystem::temp_directory_path() / "pellimo-ui-bench";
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
    const auto rise = RiseController();
    for (int i = 0; i < 40; ++i) {
        engine::gui::Text& label = engine::gui::CreateText(ui.canvas->gameObject(), "Counter", "+1", 64.0f);
        label.rectTransform().Place({0.1f + 0.02f * static_cast<float>(i), 0.4f}, {160, 80});
        engine::Animator& a = label.gameObject().AddComponent<engine::Animator>();
        a.SetUiMode(true);
        a.SetController(rise);
    }
    runtime.Frame(1.0 / 60.0);
    UiController& c = *ui.controller;
    c.SetState(UiState{UiState::CommonLevel{WaveLabelState::FIRST, 7}});
    c.SetPoints(12, 25, Wave::FIRST);
    c.SetState(UiState{UiState::LevelComplete{LevelCompleteState{LevelCompleteState::ProgressAnimationEnd{}}}});
    engine::UiDrawList list;
    int frame = 0;
    auto step = [&] {
        // A slide that never ends: a new target every two seconds.
        if (frame % 120 == 0) c.SetCoinsWithAnimation(frame % 240 == 0 ? 5000 : 100);
        const float x = 300.0f + static_cast<float>(frame % 400);
        events.Process({engine::PointerPhase::MOVE, {x, 1400.0f}});
        runtime.Frame(1.0 / 60.0);
        list.Clear();
        for (engine::gui::Canvas* canvas : engine::gui::Canvas::ShownCanvases()) canvas->DrawUi(list);
        ++frame;
    };
    for (int i = 0; i < 240; ++i) step();  // warm: fonts baked, pools and lists at their size
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) step();
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["draw_calls"] = static_cast<double>(list.Commands().size());
    state.counters["vertices"] = static_cast<double>(list.Vertices().size());
    engine::Screen::SetSize(540, 960);
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
