// The offscreen OpenGL window the render benchmarks draw into (SDL's offscreen driver: no display
// needed), without vsync; a benchmark that cannot have one is skipped with the reason.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/Window.h"

namespace bench {

inline std::unique_ptr<engine::Window> OpenOffscreenWindow(benchmark::State& state) {
    std::string error;
    engine::WindowOptions options;
    options.offscreen = true;
    options.vsync = false;
    auto window = engine::Window::Open(options, error);
    if (!window) state.SkipWithError(error.c_str());
    return window;
}

}  // namespace bench
