// The interface's pictures and fonts read ahead of its build, a few per step of a load in the
// background: decoding them is most of the interface's first build, and a step holds a frame of
// the loading screen. They land in the process-wide caches the build reads, so what is built is
// the same with or without these steps.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Runtime.h"

namespace pellimo::app {

// Every picture under <contentDir>/ui/art, in name order, in `pictureSteps` steps of about equal
// count, then a step for each font under <contentDir>/ui/fonts and one for the default face. A file
// that cannot be read is left to the build, which names it.
std::vector<engine::Runtime::SceneStep> UiWarmUpSteps(const std::filesystem::path& contentDir, int pictureSteps);

}  // namespace pellimo::app
