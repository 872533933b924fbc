// One 1/60 s frame of the catch in full swing: the whole game scene headless, as the program
// builds it from the shipped content (its first wave replaced by the catch field of
// CatchLayout.h), with 20 humans riding in the ladle's bowl while a scripted finger steers it in
// a figure-eight and the others (180 at /200, 380 at /400, 780 at /800, on a field as dense but
// wider: CatchLayout.h) run to the exits: logic, physics, navigation, animation and
// particles, no drawing.
//
// The riders are caught the game's way: the finger drags the ladle into a tight crowd until the
// bowl holds 20 (their own state change to INSIDE_LADLE), then steers the full bowl. Fixed 0.02 s
// steps fall unevenly into 1/60 s frames (one frame in six has none), so each iteration times a
// whole second, 60 frames; the reported time is the mean frame of it (manual time), the CPU
// column the whole second. Counters: the worst frame, and the fewest riders and runners counted
// at the end of a timed second. When the runners near the exits, or riders spill, the scene is built afresh
// outside the timing.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <string>

#include "CatchLayout.h"
#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/LevelController.h"
#include "game/WaveController.h"
#include "humans/FieldScenario.h"
#include "humans/HumanController.h"
#include "ladle/Ladle.h"

namespace {

using namespace pellimo;
namespace layout = bench::catchlayout;

constexpr int kScreenWidth = 540;
constexpr int kScreenHeight = 960;

std::shared_ptr<const WaveTemplate> CatchWave(int runners) {
    const layout::SizedField field = layout::FieldFor(runners);
    auto wave = std::make_shared<WaveTemplate>();
    wave->file = "waves/CatchBench.json";
    wave->successCount = 1;
    wave->borders = WaveBorders{field.leftBottom, field.rightTop};
    for (const engine::Vector3& p : layout::CrowdToCatch()) wave->humans.push_back({p});
    for (const engine::Vector3& p : field.runners) wave->humans.push_back({p});
    for (const engine::Vector3& p : field.exits) wave->exits.push_back({p, "exits/Exit.json"});
    wave->targets.push_back({layout::kTarget, "exits/Target.json"});
    wave->destroyerZones.push_back({field.destroyerCentre, field.destroyerSize});
    return wave;
}

// The shipped content with the first level's waves replaced by the catch field.
LoadedContent CatchContent(int runners) {
    LoadedContent content = LoadAllContent(std::string(PELLIMO_SOURCE_DIR) + "/content");
    auto level = std::make_shared<Level>(*content.game.levelManager->levels.at(0));
    level->waves = {CatchWave(runners)};
    content.game.levelManager->levels[0] = level;
    return content;
}

// The game scene with the systems the program runs headless, and a finger pushed frame by frame.
class CatchScene {
  public:
    explicit CatchScene(int runners) {
        engine::Layers::Reset();
        engine::Screen::SetSize(kScreenWidth, kScreenHeight);
        runtime_.AddSystem(input_, INT_MIN);
        engine::Random::InitState(7);
        app::AppOptions options;
        options.contentDir = std::string(PELLIMO_SOURCE_DIR) + "/content";
        LoadedContent content = CatchContent(runners);
        runtime_.LoadScene("Game", [&](engine::Scene& scene) {
            app::BuildGameScene(scene, options, content.game, content.field);
        });
        // The scene loads at the next frame; the first wave comes a few frames after.
        for (int i = 0; i < 30 && !Ready(); ++i) {
            Frame();
            levels_ = runtime_.FindObjectOfType<LevelController>();
            ladle_ = runtime_.FindObjectOfType<Ladle>(true);
        }
        Frame();  // the humans start
    }
    ~CatchScene() {
        runtime_.Quit();
        engine::Layers::Reset();
    }
    CatchScene(const CatchScene&) = delete;
    CatchScene& operator=(const CatchScene&) = delete;

    void Frame() {
        runtime_.Frame(layout::kFrameTime);
        seconds_ += layout::kFrameTime;
    }

    // Drags the ladle up the screen into the crowd, stroke after stroke, until the bowl holds
    // `riders` or `limitSeconds` have passed; true when it is full.
    bool Catch(int riders, double limitSeconds) {
        const double until = seconds_ + limitSeconds;
        while (seconds_ < until) {
            Touch(engine::PointerPhase::DOWN, {0.5f, 0.05f});
            for (float y = 0.05f; y < 0.95f && Riders() < riders; y += 1.6f * static_cast<float>(layout::kFrameTime)) {
                Touch(engine::PointerPhase::MOVE, {0.5f, y});
                Frame();
            }
            Touch(engine::PointerPhase::UP, {0.5f, 0.95f});
            Frame();
            if (Riders() >= riders) return true;
            Frame();
        }
        return Riders() >= riders;
    }

    // The finger lands in the middle of the screen and from now on draws the figure-eight.
    void BeginLoop() {
        loopStart_ = seconds_;
        Touch(engine::PointerPhase::DOWN, Loop());
        Frame();
    }
    // One frame of the figure-eight.
    void LoopFrame() {
        Touch(engine::PointerPhase::MOVE, Loop());
        Frame();
    }

