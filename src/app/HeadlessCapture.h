// Screenshots of a headless run: an invisible window on SDL's offscreen video driver, the same
// renderer as the window, the PNG written when the chosen frame has run.
#pragma once

#include <memory>
#include <string>

#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace pellimo::app {

struct AppOptions;

class HeadlessCapture {
public:
    // Null with `error` set when no offscreen GL context can be made.
    static std::unique_ptr<HeadlessCapture> Open(const AppOptions& options, std::string& error);

    // After frame `frame` (from 1) has run: draws and writes the screenshot if it is the one.
    // Returns false with `error` set when the PNG cannot be written.
    bool AfterFrame(int frame, std::string& error);
    bool Taken() const { return taken_; }
    int TargetFrame() const { return targetFrame_; }
    const std::string& Path() const { return path_; }

private:
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::string path_;
    int targetFrame_ = 0;
    bool taken_ = false;
};

}  // namespace pellimo::app
