// Assembly of the game scene from content: the composition root's "editor" wiring.
#pragma once

#include "engine/core/Scene.h"

namespace pellimo::app {

struct AppOptions;

void BuildGameScene(engine::Scene& scene, const AppOptions& options);

}  // namespace pellimo::app
