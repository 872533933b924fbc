// The game's window and its OpenGL 3.3 core context, through SDL2: a real window on a display, or
// an invisible one on SDL's offscreen video driver (no X server needed) for headless screenshots,
// tests and benchmarks. The same renderer draws into either.
//
// The game's screen is a viewport of fixed aspect inside the window: the aspect of the size the
// window opened with, held between 9:21 and 3:4 (the phone shapes the camera set-ups are made
// for), so the camera placed at start keeps the whole field in view. When the window is resized
// or goes fullscreen the viewport is the largest rectangle of that aspect that fits, centred,
// with black bars (letterbox or pillarbox) on the rest. Pointer positions are given to the game
// in that viewport's pixels (origin top-left); a press outside it is ignored.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

class Input;
class DevOverlay;

struct WindowOptions {
    int width = 540;   // pixels, 64..16384
    int height = 960;
    std::string title = "Pellimo";
    bool offscreen = false;  // SDL's offscreen driver: invisible, no display needed
    bool vsync = true;
};

// What the window's own keys and the OS asked for while pumping events.
struct WindowEvents {
    bool quit = false;
    bool toggleOverlay = false;     // F1
    bool toggleFullscreen = false;  // F11
    bool screenshot = false;        // F12
    bool redraw = false;            // exposed or resized: draw again even when not advancing
};

class Window {
public:
    // Null with `error` set when it cannot open: for a real window, no display (an X11 or Wayland
    // server) is found; for offscreen, no OpenGL 3.3 context.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every waiting OS event: pointer and key events go to `input` (when given) in game
    // screen pixels, the overlay (when given and shown) sees them first and may keep the mouse.
    WindowEvents PumpEvents(Input* input, DevOverlay* overlay);
    // Sleeps until an event arrives or `timeoutMs` passes (used while the game is not advancing).
    void WaitForEvent(int timeoutMs);

    bool HasFocus() const { return focused_; }
    void ToggleFullscreen();
    bool VsyncEnabled() const { return vsyncEnabled_; }
    const std::string& VideoDriver() const { return driver_; }

    int DrawableWidth() const;
    int DrawableHeight() const;
    float GameAspect() const { return aspect_; }
    // The game's screen inside the drawable area (framebuffer pixels, origin bottom-left).
    Viewport GameViewport() const;
    void Swap();

    // For the developer overlay's backends.
    void* NativeWindow() const { return window_; }
    void* GlContext() const { return context_; }

private:
    Window() = default;
    void HandleWindowEvent(const void* event, WindowEvents& out);

    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool focused_ = true;
    bool vsyncEnabled_ = false;
    float aspect_ = 0.5625f;
    std::string driver_;
};

// The aspect a window of this size gives the game's screen: width / height, held in [9/21, 3/4].
float GameAspectFor(int width, int height);

}  // namespace engine
