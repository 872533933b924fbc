// DevOverlay: the ImGui context, its SDL and OpenGL3 backends, and the built-in panel.
#include "engine/render/DevOverlay.h"

#include <algorithm>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "engine/core/Time.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

// Runs the developer overlay on Dear ImGui: a main panel of engine figures, plus sections that
// other code registers. The sections live in one shared list, each with an id and a callback.
// DevOverlay::Draw() calls them once a frame through an ImGuiPanel, which maps the abstract
// widgets to ImGui calls, first those inside the main panel, then those with a window of their
// own. DrawOverlaySections() runs the same callbacks on another panel, with no ImGui context
// needed by the list itself.
struct SectionEntry {
    int id;
    std::string title;
    OverlaySection draw;
    bool ownWindow = false;
    float x = 0.0f, y = 0.0f;  // an own window's first place, fractions of the screen
};

// A function-local static is built on first use, so a section may be added even during static
// initialisation elsewhere.
std::vector<SectionEntry>& Sections() {
    static std::vector<SectionEntry> sections;
    return sections;
}

class ImGuiPanel : public OverlayPanel {
public:
    // Passes both ends, since a string_view need not end in a null character.
    void Text(std::string_view text) override { ImGui::TextUnformatted(text.data(), text.data() + text.size()); }
    bool Button(const char* label) override { return ImGui::Button(label); }
    bool SliderInt(const char* label, int& value, int min, int max) override {
        return ImGui::SliderInt(label, &value, min, max);
    }
    bool Checkbox(const char* label, bool& value) override { return ImGui::Checkbox(label, &value); }
    bool InputInt(const char* label, int& value) override {
        ImGui::SetNextItemWidth(120.0f);
        return ImGui::InputInt(label, &value);
    }
    void SameLine() override { ImGui::SameLine(); }
    void Separator() override { ImGui::Separator(); }
    bool PointerOverOverlay() override { return ImGui::GetIO().WantCaptureMouse; }
    bool InputFloat(const char* label, float& value) override {
        ImGui::SetNextItemWidth(120.0f);
        return ImGui::InputFloat(label, &value, 0.1f, 1.0f, "%.3f");
    }
    bool InputFloat3(const char* label, Vector3& value) override {
        ImGui::SetNextItemWidth(240.0f);
        // ImGui takes a pointer to three floats, so this relies on x, y and z lying next to each
        // other.
        return ImGui::InputFloat3(label, &value.x, "%.3f");
    }
    bool InputText(const char* label, std::string& value) override {
        char buffer[256];
        // Leaves one byte for the terminator: a 300-byte text is shown as its first 255 bytes.
        const size_t n = std::min(value.size(), sizeof buffer - 1);
        value.copy(buffer, n);
        buffer[n] = '\0';
        ImGui::SetNextItemWidth(240.0f);
        // `value` is written only after an edit, so merely showing a long text does not shorten
        // it.
        if (!ImGui::InputText(label, buffer, sizeof buffer)) return false;
        value = buffer;
        return true;
    }
    bool Combo(const char* label, int& current, const std::vector<std::string>& items) override {
        // An index of -1, or one left over from a longer list, shows an empty preview instead of
        // reading past the items.
        const bool inRange = current >= 0 && current < static_cast<int>(items.size());
        const char* shown = inRange ? items[static_cast<size_t>(current)].c_str() : "";
        bool chosen = false;
        ImGui::SetNextItemWidth(240.0f);
        if (ImGui::BeginCombo(label, shown)) {
            for (int i = 0; i < static_cast<int>(items.size()); ++i) {
                if (ImGui::Selectable(items[static_cast<size_t>(i)].c_str(), i == current)) {
                    current = i;
                    // Also set when the current item is picked again, so true means a choice was
                    // made, not that the index differs.
                    chosen = true;
                }
            }
            ImGui::EndCombo();
        }
        return chosen;
    }
    bool List(const char* id, int& selected, const std::vector<std::string>& items, float maxHeight) override {
        // Just tall enough for the rows and a small margin: 10 rows of 17 pixels want 178, and a
        // `maxHeight` of 150 cuts that to 150 and makes the list scroll.
        const float wanted = ImGui::GetTextLineHeightWithSpacing() * static_cast<float>(items.size()) + 8.0f;
        bool clicked = false;
        // EndListBox() may only follow a BeginListBox() that returned true, hence the early
        // return.
        if (!ImGui::BeginListBox(id, ImVec2(300.0f, std::min(wanted, maxHeight)))) return false;
        // The clipper hands out only the range of rows in view, which keeps long lists cheap.
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(items.size()));
        while (clipper.Step()) {
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                // The row index goes into the ImGui id, so rows with the same text stay separate.
                ImGui::PushID(i);
                if (ImGui::Selectable(items[static_cast<size_t>(i)].c_str(), i == selected)) {
                    selected = i;
                    clicked = true;
                }
                ImGui::PopID();
            }
        }
        ImGui::EndListBox();
        return clicked;
    }
    bool CtrlShortcut(char key) override {
        const ImGuiIO& io = ImGui::GetIO();
        // The range check keeps the scancode arithmetic below within the letters.
        if (!io.KeyCtrl || io.WantTextInput || key < 'A' || key > 'Z') return false;
        // The SDL backend feeds keys by SDL scancode, whose letters run from 4 ('A') on.
        return ImGui::IsKeyPressed(SDL_SCANCODE_A + (key - 'A'), false);
    }
    void Table(const char* id, int columns, const std::vector<std::string>& cells, float maxHeight) override {
        if (columns <= 0) return;
        // The header row is not counted, and an incomplete last row is dropped: 12 cells in 3
        // columns give 3 rows, 11 give 2.
        const int rows = static_cast<int>(cells.size()) / columns - 1;
        const float wanted = ImGui::GetTextLineHeightWithSpacing() * static_cast<float>(rows + 1) + 8.0f;
        const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV |
                                      ImGuiTableFlags_ScrollY | ImGuiTableFlags_SizingFixedFit;
        if (!ImGui::BeginTable(id, columns, flags, ImVec2(0.0f, std::min(wanted, maxHeight)))) return;
        // Keeps the header row in place while the body scrolls.
        ImGui::TableSetupScrollFreeze(0, 1);
        for (int c = 0; c < columns; ++c) ImGui::TableSetupColumn(cells[static_cast<size_t>(c)].c_str());
        ImGui::TableHeadersRow();
        // Only the rows in view are laid out: a wave of hundreds stays cheap.
        ImGuiListClipper clipper;
        clipper.Begin(rows);
        while (clipper.Step()) {
            for (int r = clipper.DisplayStart; r < clipper.DisplayEnd; ++r) {
                ImGui::TableNextRow();
                for (int c = 0; c < columns; ++c) {
                    ImGui::TableSetColumnIndex(c);
                    // r + 1 skips the headers: with 3 columns, row 0 and column 1 read cell 4.
                    ImGui::TextUnformatted(cells[static_cast<size_t>((r + 1) * columns + c)].c_str());
                }
            }
        }
        ImGui::EndTable();
    }
};

}  // namespace

