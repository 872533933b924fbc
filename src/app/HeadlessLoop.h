// The headless frame loop: fixed 1/60 s frames, the seeded random source, a JSON report.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Scene.h"

#include "app/CommandLine.h"

namespace pellimo::app {

struct RunSummary {
    int framesRun = 0;
    size_t objectsAlive = 0;
    uint64_t stateHash = 0;
    int errors = 0;
    int warnings = 0;
};

constexpr double kHeadlessFrameTime = 1.0 / 60.0;

// Plays options.frames frames of the game scene; returns the exit code (1 if an error was logged
// during the run). `afterBuild`, when given, runs on the built scene before the first frame
// (tests add probes or faults there).
int RunHeadless(const AppOptions& options, RunSummary* summary = nullptr,
                const std::function<void(engine::Scene&)>& afterBuild = nullptr);

std::string ReportJson(const AppOptions& options, const RunSummary& summary);

}  // namespace pellimo::app
