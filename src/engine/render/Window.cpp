// Window: SDL video start-up (display detection, the offscreen driver), the GL context, event
// translation.
#include "engine/render/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/DevOverlay.h"

namespace engine {
namespace {

// Opens an SDL window with an OpenGL 3.3 core context and turns SDL's events into game input and
// window requests. Open has StartVideo choose and start a video driver, then sets the GL
// attributes, makes the window and makes its context current; a step that fails fills `error` and
// returns null. PumpEvents is then called to drain the queue: it offers events to the overlay
// first, maps pointer positions from window points to pixels of the game's viewport, and returns
// what the caller must act on. The viewport follows the current drawable size and the aspect set
// in Open.
SDL_Window* Sdl(void* w) { return static_cast<SDL_Window*>(w); }

// Picks the video driver before SDL starts. Without a display SDL quietly falls back to invisible
// windows; asking for the display drivers alone makes it fail instead, which is how "no display"
// is told apart.
bool StartVideo(bool offscreen, std::string& error) {
    // A value of "offscreen" or "dummy" is passed over when a visible window is wanted, and the
    // choice falls to the display variables below.
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (offscreen) {
        // The override priority is needed for the hint to win over an SDL_VIDEODRIVER environment
        // variable.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else if (forced && *forced && std::strcmp(forced, "offscreen") != 0 && std::strcmp(forced, "dummy") != 0) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, forced, SDL_HINT_OVERRIDE);
    } else {
        // Only the display servers the environment names: probing Wayland without one prints noise.
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        std::string drivers;
        if (x11 && *x11) drivers = "x11";
        // With both variables set the list is "x11,wayland", which SDL tries in that order.
        if (wayland && *wayland) drivers += drivers.empty() ? "wayland" : ",wayland";
        if (drivers.empty()) {
            error = "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
            return false;
        }
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
    }
    // SDL would turn SIGINT and SIGTERM into a plain quit event; the game's own handlers quit
    // normally and exit with the signal's status (engine/platform/QuitSignals.h).
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = offscreen ? std::string("cannot start SDL's offscreen video: ") + SDL_GetError()
                          : std::string("no display found (") + SDL_GetError() + ")";
        return false;
    }
    // Starting without an error is not enough: an invisible driver still means no display, so the
    // subsystem just started is shut down again.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!offscreen && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display found";
        return false;
    }
    return true;
}

// Writes `key` only when it returns true; for other keys the caller must not read it.
bool MapKey(SDL_Keycode code, Key& key) {
    switch (code) {
    case SDLK_F1: key = Key::F1; return true;
    case SDLK_F11: key = Key::F11; return true;
    case SDLK_F12: key = Key::F12; return true;
    case SDLK_ESCAPE: key = Key::ESCAPE; return true;
    case SDLK_SPACE: key = Key::SPACE; return true;
    case SDLK_RETURN: key = Key::RETURN; return true;
    case SDLK_BACKSPACE: key = Key::BACKSPACE; return true;
    case SDLK_LEFT: key = Key::LEFT; return true;
    case SDLK_RIGHT: key = Key::RIGHT; return true;
    case SDLK_UP: key = Key::UP; return true;
    case SDLK_DOWN: key = Key::DOWN; return true;
    default: break;
    }
    // SDL's letter keycodes are the lower-case letters, in order.
    if (code >= SDLK_a && code <= SDLK_z) {
        // Relies on Key's letters being consecutive as well: SDLK_c is 2 past SDLK_a and gives the
        // value 2 past Key::A.
        key = static_cast<Key>(static_cast<int>(Key::A) + static_cast<int>(code - SDLK_a));
        return true;
    }
    return false;
}

}  // namespace

float GameAspectFor(int width, int height) {
    // A size without area has no ratio, and a zero height would divide by zero, so a portrait
    // default stands in.
    if (width <= 0 || height <= 0) return 9.0f / 16.0f;
    // 1080 x 1920 keeps its 0.5625; 1920 x 1080 is cut to 0.75, and 1000 x 3000 is raised to 9/21,
    // about 0.43.
    return std::clamp(static_cast<float>(width) / static_cast<float>(height), 9.0f / 21.0f, 3.0f / 4.0f);
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // Checked before SDL is touched, so this return has nothing to undo.
    if (options.width < 64 || options.height < 64 || options.width > 16384 || options.height > 16384) {
        error = "window size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                " is outside 64..16384";
        return nullptr;
    }
    if (!StartVideo(options.offscreen, error)) return nullptr;
    // SDL reads these attributes while creating the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!options.offscreen) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(Sdl(w->window_));
    if (!w->context_) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window and the video subsystem
    }
    SDL_GL_MakeCurrent(Sdl(w->window_), w->context_);
    // epoxy reports 3.3 as 33, and it can ask only once a context is current.
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL context is older than 3.3";
        return nullptr;
    }
    // Records what was granted, not what was asked: it is true only if vsync was requested and SDL
    // accepted the interval.
    w->vsyncEnabled_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    // Set explicitly, because a driver's default interval may be 1.
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    // The null check matters: building a std::string from a null pointer is undefined.
    w->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    w->aspect_ = GameAspectFor(options.width, options.height);
    return w;
}

