// One 1/60 s frame of a wave of N humans running to the exits: logic, physics, navigation,
// animation and particles, no drawing. The field (20 x 40, four exits at its far end, a target
// and a destroyer zone around it) is built by the same FieldScenario the tests use; the run has
// started and the crowd is warmed up. When the first human reaches an exit the field is built
// afresh outside the timing, so every timed frame has all N humans running.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/core/Log.h"
#include "game/Level.h"
#include "humans/FieldScenario.h"

namespace {

using namespace pellimo;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

std::shared_ptr<const FieldContent> BenchField() {
    auto field = std::make_shared<FieldContent>();
    auto common = std::make_shared<HumanConfig>();
    common->speed = 3.2f;
    auto gold = std::make_shared<HumanConfig>(*common);
    gold->currency = Currency::COIN;
    field->commonHuman = common;
    field->goldHuman = gold;
    field->exits[FieldContent::kDefaultExitFile] = std::make_shared<ExitConfig>();
    field->layerMatrix = std::filesystem::path(PELLIMO_SOURCE_DIR) / "content/physics/layers.json";
    return field;
}

// Ten rows deep at any size (wider for more than 200), 0.9 apart, so the crowd's density and
// its way to the exits stay the same and only the count changes.
FieldScenarioSetup BenchSetup(int humans) {
    const int columns = std::max(20, humans / 10);
    const float halfWidth = 0.45f * static_cast<float>(columns) + 1.0f;
    auto wave = std::make_shared<WaveTemplate>();
    wave->file = "waves/bench.json";
    wave->successCount = 1;
    wave->borders = WaveBorders{{-halfWidth, 0.0f}, {halfWidth, 40.0f}};
    for (int i = 0; i < humans; ++i) {
        WaveHumanPlacement h;
        h.position = {-halfWidth + 1.0f + 0.9f * static_cast<float>(i % columns), 0.0f,
                      1.0f + 0.9f * static_cast<float>(i / columns)};
        h.isGold = i % 10 == 0;
        wave->humans.push_back(h);
    }
    // An exit every 5 units along the far end (four at 200).
    for (float x = -halfWidth + 2.5f; x < halfWidth - 1.0f; x += 5.0f)
        wave->exits.push_back({{x, 0.0f, 39.0f}});
    wave->targets.push_back({{halfWidth - 0.2f, 0.0f, 0.2f}});  // in a corner, clear of the crowd
    wave->destroyerZones.push_back({{0.0f, 2.0f, 20.0f}, {2.0f * halfWidth + 4.0f, 8.0f, 44.0f}});
    auto level = std::make_shared<Level>();
    level->file = "levels/bench.json";
    level->waves.push_back(wave);
    auto levels = std::make_shared<LevelManagerConfig>();
    levels->levels.push_back(level);
    FieldScenarioSetup setup;
    setup.field = BenchField();
    setup.levels = levels;
    return setup;
}

std::unique_ptr<FieldScenario> RunningField(int humans) {
    auto s = std::make_unique<FieldScenario>(BenchSetup(humans));
    s->StartRun();
    s->Frames(30);  // paths found, the crowd up to speed
    return s;
}

void BM_WaveFrame(benchmark::State& state) {
    const int humans = static_cast<int>(state.range(0));
    engine::LogCapture quiet;
    auto field = RunningField(humans);
    int rebuilds = 0;
    double cpu = 0.0;  // [s] of the timed frames
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        field->Frames(1);
        cpu += ProcessCpuSeconds() - before;
        if (field->Level().HumanCount() < humans) {
            state.PauseTiming();
            ++rebuilds;
            field.reset();
            field = RunningField(humans);
            state.ResumeTiming();
        }
    }
    state.counters["humans"] = humans;
    state.counters["rebuilds"] = rebuilds;
    // The frame's processor time per human [us]: flat from 200 to 800 if every part scales
    // linearly (processor time: a busy machine's waits are not the frame's).
    state.counters["cpu_us_per_human"] =
        cpu * 1e6 / static_cast<double>(state.iterations()) / humans;
}
BENCHMARK(BM_WaveFrame)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);

// A wave of N humans coming onto the field: the field and its navigation mesh built, the
// humans made and started and the run begun, the first frames played. Paid once per wave, in
// one go at a bonus level's start, so its cost per human should stay flat as the crowd grows.
void BM_WaveStart(benchmark::State& state) {
    const int humans = static_cast<int>(state.range(0));
    engine::LogCapture quiet;
    using Clock = std::chrono::steady_clock;
    double total = 0.0;  // [s]
    for (auto _ : state) {
        const auto start = Clock::now();
        auto field = std::make_unique<FieldScenario>(BenchSetup(humans));
        field->StartRun();
        field->Frames(2);
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(took);
        total += took;
        if (field->Level().HumanCount() != humans) {
            state.SkipWithError("the wave did not start whole");
            return;
        }
    }
    state.counters["us_per_human"] = total * 1e6 / static_cast<double>(state.iterations()) / humans;
}
BENCHMARK(BM_WaveStart)->Arg(200)->Arg(800)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
