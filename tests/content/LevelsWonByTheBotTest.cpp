// The bot plays every shipped level without advertisements over three seeds and must win each:
// level complete (the end screen for a bonus level), no error logged, at most three attempts,
// the first five levels at the first, and no level's median over two minutes of game time. One
// line per run, as `level 12 seed 2: complete attempts=1 ratio=0.71 needed=0.50 seconds=41`.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the program once for each pair of level and seed, several at a time, and judges the results
// against the level files. Play starts one run and boils its JSON report down to a Played;
// LevelFacts reads from the content what that level demands. The test waits for all runs, then
// prints and checks them in order on its own thread. The times gathered per level are judged last,
// as a median needs all three seeds.
const fs::path kContent = fs::path(PELLIMO_SOURCE_DIR) / "content";

// The path is relative to the content folder. A missing or malformed file makes parse throw, which
// fails the test instead of yielding an empty level.
json Load(const std::string& rel) {
    std::ifstream in(kContent / rel);
    return json::parse(in);
}

struct Facts {
    bool bonus = false;
    int humans = 0;
    int success = 0;
};

// Adds up the people and the required catches over all waves. An optimised wave lists its people
// as positions under each parent, so parents with 4 and 6 positions count as 10; other waves list
// them one by one. A wave without successCount adds 1 to the requirement.
Facts LevelFacts(const std::string& rel) {
    const json level = Load(rel);
    Facts f;
    f.bonus = level.value("isBonus", false);
    for (const auto& waveFile : level.at("waves")) {
        const json wave = Load(waveFile.get<std::string>());
        if (wave.value("isOptimised", false)) {
            for (const auto& parent : wave.at("humanParents")) f.humans += static_cast<int>(parent.at("positions").size());
        } else {
            f.humans += static_cast<int>(wave.at("humans").size());
        }
        f.success += wave.value("successCount", 1);
    }
    return f;
}

struct Played {
    int level = 0, seed = 0;
    int exitCode = -1;
    std::string outcome;
    int attempts = 0;  // 1 + the waves lost before the level was left
    int caught = 0, escaped = 0, errors = 0;
    double seconds = 0.0;
    std::string failure;  // why there is no record
};

// Runs on a worker thread and makes no gtest checks; whatever goes wrong is carried back in the
// result. Each run has its own data folder, so parallel runs share no saved state.
Played Play(int level, int seed) {
    Played r;
    r.level = level;
    r.seed = seed;
    const testing_support::TempFolder data;
    const pellimo::ProgramRun run = pellimo::PellimoOut(
        "--headless --autoplay --level " + std::to_string(level) + " --levels 1 --ads unavailable --seed " +
        std::to_string(seed) + " --frames 36000 --now 1800000000 --data-dir " + data.Path().string() + " --report -");
    r.exitCode = run.exitCode;
    // With exceptions turned off, unparsable output gives a discarded value. It is tested first
    // when choosing the failure text, because value() throws on anything but an object.
    const json report = json::parse(run.output, nullptr, false);
    if (report.is_discarded() || !report.contains("levels") || report["levels"].empty()) {
        r.failure = report.is_discarded() ? "no report" : report.value("stopped", std::string("no level left"));
        return r;
    }
    const json& played = report["levels"][0];
    r.outcome = played.value("outcome", "");
    r.attempts = 1;
    // Every entry other than next_wave adds one: three entries of which two are next_wave give 2
    // attempts.
    for (const auto& a : played.at("attempts")) r.attempts += a.at("result") != "next_wave" ? 1 : 0;
    r.caught = played.value("caught", 0);
    r.escaped = played.value("escaped", 0);
    r.errors = static_cast<int>(report.value("errorLines", json::array()).size());
    r.seconds = played.value("frames", 0) / 60.0;
    return r;
}

TEST(LevelsWonByTheBot, EveryShippedLevelOverThreeSeeds) {
    const json manager = Load("LevelManagerConfig.json");
    const std::vector<std::string> levels = manager.at("levels").get<std::vector<std::string>>();
    ASSERT_GE(levels.size(), 30u);
    const int seeds = 3;
    std::vector<std::pair<int, int>> plays;
    for (int level = 1; level <= static_cast<int>(levels.size()); ++level)
        for (int seed = 1; seed <= seeds; ++seed) plays.emplace_back(level, seed);
    // A few programs at a time: each is single-threaded.
    const size_t width = std::max(2u, std::thread::hardware_concurrency());
    std::vector<Played> runs;
    // The width is at least 2, even where hardware_concurrency returns 0, so the loop advances.
    // With 90 plays and a width of 8 there are eleven full batches and one of 2.
    for (size_t at = 0; at < plays.size(); at += width) {
        std::vector<std::future<Played>> batch;
        for (size_t i = at; i < std::min(plays.size(), at + width); ++i)
            batch.push_back(std::async(std::launch::async, Play, plays[i].first, plays[i].second));
        // Futures are read in the order they were started, so runs keeps the order of plays, and a
        // whole batch ends before the next begins. An exception thrown in Play surfaces here.
        for (auto& f : batch) runs.push_back(f.get());
    }
    std::map<int, std::vector<double>> secondsOf;
    for (const Played& r : runs) {
        // Level numbers start at 1, the list at 0.
        const Facts f = LevelFacts(levels[r.level - 1]);
        const int spawned = r.caught + r.escaped;
        char needed[16] = "bonus";
        if (!f.bonus) std::snprintf(needed, sizeof needed, "%.2f", static_cast<double>(f.success) / f.humans);
        char line[200];
        std::snprintf(line, sizeof line, "level %d seed %d: %s attempts=%d ratio=%.2f needed=%s seconds=%.0f", r.level,
                      r.seed, r.outcome.empty() ? r.failure.c_str() : r.outcome.c_str(), r.attempts,
                      spawned ? static_cast<double>(r.caught) / spawned : 0.0, needed, r.seconds);
        std::printf("%s\n", line);
        SCOPED_TRACE(line);
        EXPECT_EQ(r.exitCode, 0);
        // A run without a record has an empty outcome, so it fails here, while its printed line
        // shows the failure text instead.
        EXPECT_EQ(r.outcome, f.bonus ? "bonus_end" : "complete");
        EXPECT_EQ(r.errors, 0);
        EXPECT_LE(r.attempts, r.level <= 5 ? 1 : 3);
        secondsOf[r.level].push_back(r.seconds);
    }
    for (auto& [level, seconds] : secondsOf) {
        std::sort(seconds.begin(), seconds.end());
        // With three sorted times the index is 1: 41, 90 and 130 seconds pass with 90, although
        // one run took longer than 120.
        EXPECT_LE(seconds[seconds.size() / 2], 120.0) << "level " << level << ": median game seconds";
    }
}

}  // namespace