int AddOverlaySection(std::string title, OverlaySection section) {
    // Ids count up and are not reused, so an old id cannot remove a newer section.
    static int nextId = 1;
    Sections().push_back({nextId, std::move(title), std::move(section)});
    return nextId++;
}

int AddOverlayWindow(std::string title, OverlaySection section, float x, float y) {
    const int id = AddOverlaySection(std::move(title), std::move(section));
    // The section just added is the last in the list.
    SectionEntry& entry = Sections().back();
    entry.ownWindow = true;
    entry.x = x;
    entry.y = y;
    return id;
}

void RemoveOverlaySection(int id) {
    // An id that is not in the list removes nothing.
    std::erase_if(Sections(), [id](const SectionEntry& s) { return s.id == id; });
}

void DrawOverlaySections(OverlayPanel& panel) {
    // A callback must not add or remove sections: that would change the vector under this loop,
    // and under those in Draw().
    for (const SectionEntry& s : Sections()) s.draw(panel);
}

DevOverlay::DevOverlay(Window& window) : window_(window) {
    IMGUI_CHECKVERSION();
    // The context has to exist before its settings are touched or a backend is started.
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini in the working folder
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window.NativeWindow()), window.GlContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

DevOverlay::~DevOverlay() {
    // The reverse of the set-up order; both backends still need the context while they shut down.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void DevOverlay::ProcessEvent(const void* sdlEvent, bool& wantsMouse, bool& wantsKeyboard) {
    // Events are fed in even while hidden, so ImGui's idea of keys and buttons is current when the
    // overlay is shown again.
    ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(sdlEvent));
    // A hidden overlay claims no input, whatever ImGui reports.
    wantsMouse = visible_ && ImGui::GetIO().WantCaptureMouse;
    wantsKeyboard = visible_ && ImGui::GetIO().WantCaptureKeyboard;
}

