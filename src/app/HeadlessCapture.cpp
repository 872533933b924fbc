// HeadlessCapture: the offscreen window and the one drawn frame.
#include "app/HeadlessCapture.h"

#include <algorithm>

#include "app/CommandLine.h"
#include "engine/core/Errors.h"
#include "engine/input/Screen.h"

namespace pellimo::app {

std::unique_ptr<HeadlessCapture> HeadlessCapture::Open(const AppOptions& options, std::string& error) {
    std::unique_ptr<HeadlessCapture> c(new HeadlessCapture());
    engine::WindowOptions w;
    w.width = options.windowWidth;
    w.height = options.windowHeight;
    w.offscreen = true;
    w.vsync = false;
    c->window_ = engine::Window::Open(w, error);
    if (!c->window_) return nullptr;
    try {
        c->renderer_ = std::make_unique<engine::Renderer>();
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    c->options_ = &options;
    if (options.screenshotPath)
        c->targetFrames_ = options.screenshotAt.empty() ? std::vector<int>{options.frames} : options.screenshotAt;
    c->everyFrame_ = options.drawEveryFrame;
    return c;
}

bool HeadlessCapture::AfterFrame(int frame, std::string& error, std::string* written, bool* drawn) {
    const bool screenshot = std::find(targetFrames_.begin(), targetFrames_.end(), frame) != targetFrames_.end();
    if (drawn) *drawn = screenshot || everyFrame_;
    if (!screenshot && !everyFrame_) return true;
    // The offscreen window is drawn as the window draws: the game's screen inside it, and the
    // screenshot is of that screen.
    const engine::Viewport vp = window_->GameViewport();
    renderer_->Render(window_->DrawableWidth(), window_->DrawableHeight(), vp);
    if (!screenshot) {
        renderer_->Finish();  // drawn as far as a window's would be before its swap
        return true;
    }
    const engine::Image shot = renderer_->ReadPixels(vp);
    const std::string path = ScreenshotPathFor(*options_, frame);
    try {
        engine::WritePng(path, shot, 1);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    if (written) *written = path;
    return true;
}

}  // namespace pellimo::app
