// The developer overlay (Dear ImGui), toggled with F1 in the window: frame and fixed-step times,
// object and draw counts, the time scale, debug lines, and sections that other modules add
// through OverlaySection hooks (each human's state, the level and wave to jump to) without
// touching ImGui themselves.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class Window;

// The few widgets a section draws with.
class OverlayPanel {
public:
    virtual ~OverlayPanel() = default;
    virtual void Text(std::string_view text) = 0;
    virtual bool Button(const char* label) = 0;
    // True when the value was changed this frame.
    virtual bool SliderInt(const char* label, int& value, int min, int max) = 0;
    virtual bool Checkbox(const char* label, bool& value) = 0;
    // A number field; true when the value was changed this frame.
    virtual bool InputInt(const char* label, int& value) = 0;
    virtual void SameLine() = 0;
    // A table of `columns` headed columns, `cells` row by row after the headers, scrolling once
    // taller than `maxHeight` pixels.
    virtual void Table(const char* id, int columns, const std::vector<std::string>& cells, float maxHeight) = 0;
    // The editing widgets below draw nothing and change nothing by default (panels that only
    // read the sections, as tests do, need not have them).
    // Number fields of floats; true when the value was changed this frame.
    virtual bool InputFloat(const char* /*label*/, float& /*value*/) { return false; }
    virtual bool InputFloat3(const char* /*label*/, Vector3& /*value*/) { return false; }
    // A text field of at most 255 bytes; true when the text was changed this frame.
    virtual bool InputText(const char* /*label*/, std::string& /*value*/) { return false; }
    // A drop-down of `items`; `current` is the index chosen (-1: none). True when one was chosen.
    virtual bool Combo(const char* /*label*/, int& /*current*/, const std::vector<std::string>& /*items*/) {
        return false;
    }
    // A scrolling list of selectable rows, at most `maxHeight` pixels tall; `selected` is the row
    // chosen (-1: none). True when a row was clicked this frame.
    virtual bool List(const char* /*id*/, int& /*selected*/, const std::vector<std::string>& /*items*/,
                      float /*maxHeight*/) {
        return false;
    }
    // Ctrl held with the letter key `key` ('A' to 'Z') pressed this frame, outside text fields.
    virtual bool CtrlShortcut(char /*key*/) { return false; }
    // A horizontal line between groups of widgets.
    virtual void Separator() {}
    // The mouse is over the overlay (or held on it) this frame: a press there is the overlay's.
    virtual bool PointerOverOverlay() { return false; }
};

using OverlaySection = std::function<void(OverlayPanel&)>;
// A collapsible section under `title`, drawn every frame the overlay shows. Returns an id.
int AddOverlaySection(std::string title, OverlaySection section);
// A section in a window of its own, first placed at (x, y), fractions of the screen from its
// top-left (the developer may move it): a tool that needs the field in view beside the panel.
int AddOverlayWindow(std::string title, OverlaySection section, float x, float y);
void RemoveOverlaySection(int id);
// Draws every section straight into `panel`, in the order added, without their headers: how
// tools and tests read the sections without ImGui.
void DrawOverlaySections(OverlayPanel& panel);

// Figures the loop measures for the overlay. Times in seconds.
struct OverlayStats {
    double frameDelta = 0.0;        // real time since the previous frame
    double frameCpu = 0.0;          // running the engine frame (game code, physics)
    double fixedStepsCpu = 0.0;     // of which the fixed steps
    int fixedSteps = 0;             // fixed steps run this frame
    double renderCpu = 0.0;         // building and submitting the draw calls
    size_t objectCount = 0;         // physics bodies and other counts come in through sections
    bool paused = false;            // the loop is not advancing (window unfocused)
};

class DevOverlay {
public:
    // Needs the window's GL context current.
    explicit DevOverlay(Window& window);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    void Toggle() { visible_ = !visible_; }

    // Feeds one SDL event; says whether the overlay keeps the mouse or the keyboard for itself.
    void ProcessEvent(const void* sdlEvent, bool& wantsMouse, bool& wantsKeyboard);
    // Draws the overlay over the whole window when visible.
    void Draw(const OverlayStats& stats, Renderer& renderer);

private:
    Window& window_;
    bool visible_ = false;
};

}  // namespace engine
