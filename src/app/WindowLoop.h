// The window frame loop: real time from the wall clock, the mouse as one finger, F1 overlay,
// F11 fullscreen, F12 screenshot; the game stops advancing while the window has lost focus.
#pragma once

#include "app/CommandLine.h"
#include "engine/render/Window.h"

namespace pellimo::app {

// Plays the game scene in `window` until it is closed; returns the exit code (1 if an error was
// logged).
int RunWindow(const AppOptions& options, engine::Window& window);

}  // namespace pellimo::app
