// The launch: the loading scene (the background, the logo, the bar) whose controller loads the
// icons and the cosmetic items in use, then the game scene in steps in the background, and fades
// out over the started game. `--no-loading-screen` builds the game scene at once instead (runs
// that count frames from the game's start).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace pellimo {
class LoadingScreenController;
}

namespace pellimo::app {

struct AppOptions;
struct GameSession;
class AppServices;

// The frames of the launch, for the run's report (0: not yet).
struct LaunchRecord {
    int64_t gameSceneStarted = 0;  // the frame the game scene's objects started in
    int64_t fadeOutEnded = 0;      // the frame the loading screen finished hiding
    bool loadingScreen = false;    // the run started behind the loading screen
};

// The loading scene in `scene`: its canvas over everything, the persistent cosmetics it loads
// through, and the controller whose load builds the game scene with `gameSteps`.
LoadingScreenController& BuildLoadingScene(engine::Scene& scene, const AppOptions& options,
                                           std::function<std::vector<engine::Runtime::SceneStep>()> gameSteps,
                                           std::shared_ptr<LaunchRecord> record);

// Starts the run's first scene on `runtime`: the loading scene, or with --no-loading-screen the
// game scene at once. `afterBuild` runs on the game scene once it is built (at the end of the
// load's last step behind the loading screen).
std::shared_ptr<LaunchRecord> StartFirstScene(engine::Runtime& runtime, const AppOptions& options,
                                              GameSession& session, AppServices& services,
                                              const std::function<void(engine::Scene&)>& afterBuild = nullptr);

}  // namespace pellimo::app
