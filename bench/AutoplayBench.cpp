// BM_Autoplay: the bot playing levels 1 to 3 through their screens (start, level complete with its
// claim, gifts, the fade), headless and without drawing, as `--autoplay --levels 3` runs them.
// Counters: frames_per_second and x_realtime (game seconds per wall second) of the whole run,
// bot_us_per_frame the bot's own looking and deciding; x_realtime_cpu the game seconds per second
// of processor time (a busy machine stretches wall time, not this).
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/CommandLine.h"
#include "app/HeadlessLoop.h"

namespace {

void BM_Autoplay(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("pellimo-bench-autoplay-" + std::to_string(::getpid()));
    const auto parsed = pellimo::app::ParseCommandLine({"--headless", "--no-loading-screen", "--autoplay", "--levels", "3",
                                                        "--now", "1800000000", "--content-dir",
                                                        PELLIMO_SOURCE_DIR "/content"});
    if (!parsed.ok()) {
        state.SkipWithError(parsed.error.c_str());
        return;
    }
    double frames = 0, wall = 0, bot = 0, cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        pellimo::app::AppOptions options = parsed.options;
        options.dataDir = data.string();
        state.ResumeTiming();
        pellimo::app::RunSummary summary;
        const std::clock_t cpuStart = std::clock();
        const int code = pellimo::app::RunHeadless(options, &summary);
        cpu += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        if (code != 0) {
            state.SkipWithError("the bot did not leave three levels");
            break;
        }
        frames += summary.framesRun;
        wall += summary.wallSeconds;
        bot += summary.botSeconds;
    }
    std::filesystem::remove_all(data);
    if (wall <= 0.0 || frames <= 0.0) return;
    state.counters["frames_per_second"] = frames / wall;
    state.counters["x_realtime"] = frames * pellimo::app::kHeadlessFrameTime / wall;
    state.counters["bot_us_per_frame"] = bot / frames * 1e6;
    // The same on processor time: what the run costs one core, whatever else the machine runs.
    if (cpu > 0.0)
        state.counters["x_realtime_cpu"] = frames * pellimo::app::kHeadlessFrameTime / cpu;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Autoplay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