Window::~Window() {
    // The context goes before its window and the video subsystem last. The pointers may be null
    // when Open gives up halfway.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(Sdl(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    // Drawable sizes are in pixels, which on a high-DPI display can outnumber the window's points.
    SDL_GL_GetDrawableSize(Sdl(window_), &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(Sdl(window_), &w, &h);
    return h;
}

Viewport Window::GameViewport() const {
    int w = 0, h = 0;
    // Asked afresh on each call, so the result follows a resize while the aspect stays as it is.
    SDL_GL_GetDrawableSize(Sdl(window_), &w, &h);
    return FitViewport(w, h, aspect_);
}

void Window::Swap() { SDL_GL_SwapWindow(Sdl(window_)); }

void Window::ToggleFullscreen() {
    // From the window's own state: the window manager may have left fullscreen by itself, and a
    // refused switch changes nothing.
    const bool now = (SDL_GetWindowFlags(Sdl(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(Sdl(window_), now ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// With a null event SDL leaves what arrived in the queue, where PumpEvents will find it.
void Window::WaitForEvent(int timeoutMs) { SDL_WaitEventTimeout(nullptr, timeoutMs); }

void Window::HandleWindowEvent(const void* raw, WindowEvents& out) {
    // `raw` must point to a whole SDL_Event of type SDL_WINDOWEVENT, as the window member is read
    // without a check.
    const SDL_WindowEvent& e = static_cast<const SDL_Event*>(raw)->window;
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: focused_ = false; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_EXPOSED:
    // These ask for a redraw and leave focused_ alone; a restored window counts as focused again
    // once SDL reports the focus.
    case SDL_WINDOWEVENT_SIZE_CHANGED: out.redraw = true; break;
    default: break;
    }
}

WindowEvents Window::PumpEvents(Input* input, DevOverlay* overlay) {
    WindowEvents out;
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(Sdl(window_), &windowW, &windowH);
    const Viewport vp = GameViewport();
    // Points to pixels: a window 800 points wide with a drawable of 1600 has scale 2.
    const float scaleX = static_cast<float>(DrawableWidth()) / static_cast<float>(std::max(1, windowW));
    const float scaleY = static_cast<float>(DrawableHeight()) / static_cast<float>(std::max(1, windowH));
    // The viewport's y counts from the bottom, the mouse's from the top: height 1000, vp.y 50 and
    // vp.height 800 leave 150 pixels above it.
    const float viewportTop = static_cast<float>(DrawableHeight() - (vp.y + vp.height));
    // Window points to game screen pixels.
    auto toScreen = [&](int x, int y, bool& inside) {
        Vector2 p(static_cast<float>(x) * scaleX - static_cast<float>(vp.x), static_cast<float>(y) * scaleY - viewportTop);
        // Decided before the clamp below, which would make any point look as if it were inside.
        inside = p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(vp.width) && p.y < static_cast<float>(vp.height);
        return glm::clamp(p, Vector2(0.0f), Vector2(static_cast<float>(vp.width - 1), static_cast<float>(vp.height - 1)));
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        bool overlayWantsMouse = false, overlayWantsKeys = false;
        // A hidden overlay runs no ImGui frames, so it must not queue input it would never drain;
        // but a release it hears, or a button pressed on the panel stays down for it.
        const bool release = e.type == SDL_MOUSEBUTTONUP || e.type == SDL_KEYUP;
        if (overlay && (overlay->Visible() || release))
            overlay->ProcessEvent(&e, overlayWantsMouse, overlayWantsKeys);
        bool inside = false;
        switch (e.type) {
        case SDL_QUIT: out.quit = true; break;
        case SDL_WINDOWEVENT: HandleWindowEvent(&e, out); break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || overlayWantsMouse || !input) break;
            {
                const Vector2 p = toScreen(e.button.x, e.button.y, inside);
                // A press on the bars around the viewport starts nothing in the game.
                if (inside) input->Push(PointerEvent{PointerPhase::DOWN, p});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !input) break;
            // A release is passed on even outside the viewport or over the overlay, moved to the
            // nearest edge pixel; otherwise a press begun in the game would never end.
            input->Push(PointerEvent{PointerPhase::UP, toScreen(e.button.x, e.button.y, inside)});
            break;
        case SDL_MOUSEMOTION:
            if (!input || overlayWantsMouse) break;
            // Moves outside are clamped too, so a drag keeps following along the viewport's edge.
            input->Push(PointerEvent{PointerPhase::MOVE, toScreen(e.motion.x, e.motion.y, inside)});
            break;
        case SDL_MOUSEWHEEL:
            if (!input || overlayWantsMouse) break;
            input->PushWheel(static_cast<float>(e.wheel.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // Key repeat is left out, or holding F11 would ask for a switch again and again. The
            // overlay's claim on the keyboard does not block these three keys.
            if (down && !e.key.repeat) {
                if (e.key.keysym.sym == SDLK_F1) out.toggleOverlay = true;
                if (e.key.keysym.sym == SDLK_F11) out.toggleFullscreen = true;
                if (e.key.keysym.sym == SDLK_F12) out.screenshot = true;
            }
            // Unset until MapKey succeeds, which is why MapKey stands last in the condition, just
            // before the push.
            Key key;
            // Releases always reach the game, or a key pressed before the overlay took the
            // keyboard would stay down.
            if (input && (!down || !overlayWantsKeys) && MapKey(e.key.keysym.sym, key))
                input->Push(KeyEvent{key, down});
            break;
        }
        default: break;
        }
    }
    // Done after the loop because the viewport and scales were measured once for all the queued
    // events. The flag stays set in the result, though the switch has already been requested here.
    if (out.toggleFullscreen) ToggleFullscreen();
    return out;
}

}  // namespace engine
