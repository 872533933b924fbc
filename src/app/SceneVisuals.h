// What the game scene looks like until the game's own builders draw their objects: the camera
// and the light get their render components, the level's background picture shows, and the field
// gets its placeholder ground and borders.
#pragma once

#include "engine/core/Scene.h"

namespace pellimo::app {

struct AppOptions;

// The background shown until a level sets its own.
inline constexpr const char* kDefaultBackground = "backgrounds/meadow.png";

void DressGameScene(engine::Scene& scene, const AppOptions& options);

}  // namespace pellimo::app
