// Putting an edited wave into play: the levels that play a wave file get the edited wave in its
// place, so the next time the wave is built (a replay, a jump, the level played again) it is the
// edited one. The content on disk is not touched.
#pragma once

#include <memory>

#include "game/LevelManagerConfig.h"
#include "game/WaveTemplate.h"

namespace pellimo::editor {

// Replaces every wave of `config`'s levels (the authored list and the replay order) whose file
// is `wave->file` with `wave`; returns how many level entries changed.
int InstallWave(LevelManagerConfig& config, const std::shared_ptr<const WaveTemplate>& wave);

}  // namespace pellimo::editor
