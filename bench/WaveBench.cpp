// One 1/60 s frame of a wave of N humans running to the exits: logic, physics, navigation,
// animation and particles, no drawing. The field (20 x 40, four exits at its far end, a target
// and a destroyer zone around it) is built by the same FieldScenario the tests use; the run has
// started and the crowd is warmed up. When the first human reaches an exit the field is built
// afresh outside the timing, so every timed frame has all N humans running.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "game/Level.h"
#include "humans/FieldScenario.h"

namespace {

using namespace pellimo;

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

FieldScenarioSetup BenchSetup(int humans) {
    auto wave = std::make_shared<WaveTemplate>();
    wave->file = "waves/bench.json";
    wave->successCount = 1;
    wave->borders = WaveBorders{{-10.0f, 0.0f}, {10.0f, 40.0f}};
    for (int i = 0; i < humans; ++i) {
        WaveHumanPlacement h;
        h.position = {-9.0f + 0.9f * static_cast<float>(i % 20), 0.0f, 1.0f + 0.9f * static_cast<float>(i / 20)};
        h.isGold = i % 10 == 0;
        wave->humans.push_back(h);
    }
    for (float x : {-7.5f, -2.5f, 2.5f, 7.5f}) wave->exits.push_back({{x, 0.0f, 39.0f}});
    wave->targets.push_back({{9.8f, 0.0f, 0.2f}});  // in a corner, clear of the crowd
    wave->destroyerZones.push_back({{0.0f, 2.0f, 20.0f}, {24.0f, 8.0f, 44.0f}});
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
    for (auto _ : state) {
        field->Frames(1);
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
}
BENCHMARK(BM_WaveFrame)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