    // Humans in the holder, and the wave's humans in RUN that are not leaving.
    int Riders() const {
        const engine::Transform* holder = ladle_ ? ladle_->HumanOriginWhenInLadle() : nullptr;
        return holder ? static_cast<int>(holder->ChildCount()) : 0;
    }
    int RidersInState() const { return CountIn(&ladle_->gameObject(), HumanState::INSIDE_LADLE); }
    int Runners() const {
        WaveController* wave = levels_ ? levels_->CurrentWave() : nullptr;
        return wave ? CountIn(&wave->gameObject(), HumanState::RUN) : 0;
    }
    bool Ready() const { return levels_ && ladle_ && levels_->CurrentWave(); }

  private:
    engine::Vector2 Loop() const {
        return layout::FigureEightFinger(seconds_ - loopStart_,
                                         static_cast<float>(kScreenWidth) / kScreenHeight);
    }
    void Touch(engine::PointerPhase phase, engine::Vector2 fraction) {
        input_.Push(engine::PointerEvent{
            phase, {fraction.x * kScreenWidth, (1.0f - fraction.y) * kScreenHeight}});
    }
    static int CountIn(engine::GameObject* root, HumanState state) {
        int n = 0;
        for (HumanController* h : root->GetComponentsInChildren<HumanController>()) {
            n += h->HasState() && !h->IsLeaving() && !h->gameObject().IsDestroyQueued() &&
                 h->CurrentState() == state;
        }
        return n;
    }

    engine::Runtime runtime_;
    engine::NavigationSystem navigation_{runtime_};
    engine::PhysicsWorld physics_{runtime_};
    engine::AnimationSystem animation_{runtime_};
    engine::ParticleSimulation particles_{runtime_};
    engine::Input input_;
    LevelController* levels_ = nullptr;
    Ladle* ladle_ = nullptr;
    double seconds_ = 0.0;
    double loopStart_ = 0.0;
};

// A scene in the steady state: 20 riders, the finger a second into its figure-eight. Null when
// the catch failed.
std::unique_ptr<CatchScene> SteadyCatch(int runners) {
    auto scene = std::make_unique<CatchScene>(runners);
    if (!scene->Ready() || !scene->Catch(layout::kRiders, 8.0)) return nullptr;
    scene->BeginLoop();
    for (int i = 0; i < layout::kFramesPerSecond; ++i) scene->LoopFrame();
    return scene;
}

// Fewest riders and runners (of `runners`) a timed second may have before the scene is built
// afresh.
constexpr int kMinRiders = layout::kRiders - 2;
int MinRunners(int runners) { return runners - runners / 18; }

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void BM_CatchFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    const int humans = static_cast<int>(state.range(0));
    const int runners = humans - layout::kRiders;
    const int kMinRunners = MinRunners(runners);
    auto scene = SteadyCatch(runners);
    if (!scene || scene->Runners() < kMinRunners) {
        state.SkipWithError(scene ? "the runners did not start" : "the ladle caught fewer than 20");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double worst = 0.0;
    int fewestRiders = INT_MAX;
    int fewestRunners = INT_MAX;
    int rebuilds = 0;
    double cpu = 0.0;  // [s] of the timed frames
    for (auto _ : state) {
        double second = 0.0;
        for (int f = 0; f < layout::kFramesPerSecond; ++f) {
            const auto start = Clock::now();
            const double cpuStart = ProcessCpuSeconds();
            scene->LoopFrame();
            cpu += ProcessCpuSeconds() - cpuStart;
            const double took = std::chrono::duration<double>(Clock::now() - start).count();
            second += took;
            worst = std::max(worst, took);
        }
        state.SetIterationTime(second / layout::kFramesPerSecond);
        const int riders = std::min(scene->Riders(), scene->RidersInState());
        fewestRiders = std::min(fewestRiders, riders);
        fewestRunners = std::min(fewestRunners, scene->Runners());
        if (riders < kMinRiders || scene->Runners() < kMinRunners) {
            // Outside the CPU column too: a rebuild loads the content and plays a whole catch.
            state.PauseTiming();
            ++rebuilds;
            scene.reset();
            scene = SteadyCatch(runners);
            state.ResumeTiming();
            if (!scene) {
                state.SkipWithError("the ladle caught fewer than 20 on a rebuild");
                return;
            }
        }
    }
    state.counters["worst_frame_ms"] = worst * 1e3;
    state.counters["riders"] = fewestRiders;
    state.counters["runners"] = fewestRunners;
    state.counters["rebuilds"] = rebuilds;
    // A frame's processor time per human [us], riders and runners alike.
    state.counters["cpu_us_per_human"] = cpu * 1e6 /
        (static_cast<double>(state.iterations()) * layout::kFramesPerSecond) / humans;
}
BENCHMARK(BM_CatchFrame)
    ->Arg(layout::kRiders + layout::kRunners)
    ->Arg(400)
    ->Arg(800)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
