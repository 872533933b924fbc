// Assembly of the game scene from content: the composition root's "editor" wiring.
#pragma once

#include "engine/core/Scene.h"
#include "game/content/GameContent.h"

namespace pellimo::app {

struct AppOptions;

// Builds the scene from `content` (already read and checked).
void BuildGameScene(engine::Scene& scene, const AppOptions& options, const GameContent& content);
// Reads the run's content first; throws ContentLoadError when it has faults.
void BuildGameScene(engine::Scene& scene, const AppOptions& options);

}  // namespace pellimo::app