void DevOverlay::Draw(const OverlayStats& stats, Renderer& renderer) {
    if (!visible_) return;
    // Both backends go before ImGui::NewFrame(), which uses the display size, time and input they
    // supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Applies only on the window's first appearance, so a later move by the developer stays.
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.8f);
    ImGui::Begin("Developer (F1)", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    const RenderStats& r = renderer.Stats();
    ImGui::Text("frame %.2f ms (%.0f fps)%s", stats.frameDelta * 1e3,
                stats.frameDelta > 0 ? 1.0 / stats.frameDelta : 0.0, stats.paused ? "  PAUSED (no focus)" : "");
    ImGui::Text("engine frame %.2f ms, fixed steps %.2f ms (%d x %.0f ms)", stats.frameCpu * 1e3,
                stats.fixedStepsCpu * 1e3, stats.fixedSteps, Time::FixedDeltaTime() * 1e3);
    ImGui::Text("render submit %.2f ms, %d draw calls", stats.renderCpu * 1e3, r.drawCalls);
    ImGui::Text("objects %zu", stats.objectCount);
    ImGui::Text("meshes %d in %d batches, shadows %d, particles %d", r.meshInstances, r.meshBatches, r.shadows,
                r.particles);
    float scale = Time::TimeScale();
    // Written back only when the slider moves; otherwise a scale set by other code is left alone.
    if (ImGui::SliderFloat("time scale", &scale, 0.0f, 4.0f, "%.2f")) Time::SetTimeScale(scale);
    for (float preset : {0.0f, 0.25f, 1.0f, 2.0f}) {
        ImGui::SameLine();
        // The presets give ids 0, 25, 100 and 200.
        ImGui::PushID(static_cast<int>(preset * 100));
        if (ImGui::SmallButton(preset == 0.0f ? "0" : preset == 0.25f ? "1/4" : preset == 1.0f ? "1" : "2")) {
            Time::SetTimeScale(preset);
        }
        ImGui::PopID();
    }
    // Said, not switched here: the sections that add debug lines turn the drawing on and off.
    ImGui::Text("debug lines %s", renderer.DebugLinesEnabled() ? "on" : "off");
    ImGuiPanel panel;
    for (const SectionEntry& s : Sections()) {
        if (s.ownWindow) continue;
        // Scopes the widget ids by section, so two sections may use the same button label.
        ImGui::PushID(s.id);
        if (ImGui::CollapsingHeader(s.title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) s.draw(panel);
        ImGui::PopID();
    }
    ImGui::End();
    const float w = static_cast<float>(window_.DrawableWidth());
    const float h = static_cast<float>(window_.DrawableHeight());
    for (const SectionEntry& s : Sections()) {
        if (!s.ownWindow) continue;
        // Fractions become pixels here: x = 0.5 in a window 1600 wide starts at 800.
        ImGui::SetNextWindowPos(ImVec2(s.x * w, s.y * h), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowBgAlpha(0.8f);
        ImGui::PushID(s.id);
        // Begin() returns false when the window is collapsed, which skips the callback; End() is
        // due either way.
        if (ImGui::Begin(s.title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize)) s.draw(panel);
        ImGui::End();
        ImGui::PopID();
    }
    // Closes the frame and builds the draw data that the backend submits below.
    ImGui::Render();
    glViewport(0, 0, window_.DrawableWidth(), window_.DrawableHeight());
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
