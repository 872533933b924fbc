// The renderer's CPU cost per frame for the game's own scene: 200 humans built by the human
// manager (every bone dressed by the field looks), the ladle from the ladle builder, a looping
// particle burst and a screen of UI panels and text.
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
#include <filesystem>
#include <memory>
#include <string>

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

// A busy game screen: a top bar with the level, the wave progress and the coins, a column of
// labels down each side, and three buttons along the bottom, all in the default font.
class ScreenOfUi : public engine::UiDrawSource {
public:
    ScreenOfUi() : font_(engine::Font::Default()) { engine::AddUiSource(*this, 0); }
    ~ScreenOfUi() override { engine::RemoveUiSource(*this); }
    ScreenOfUi(const ScreenOfUi&) = delete;
    ScreenOfUi& operator=(const ScreenOfUi&) = delete;

    void DrawUi(engine::UiDrawList& list) override {
        const engine::Vector4 panel{0.08f, 0.10f, 0.30f, 0.85f};
        const engine::Vector4 white{1.0f};
        list.AddQuad({0.0f, 0.0f, 540.0f, 110.0f}, panel);
        list.AddText(*font_, "Level 12", {20.0f, 10.0f, 200.0f, 50.0f}, 40.0f, white);
        list.AddText(*font_, "1 234", {340.0f, 10.0f, 180.0f, 50.0f}, 40.0f, white, engine::TextAlign::RIGHT);
        list.AddQuad({20.0f, 70.0f, 500.0f, 24.0f}, {0.0f, 0.0f, 0.0f, 0.5f});
        list.AddQuad({22.0f, 72.0f, 310.0f, 20.0f}, {1.0f, 0.85f, 0.2f, 1.0f});
        for (int i = 0; i < 20; ++i) {
            const float x = i < 10 ? 12.0f : 368.0f;
            const engine::Rect r{x, 130.0f + 64.0f * static_cast<float>(i % 10), 160.0f, 52.0f};
            list.AddQuad(r, {0.0f, 0.0f, 0.0f, 0.45f});
            list.AddText(*font_, "+" + std::to_string(3 * i + 1) + " caught", {r.x + 10.0f, r.y, r.width - 20.0f, r.height},
                         30.0f, white);
        }
        for (int i = 0; i < 3; ++i) {
            const engine::Rect r{20.0f + 172.0f * static_cast<float>(i), 860.0f, 156.0f, 80.0f};
            list.AddQuad(r, {0.15f, 0.65f, 0.30f, 1.0f});
            list.AddText(*font_, i == 0 ? "Skins" : i == 1 ? "Play" : "Shop", r, 36.0f, white, engine::TextAlign::CENTER);
        }
    }

private:
    engine::FontPtr font_;
};

// The game's pieces on one field: the crowd, the ladle at its start pose, a camera and light
// where the game puts them, the particle bridge and a looping burst, the UI.
struct GameLikeScene {
    explicit GameLikeScene(int humans) : quiet(), field(CrowdSetup(humans)) {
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
        field.Frames(90);  // the burst fills up, every part has moved
    }
    engine::LogCapture quiet;
    FieldScenario field;
    ScreenOfUi ui;
};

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
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        renderer.Render(window->DrawableWidth(), window->DrawableHeight(), vp);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        renderer.Finish();
        window->Swap();
        scene.field.Frames(1);
    }
    const engine::RenderStats& stats = renderer.Stats();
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
        scene.field.Frames(1);
    }
    state.counters["mesh_instances"] = static_cast<double>(lists.Instances().size());
    state.counters["batches"] = static_cast<double>(lists.Batches().size());
    state.counters["triangles"] = static_cast<double>(lists.MeshTriangles());
    state.counters["particles"] = static_cast<double>(lists.Particles().size());
    state.counters["ui_vertices"] = static_cast<double>(lists.Ui().Vertices().size());
}
BENCHMARK(BM_RenderBuild)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
