// The renderer's CPU cost per frame: gathering and submitting the draw calls for a crowd of
// figures, the ladle, particles and a screen of UI to a real offscreen OpenGL context. The GPU's
// work (finish) and the swap are outside the timing.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Showcase.h"
#include "engine/render/Window.h"

namespace {

void BM_RenderSubmit(benchmark::State& state) {
    std::string error;
    engine::WindowOptions options;
    options.offscreen = true;
    options.vsync = false;
    auto window = engine::Window::Open(options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Renderer renderer;
    engine::Runtime runtime;
    const engine::Viewport vp = window->GameViewport();
    engine::Screen::SetSize(vp.width, vp.height);
    engine::ShowcaseOptions scene;
    scene.riders = 4;
    scene.figures = static_cast<int>(state.range(0)) - scene.riders - 1;  // and the lone gold one
    scene.particles = 300;
    scene.uiLabels = 28;  // two columns of panels with text: a busy screen
    engine::Showcase showcase(runtime.ActiveScene(), scene);
    runtime.Frame(1.0 / 60.0);
    // Warm up: uploads and shader first use happen once, not per frame.
    for (int i = 0; i < 3; ++i) {
        renderer.Render(window->DrawableWidth(), window->DrawableHeight(), vp);
        renderer.Finish();
        window->Swap();
    }
    for (auto _ : state) {
        renderer.Render(window->DrawableWidth(), window->DrawableHeight(), vp);
        state.PauseTiming();
        renderer.Finish();
        window->Swap();
        state.ResumeTiming();
    }
    const engine::RenderStats& stats = renderer.Stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["mesh_instances"] = stats.meshInstances;
    state.counters["triangles"] = static_cast<double>(stats.meshTriangles);
    state.counters["particles"] = stats.particles;
    state.counters["ui_vertices"] = stats.uiVertices;
}
// 200 is the game's crowd; 50 shows what each figure adds.
BENCHMARK(BM_RenderSubmit)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
