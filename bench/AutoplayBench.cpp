// BM_Autoplay: the bot playing every authored level, 1 to the last of the level list, through their
// screens (start, level complete with its claim, gifts, the fade), headless and without drawing,
// as `--autoplay --levels N` runs them. With PELLIMO_BENCH_SMOKE set (the CI's run of every
// benchmark) it plays levels 1 to 3 once.
// Counters: frames_per_second and x_realtime (game seconds per wall second) of the whole run,
// bot_us_per_frame the bot's own looking and deciding; x_realtime_cpu the game seconds per second
// of processor time (a busy machine stretches wall time, not this); x_realtime_slowest_level the
// x_realtime of the slowest level and slowest_level its number (a level's span: from the previous
// level's fade to its own, its screens included; summed over the iterations); levels the count.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/CommandLine.h"
#include "app/HeadlessLoop.h"
#include "app/PlayLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace {

// The authored levels: the shipped level list's length (0 when it cannot be read).
int AuthoredLevels() {
    std::ifstream in(PELLIMO_SOURCE_DIR "/content/LevelManagerConfig.json");
    const nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
    if (config.is_discarded() || !config.contains("levels") || !config["levels"].is_array()) return 0;
    return static_cast<int>(config["levels"].size());
}

// Wall time and frames of each level's span, marked when the bot's record gains a level.
struct LevelSpans {
    std::vector<double> seconds;
    std::vector<int64_t> frames;
};

class LevelClock : public engine::Component {
  public:
    explicit LevelClock(LevelSpans* spans) : spans_(spans) {}
    void Update() override {
        const auto now = std::chrono::steady_clock::now();
        if (frames_ == 0) mark_ = now;
        ++frames_;
        if (!log_) log_ = engine::Runtime::Current().FindObjectOfType<pellimo::app::PlayLog>();
        if (!log_) return;
        const size_t left = log_->LevelsLeft().size();
        if (left <= counted_) return;
        counted_ = left;
        const size_t i = left - 1;
        if (spans_->seconds.size() <= i) {
            spans_->seconds.resize(i + 1, 0.0);
            spans_->frames.resize(i + 1, 0);
        }
        spans_->seconds[i] += std::chrono::duration<double>(now - mark_).count();
        spans_->frames[i] += frames_ - markFrame_;
        mark_ = now;
        markFrame_ = frames_;
    }

  private:
    LevelSpans* spans_;
    engine::Ref<pellimo::app::PlayLog> log_;
    size_t counted_ = 0;
    int64_t frames_ = 0, markFrame_ = 0;
    std::chrono::steady_clock::time_point mark_;
};

void BM_Autoplay(benchmark::State& state) {
    const bool smoke = std::getenv("PELLIMO_BENCH_SMOKE") != nullptr;
    const int levels = smoke ? 3 : AuthoredLevels();
    if (levels <= 0) {
        state.SkipWithError("cannot read the level list of " PELLIMO_SOURCE_DIR "/content");
        return;
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("pellimo-bench-autoplay-" + std::to_string(::getpid()));
    const auto parsed = pellimo::app::ParseCommandLine(
        {"--headless", "--no-loading-screen", "--autoplay", "--levels", std::to_string(levels), "--now",
         "1800000000", "--frames", std::to_string(levels * 36000), "--content-dir", PELLIMO_SOURCE_DIR "/content"});
    if (!parsed.ok()) {
        state.SkipWithError(parsed.error.c_str());
        return;
    }
    double frames = 0, wall = 0, bot = 0, cpu = 0;
    LevelSpans spans;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        pellimo::app::AppOptions options = parsed.options;
        options.dataDir = data.string();
        state.ResumeTiming();
        pellimo::app::RunSummary summary;
        const std::clock_t cpuStart = std::clock();
        const int code = pellimo::app::RunHeadless(options, &summary, [&spans](engine::Scene& scene) {
            scene.CreateGameObject("LevelClock").AddComponent<LevelClock>(&spans);
        });
        cpu += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        if (code != 0 || !summary.levels || static_cast<int>(summary.levels->size()) != levels) {
            state.SkipWithError(("the bot did not leave " + std::to_string(levels) + " levels: " + summary.stopped).c_str());
            break;
        }
        frames += summary.framesRun;
        wall += summary.wallSeconds;
        bot += summary.botSeconds;
    }
    std::filesystem::remove_all(data);
    if (wall <= 0.0 || frames <= 0.0) return;
    const double dt = pellimo::app::kHeadlessFrameTime;
    state.counters["frames_per_second"] = frames / wall;
    state.counters["x_realtime"] = frames * dt / wall;
    state.counters["bot_us_per_frame"] = bot / frames * 1e6;
    // The same on processor time: what the run costs one core, whatever else the machine runs.
    if (cpu > 0.0) state.counters["x_realtime_cpu"] = frames * dt / cpu;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["levels"] = levels;
    double slowest = 0.0;
    int slowestLevel = 0;
    for (size_t i = 0; i < spans.seconds.size(); ++i) {
        if (spans.seconds[i] <= 0.0) continue;
        const double x = static_cast<double>(spans.frames[i]) * dt / spans.seconds[i];
        if (slowestLevel == 0 || x < slowest) {
            slowest = x;
            slowestLevel = static_cast<int>(i) + 1;
        }
    }
    if (slowestLevel == 0) {
        state.SkipWithError("no level's span was timed");
        return;
    }
    state.counters["x_realtime_slowest_level"] = slowest;
    state.counters["slowest_level"] = slowestLevel;
}
BENCHMARK(BM_Autoplay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
