// Whole runs of the program, each a fresh pellimo process on SDL's offscreen video driver:
//
// BM_ColdStart: from before fork to the first drawn frame (the child reports its CLOCK_MONOTONIC
// moments with --report-first-frame; manual time), after one untimed launch that makes the saves
// and warms the file cache. Counters first_frame_ms (target < 300) and game_ready_ms. The window
// path takes the offscreen driver for "no display" and falls back to headless, so the child runs
// headless with --draw-every-frame: the same renderer, the same first frame.
//
// BM_RunRss: one run of the bot through levels 1 to 10 (`--autoplay --levels 10`) drawing every
// frame offscreen, and another drawing nothing; the peak resident size by wait4. Counters peak_rss_mb (target < 150) and
// peak_rss_mb_nodraw.
//
// PELLIMO_BENCH_SMOKE set (the CI's run of every benchmark): BM_RunRss's bot plays one level, so
// that the run checks it still works without taking minutes.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/platform/TempFolder.h"
#include "app/FirstFrameReport.h"

extern char** environ;

namespace {

bool SmokeRun() { return std::getenv("PELLIMO_BENCH_SMOKE") != nullptr; }

struct Exit {
    int status = -1;     // the wait status
    long peakRssKb = 0;  // ru_maxrss
    bool ok() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// Runs the program with `args` on the offscreen driver, its output dropped, and waits for it.
Exit RunPellimo(const std::vector<std::string>& args) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::string(*e).rfind("SDL_VIDEODRIVER=", 0) != 0) env.emplace_back(*e);
    }
    env.emplace_back("SDL_VIDEODRIVER=offscreen");
    std::vector<char*> argv{const_cast<char*>(PELLIMO_BINARY)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    Exit exit;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execve(PELLIMO_BINARY, argv.data(), envp.data());
        ::_exit(127);
    }
    if (pid < 0) return exit;
    rusage usage{};
    if (::wait4(pid, &exit.status, 0, &usage) == pid) exit.peakRssKb = usage.ru_maxrss;
    return exit;
}

std::string Describe(const Exit& e) {
    return WIFEXITED(e.status) ? "exit " + std::to_string(WEXITSTATUS(e.status))
                               : "status " + std::to_string(e.status);
}

void BM_ColdStart(benchmark::State& state) {
    testing_support::TempFolder data;
    const std::string report = (data / "first-frame.txt").string();
    // The game scene starts some 50 frames in, behind the loading screen (whose first frame is the
    // first one drawn).
    const std::vector<std::string> args = {"--headless", "--draw-every-frame", "--frames", "60", "--data-dir",
                                           data.Path().string(), "--report-first-frame", report};
    if (const Exit warm = RunPellimo(args); !warm.ok()) {
        state.SkipWithError(("the warm-up launch failed: " + Describe(warm)).c_str());
        return;
    }
    double firstFrameMs = 0.0, gameReadyMs = 0.0;
    for (auto _ : state) {
        std::remove(report.c_str());
        const uint64_t start = pellimo::app::MonotonicNanoseconds();
        const Exit exit = RunPellimo(args);
        std::ifstream in(report);
        std::string readyKey, firstKey;
        uint64_t ready = 0, first = 0;
        in >> readyKey >> ready >> firstKey >> first;
        if (!exit.ok() || readyKey != "game_ready_ns" || firstKey != "first_frame_ns" || first < start) {
            state.SkipWithError(("no first frame reported (" + Describe(exit) + ")").c_str());
            break;
        }
        state.SetIterationTime(static_cast<double>(first - start) / 1e9);
        firstFrameMs += static_cast<double>(first - start) / 1e6;
        gameReadyMs += static_cast<double>(ready - start) / 1e6;
    }
    state.counters["first_frame_ms"] = benchmark::Counter(firstFrameMs, benchmark::Counter::kAvgIterations);
    state.counters["game_ready_ms"] = benchmark::Counter(gameReadyMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RunRss(benchmark::State& state) {
    // One process: the bot through levels 1 to 10 and every screen between them (the loading
    // screen in front), once drawing every frame and once drawing nothing.
    const int levels = SmokeRun() ? 1 : 10;
    double peakDraw = 0.0, peakNoDraw = 0.0;
    for (auto _ : state) {
        for (const bool draw : {true, false}) {
            testing_support::TempFolder data;
            std::vector<std::string> args = {"--headless", "--autoplay", "--levels", std::to_string(levels),
                                             "--data-dir", data.Path().string()};
            if (draw) args.emplace_back("--draw-every-frame");
            const Exit exit = RunPellimo(args);
            if (!exit.ok()) {
                state.SkipWithError(("the run of " + std::to_string(levels) + " levels ended with " + Describe(exit))
                                        .c_str());
                break;
            }
            (draw ? peakDraw : peakNoDraw) = static_cast<double>(exit.peakRssKb) / 1024.0;
        }
    }
    state.counters["peak_rss_mb"] = peakDraw;
    state.counters["peak_rss_mb_nodraw"] = peakNoDraw;
    state.counters["levels"] = levels;
}
BENCHMARK(BM_RunRss)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
