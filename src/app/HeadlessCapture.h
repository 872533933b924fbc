// Screenshots of a headless run: an invisible window on SDL's offscreen video driver, the same
// renderer as the window, the PNG written when the chosen frame has run. With --draw-every-frame
// every frame is drawn there (and finished), as the window draws it, screenshot or not.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace pellimo::app {

struct AppOptions;

class HeadlessCapture {
public:
    // Null with `error` set when no offscreen GL context can be made.
    static std::unique_ptr<HeadlessCapture> Open(const AppOptions& options, std::string& error);

    // After frame `frame` (from 1) has run: draws and writes the screenshot if it is one of the
    // chosen frames, and says where in `written`; with --draw-every-frame draws it anyway. `drawn`
    // says whether the frame was drawn. Returns false with `error` set when the PNG cannot be
    // written.
    bool AfterFrame(int frame, std::string& error, std::string* written = nullptr, bool* drawn = nullptr);

private:
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::Renderer> renderer_;
    const AppOptions* options_ = nullptr;
    std::vector<int> targetFrames_;
    bool everyFrame_ = false;
};

}  // namespace pellimo::app
