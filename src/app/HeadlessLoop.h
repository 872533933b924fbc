// The headless frame loop: fixed 1/60 s frames, the seeded random source, a JSON report.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"

#include "app/CommandLine.h"
#include "app/LoadingScene.h"
#include "app/PlayLog.h"
#include "humans/HumanCensus.h"

namespace pellimo::app {

// The ladle at the end of a run.
struct LadleSummary {
    float position[3] = {0, 0, 0};  // the bowl's centre, world units
    float rotation[3] = {0, 0, 0};  // Euler angles, degrees in [0, 360)
    bool crashed = false;
    int humansInHolder = 0;
};

// The level complete or level failed state the level controller requested last, which waits on
// its result screen instead of being performed.
struct PendingResultSummary {
    std::string screen;                // "LevelComplete" or "LevelFailed"
    std::optional<int32_t> levelIndex;  // the level it leads to (level complete)
    std::optional<int32_t> waveIndex;
};

struct CosmeticSummary {
    std::string kind;    // "humanSkin", "ladleSkin", "ladleShape"
    std::string stored;  // the member name saved as last used
    std::string loaded;  // the member name the asset manager loaded ("" before any load)
};

struct RunSummary {
    int framesRun = 0;
    size_t objectsAlive = 0;
    uint64_t stateHash = 0;
    int errors = 0;
    int warnings = 0;
    // Where play stands at the end (none when the scene has no level controller).
    std::optional<int32_t> level;       // the number shown to the player (index + 1)
    std::optional<int32_t> levelIndex;  // the stored level index
    std::optional<int32_t> waveIndex;   // from 0
    std::optional<int32_t> levelId;     // the level's designer id
    std::optional<HumanCensus> humans;  // the current wave's humans
    std::optional<LadleSummary> ladle;  // none when the scene has no ladle
    std::optional<PendingResultSummary> pendingResult;  // none while play goes on
    // Each cosmetic kind's stored item and the one loaded ("humanSkin": {"stored", "loaded"}).
    std::vector<CosmeticSummary> cosmetics;
    std::optional<nlohmann::ordered_json> ui;  // the interface (UiReport.h); none without one
    std::optional<std::string> gameState;  // the game controller's "PLAY" or "PAUSE"
    std::vector<std::string> errorLines;   // every error logged during the run, in order
    // A bot run of --levels N: the levels it left, the run's totals, and why it stopped early.
    std::optional<std::vector<LevelRecord>> levels;
    std::optional<LevelRecord> levelInPlay;  // a stopped run's level not left, as far as it went
    struct Totals {
        int interstitialsShown = 0, rewardedCompleted = 0;
        int32_t storedCoins = 0, level = 0, giftsOpened = 0;
        int64_t hourlyTime = 0;
    };
    std::optional<Totals> totals;
    std::string stopped;          // "" (all levels left), or what stopped the run (cap, stuck)
    double wallSeconds = 0.0;     // the run's wall time, for timing only
    double botSeconds = 0.0;      // of which the bot's looking and deciding
    // Behind the loading screen: the frames the game scene started in and the fade-out ended in.
    std::optional<LaunchRecord> launch;
    // The shop as the player would see it: {"open", "page", "cullingMask": "all" | "UI"}.
    std::optional<nlohmann::ordered_json> shop;
};

constexpr double kHeadlessFrameTime = 1.0 / 60.0;

// Plays options.frames frames of the game scene, replaying --input-script when given; returns the
// exit code (1 if an error was logged during the run, 2 for an input script with a bad line). A
// bot run of --levels N stops once N levels were left (0), or exits 3 when --frames ran out first
// or a screen offered nothing for 60 s (the line names it). Content with faults is refused before anything else: each fault is printed as
// one line, as --check-content prints it, and the exit code is 1. `afterBuild`, when given, runs on the built scene before the first frame
// (tests add probes or faults there).
int RunHeadless(const AppOptions& options, RunSummary* summary = nullptr,
                const std::function<void(engine::Scene&)>& afterBuild = nullptr);

std::string ReportJson(const AppOptions& options, const RunSummary& summary);

// Where the report holds a number that is not finite, or a null ("humans.each[2].position[0]"),
// in document order. The report writes no null of its own, and the JSON writer turns NaN and
// infinities into null, so in a parsed report each null is such a number.
std::vector<std::string> NullsInReport(const nlohmann::ordered_json& report);

}  // namespace pellimo::app
