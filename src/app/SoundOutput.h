// Where a run's sound and vibration go: the window's sound device (or SDL's dummy driver, or
// none), the --audio-out recording, the haptics record in the data folder and, in a window, the
// game controllers that rumble.
#pragma once

#include "engine/audio/AudioSystem.h"

namespace pellimo::app {

struct AppOptions;

// A recording that cannot be started is an error of the run (it plays on). A window replaying a
// script (`frameByFrame`) has the frame loop mix each frame and feed the device.
void StartSoundOutput(const AppOptions& options, engine::AudioSystem& audio, bool window, bool frameByFrame = false);
// Closes the recording (an error when it could not be written whole) and the haptics.
void FinishSoundOutput(engine::AudioSystem& audio);

}  // namespace pellimo::app
