// The renderer's CPU cost per frame for the game's own scene: 200 humans built by the human
// manager (every bone dressed by the field looks), the ladle from the ladle builder, a looping
// particle burst and the game screen of the game's own interface (counters, the wave bar, the
// level label, catch labels rising), as a level is played.
//  - BM_RenderSubmit: building the draw lists and submitting the draw calls to a real offscreen
//    OpenGL context. The GPU's work (finish) and the swap are outside the timing; on a machine
//    without a GPU the GL driver shades vertices on the submitting thread, so this figure holds
//    the driver's per-triangle work too (BM_RenderDriverFloor measures that part alone).
//  - BM_RenderBuild: only our side, the draw lists (instance arrays, shadows, particles, UI
//    vertices) built without any GL call.
// Between timed frames the scene plays one frame (idle animation, particles), untimed (manual
// time around the timed part), so every timed frame gathers freshly moved bones.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "GameUiBench.h"
#include "OffscreenWindow.h"
#include "app/ParticleDrawing.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLists.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"
#include "game/Level.h"
#include "humans/FieldScenario.h"
#include "ladle/LadleBuilder.h"

namespace {

using namespace pellimo;
using engine::Vector3;

// A wave of `humans` standing in rows in front of the ladle, every tenth gold, with the shipped
// looks and exit and target configs.
FieldScenarioSetup CrowdSetup(int humans) {
    LoadedContent content = LoadAllContent(std::filesystem::path(PELLIMO_SOURCE_DIR) / "content");
    auto wave = std::make_shared<WaveTemplate>();
    wave->file = "waves/render_bench.json";
    wave->successCount = 1;
    wave->borders = WaveBorders{{-5.0f, -3.0f}, {5.0f, 14.0f}};
    for (int i = 0; i < humans; ++i) {
        WaveHumanPlacement h;
        h.position = {-4.5f + 0.5f * static_cast<float>(i % 19), 0.0f, 2.0f + 0.55f * static_cast<float>(i / 19)};
        h.isGold = i % 10 == 0;
        wave->humans.push_back(h);
    }
    for (float x : {-3.0f, 3.0f}) wave->exits.push_back({{x, 0.0f, 13.5f}});
    wave->targets.push_back({{3.5f, 0.0f, -1.5f}, "exits/Target.json"});
    wave->obstacles.push_back({"obstacles/Crate.json", {-3.5f, 0.5f, 0.5f}, {1.5f, 1.0f, 0.6f}, 0.0f, {}});
    auto level = std::make_shared<Level>();
    level->file = "levels/render_bench.json";
    level->waves.push_back(wave);
    auto levels = std::make_shared<LevelManagerConfig>();
    levels->levels.push_back(level);
    FieldScenarioSetup setup;
    setup.field = content.field;
    setup.levels = levels;
    return setup;
}

// The game's pieces on one field: the crowd, the ladle at its start pose, a camera and light
// where the game puts them, the particle bridge and a looping burst, the game screen.
struct GameLikeScene {
    explicit GameLikeScene(int humans) : quiet(), field(CrowdSetup(humans)), ui(field.Runtime(), "pellimo-render-bench") {
        UiController& screens = ui.Controller();
        screens.SetState(UiState{UiState::CommonLevel{WaveLabelState::FIRST, 12}});
        screens.SetPoints(12, 25, Wave::FIRST);
        screens.SetCoins(1234, false, std::nullopt);
        engine::Scene& scene = field.Runtime().ActiveScene();
        engine::GameObject& camera = scene.CreateGameObject("Main Camera");
        camera.transform.SetPosition({0.0f, 18.0f, -10.0f});
        camera.transform.LookAt({0.0f, 0.0f, 2.0f});
        camera.AddComponent<engine::Camera>();
        engine::GameObject& light = scene.CreateGameObject("Directional Light");
        light.transform.SetRotation(engine::EulerDegrees(50.0f, -30.0f, 0.0f));
        light.AddComponent<engine::Light>().intensity = 0.7f;
        Ladle& ladle = BuildLadle(scene, LadleSetup{});
        ladle.transform().SetPosition({0.0f, 0.029f, -2.835f});
        scene.CreateGameObject("ParticleDrawing").AddComponent<app::ParticleDrawing>();
        engine::GameObject& burst = scene.CreateGameObject("Burst");
        burst.transform.SetPosition({3.5f, 1.0f, -1.5f});
        burst.SetActive(false);
        auto& particles = burst.AddComponent<engine::ParticleSystem>();
        particles.main.duration = 1.0f;
        particles.main.loop = true;
        particles.main.startLifetime = engine::MinMaxFloat::Range(1.0f, 1.4f);
        particles.main.startSpeed = engine::MinMaxFloat::Range(2.0f, 4.0f);
        particles.main.startSize = engine::MinMaxFloat::Range(0.2f, 0.4f);
        particles.main.maxParticles = 600;
        particles.emission.rateOverTime = 0.0f;
        particles.emission.bursts.push_back(engine::ParticleBurst{0.0f, 300.0f, 1, 0.01f, 1.0f});
        particles.shape.shapeType = engine::ParticleShapeType::HEMISPHERE;
        burst.SetActive(true);
        for (int k = 0; k < 20; ++k) screens.SpawnHumansCounter({0.3f + 0.02f * static_cast<float>(k), 0.5f, 0.0f});
        field.Frames(90);  // the burst fills up, every part has moved, the labels rise
    }
    // Catches go on: a rising label every other frame keeps the counters' pool busy.
    void Frame() {
        if (frame++ % 2 == 0) ui.Controller().SpawnHumansCounter({0.3f + 0.001f * static_cast<float>(frame % 400), 0.5f, 0.0f});
        field.Frames(1);
    }
    engine::LogCapture quiet;
    FieldScenario field;
    bench::GameUiBench ui;
    int frame = 0;
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void BM_RenderSubmit(benchmark::State& state) {
    auto window = bench::OpenOffscreenWindow(state);
    if (!window) return;
    engine::Renderer renderer;
    const engine::Viewport vp = window->GameViewport();
    engine::Screen::SetSize(vp.width, vp.height);
    GameLikeScene scene(static_cast<int>(state.range(0)));
    // Warm up: uploads and shader first use happen once, not per frame.
    for (int i = 0; i < 3; ++i) {
        renderer.Render(window->DrawableWidth(), window->DrawableHeight(), vp);
        renderer.Finish();
        window->Swap();
    }
    // Manual time around the submission alone: pausing the timer around the rest of every
    // iteration costs more than a frame of our own work and leaks into the figure.
    // The submitting thread's own processor time is counted too: on a shared machine it says
    // what the submission costs without the time spent waiting for a processor.
    using Clock = std::chrono::steady_clock;
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        const double cpuStart = ThreadCpuSeconds();
        const auto start = Clock::now();
        renderer.Render(window->DrawableWidth(), window->DrawableHeight(), vp);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        cpuSeconds += ThreadCpuSeconds() - cpuStart;
        renderer.Finish();
        window->Swap();
        scene.Frame();
    }
    const engine::RenderStats& stats = renderer.Stats();
    state.counters["submit_cpu_us"] = 1e6 * cpuSeconds / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["mesh_instances"] = stats.meshInstances;
    state.counters["triangles"] = static_cast<double>(stats.meshTriangles);
    state.counters["particles"] = stats.particles;
    state.counters["ui_vertices"] = stats.uiVertices;
}
// 0 is the field, ladle, particles and UI alone; 50 shows what each human adds.
BENCHMARK(BM_RenderSubmit)->Arg(0)->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RenderBuild(benchmark::State& state) {
    engine::Screen::SetSize(540, 960);
    GameLikeScene scene(static_cast<int>(state.range(0)));
    engine::DrawLists lists;
    lists.Build(false);
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        lists.Build(false);
        benchmark::DoNotOptimize(lists.Instances().data());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        scene.Frame();
    }
    state.counters["mesh_instances"] = static_cast<double>(lists.Instances().size());
    state.counters["batches"] = static_cast<double>(lists.Batches().size());
    state.counters["triangles"] = static_cast<double>(lists.MeshTriangles());
    state.counters["particles"] = static_cast<double>(lists.Particles().size());
    state.counters["ui_vertices"] = static_cast<double>(lists.Ui().Vertices().size());
}
BENCHMARK(BM_RenderBuild)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
