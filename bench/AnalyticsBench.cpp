// One analytics event through the manager and all three back-ends, each writing its line to its
// file in a data folder (event log, progression, editor): the cost a wave's start pays. Target:
// under 20 µs per event.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <memory>

#include "engine/sdk/EventLogService.h"
#include "engine/sdk/ProgressionService.h"
#include "services/AnalyticsManager.h"
#include "services/EditorAnalytics.h"
#include "services/EventLogAnalytics.h"
#include "services/ProgressionAnalytics.h"
#include "storage/PlayerProgressRepository.h"

namespace {

void BM_AnalyticsEvent(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellimo-bench-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    {
        pellimo::PlayerProgressRepository repo(folder / "saves");
        engine::sdk::EventLogService eventLog(folder);
        engine::sdk::ProgressionService progression(folder);
        eventLog.SetUserId("0d7c4a55-1111-4222-8333-944445555666");
        auto editor = std::make_shared<pellimo::EditorAnalytics>(&repo, folder);
        pellimo::AnalyticsManager manager(
            &repo, {std::make_shared<pellimo::EventLogAnalytics>(&repo, eventLog, [] { return int64_t{1800000000}; }),
                    std::make_shared<pellimo::ProgressionAnalytics>(progression), editor});
        int32_t wave = 0;
        for (auto _ : state) {
            manager.LogWaveSpawned(++wave % 7 + 1, pellimo::HumanSkin::NINJA, pellimo::LadleSkin::COW,
                                   pellimo::LadleShape::HORNS, 12, 41);
        }
    }
    // What reached the files: lines of the three services, counted back from the disk.
    size_t lines = 0;
    for (const char* name : {"event_log.jsonl", "progression.jsonl", "editor.jsonl"}) {
        std::ifstream in(folder / "analytics" / name, std::ios::binary);
        lines += static_cast<size_t>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
    }
    state.counters["lines_per_event"] =
        benchmark::Counter(static_cast<double>(lines) / static_cast<double>(state.iterations()));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_AnalyticsEvent);

}  // namespace
