// The UI toolkit's costs: the hit test on a screen-like tree, and one frame of layout, pointer
// dispatch and draw-list build (which must allocate nothing once warm).
#include <array>
#include <climits>
#include <cstdio>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectMask.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "engine/gui/Toggle.h"
#include "engine/gui/UiFactory.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/UiDrawList.h"

namespace {

using namespace engine::gui;
using engine::Vector2;

// About a hundred elements as the game's screens have them: a game screen (counters, a bar, a
// skip button), a result panel with buttons and labels, a settings panel with toggles on a canvas
// above, a full-screen drag panel at the bottom.
struct UiBenchScene {
    Canvas* main = nullptr;
    Canvas* settings = nullptr;
    Text* pulsing = nullptr;
    Text* number = nullptr;
    Slider* bar = nullptr;

    explicit UiBenchScene(engine::Scene& scene) {
        main = &CreateCanvas(scene, "Canvas");
        engine::GameObject& root = main->gameObject();
        Image& drag = CreateImage(root, "DragPanel", engine::Vector4(0.0f));
        drag.rectTransform().Stretch();
        // Game screen: top bar with counters and a level bar.
        RectTransform& top = CreateElement(root, "GameScreen");
        top.Stretch();
        for (int i = 0; i < 4; ++i) {
            Image& icon = CreateImage(top.gameObject(), "Icon" + std::to_string(i));
            icon.rectTransform().Place({0.1f + 0.25f * static_cast<float>(i), 0.95f}, {80, 80});
            Text& count = CreateText(top.gameObject(), "Count" + std::to_string(i), "123", 56);
            count.rectTransform().Place({0.18f + 0.25f * static_cast<float>(i), 0.95f}, {160, 80});
            number = &count;
        }
        bar = &CreateSlider(top.gameObject(), "LevelBar");
        bar->gameObject().GetComponent<RectTransform>()->Place({0.5f, 0.88f}, {800, 40});
        bar->SetMaxValue(10);
        Button& skip = CreateButton(top.gameObject(), "Skip", "SKIP LEVEL");
        skip.gameObject().GetComponent<RectTransform>()->Place({0.85f, 0.8f}, {260, 110});
        // Result panel with a masked strip of rewards and buttons.
        RectTransform& panel = CreateElement(root, "ResultPanel", {0.5f, 0.5f}, {900, 1200});
        CreateImage(panel.gameObject(), "Background", engine::Vector4(0.1f, 0.1f, 0.2f, 0.9f)).rectTransform().Stretch();
        pulsing = &CreateText(panel.gameObject(), "Title", "LEVEL 12\nCOMPLETE", 110);
        pulsing->rectTransform().Place({0.5f, 0.85f}, {800, 300});
        RectTransform& strip = CreateElement(panel.gameObject(), "Rewards", {0.5f, 0.55f}, {800, 200});
        strip.gameObject().AddComponent<RectMask>();
        for (int i = 0; i < 28; ++i) {
            Image& reward = CreateImage(strip.gameObject(), "Reward" + std::to_string(i));
            reward.rectTransform().Place({0.0f, 0.5f}, {180, 180}, {100.0f + 200.0f * static_cast<float>(i), 0});
            CreateText(reward.gameObject(), "RewardLabel" + std::to_string(i), "x5", 40).rectTransform().Stretch();
        }
        for (int i = 0; i < 3; ++i) {
            Button& b = CreateButton(panel.gameObject(), "Button" + std::to_string(i), "CONTINUE");
            b.gameObject().GetComponent<RectTransform>()->Place({0.5f, 0.3f - 0.1f * static_cast<float>(i)}, {600, 120});
        }
        // Settings on a canvas above, with toggles.
        settings = &CreateCanvas(scene, "SettingsCanvas", 10);
        RectTransform& box = CreateElement(settings->gameObject(), "Settings", {0.5f, 0.5f}, {800, 900});
        CreateImage(box.gameObject(), "Panel", engine::Vector4(0.2f, 0.2f, 0.2f, 0.95f)).rectTransform().Stretch();
        for (int i = 0; i < 4; ++i) {
            Toggle& t = CreateToggle(box.gameObject(), "Toggle" + std::to_string(i));
            t.gameObject().GetComponent<RectTransform>()->Place({0.7f, 0.8f - 0.18f * static_cast<float>(i)}, {200, 100});
            CreateText(box.gameObject(), "ToggleLabel" + std::to_string(i), "SOUND", 50)
                .rectTransform()
                .Place({0.3f, 0.8f - 0.18f * static_cast<float>(i)}, {300, 100});
        }
        EventSystem::LayoutAll();
    }
    size_t ElementCount() const { return main->Elements().size() + settings->Elements().size(); }
};

std::array<Vector2, 256> QueryPoints() {
    std::array<Vector2, 256> points{};
    uint32_t s = 12345u;
    for (Vector2& p : points) {
        s = s * 1664525u + 1013904223u;
        p.x = static_cast<float>(s >> 8 & 1023) / 1023.0f * 1080.0f;
        s = s * 1664525u + 1013904223u;
        p.y = static_cast<float>(s >> 8 & 1023) / 1023.0f * 1920.0f;
    }
    return points;
}

void BM_UiHitTest(benchmark::State& state) {
    engine::Screen::SetSize(1080, 1920);
    engine::Runtime runtime;
    UiBenchScene scene(runtime.ActiveScene());
    const auto points = QueryPoints();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        RectTransform* hit = EventSystem::HitTest(points[i++ & 255]);
        hits += hit != nullptr;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["elements"] = static_cast<double>(scene.ElementCount());
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    engine::Screen::SetSize(540, 960);
}
BENCHMARK(BM_UiHitTest);

// One frame of the toolkit alone: a finger pressing, dragging and lifting over the tree, a title
// whose size pulses, a number and a bar that change, then the draw list built. Argument 1 batches
// the draws, 0 keeps strict tree order (to compare the draw calls).
void BM_UiToolkitFrame(benchmark::State& state) {
    engine::Screen::SetSize(1080, 1920);
    Canvas::SetBatching(state.range(0) != 0);
    engine::Runtime runtime;
    engine::Input input;
    runtime.AddSystem(input, INT_MIN);
    EventSystem events(&runtime);
    UiBenchScene scene(runtime.ActiveScene());
    engine::UiDrawList list;
    const auto points = QueryPoints();
    int frame = 0;
    const auto oneFrame = [&] {
        const Vector2 p = points[static_cast<size_t>(frame) & 255];
        const engine::PointerPhase phase = frame % 8 == 0 ? engine::PointerPhase::DOWN
                                           : frame % 8 == 7 ? engine::PointerPhase::UP
                                                            : engine::PointerPhase::MOVE;
        input.Push(engine::PointerEvent{phase, p});
        scene.pulsing->fontSize = 110.0f + 10.0f * static_cast<float>(frame % 20) / 20.0f;
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", 100 + frame % 900);
        scene.number->SetText(digits);
        scene.bar->SetValue(static_cast<float>(frame % 11));
        runtime.Frame(1.0 / 60.0);
        list.Clear();
        scene.main->DrawUi(list);
        scene.settings->DrawUi(list);
        ++frame;
    };
    for (int i = 0; i < 64; ++i) oneFrame();  // warm: bakes, storage, selection
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) oneFrame();
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["elements"] = static_cast<double>(scene.ElementCount());
    state.counters["ui_vertices"] = static_cast<double>(list.Vertices().size());
    size_t commands = 0;
    for (const auto& c : list.Commands()) commands += c.indexCount > 0 ? 1 : 0;
    state.counters["ui_draw_calls"] = static_cast<double>(commands);
    runtime.RemoveSystem(input);
    engine::Screen::SetSize(540, 960);
    Canvas::SetBatching(true);
}
BENCHMARK(BM_UiToolkitFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
