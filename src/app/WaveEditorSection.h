// The wave editor: a section of the developer overlay (F1) in a `--dev` run. "Edit this wave"
// opens the wave on the field from the content folder the game read and pauses play; while
// editing, the finger belongs to the editor: a click on the field picks the object under it (or
// the list does), a drag moves it over the ground, and the wave on the field is rebuilt from the
// edit when the finger lifts. Fields of the picked object, adding and removing, undo and redo
// (also Ctrl+Z, Ctrl+Y), "Replay" (the edited wave played from its start, its navigation mesh
// baked anew) and "Save" (the content checker first; the file written only when it passes).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/editor/WaveDocument.h"

namespace engine {
class OverlayPanel;
class Renderer;
class DebugDraw;
}  // namespace engine

namespace pellimo {
class LevelController;
struct Level;
}

namespace pellimo::app {

// The point at `height` above the ground under a screen pixel, seen from the main camera; none
// when there is no camera or the ray misses that plane.
std::optional<engine::Vector3> GroundUnderPointer(engine::Vector2 screen, float height = 0.0f);

// The object of `doc` nearest to a screen pixel as the main camera sees it, within a finger's
// reach; none when nothing is that near (or there is no camera).
std::optional<editor::WaveObjectRef> PickOnScreen(const editor::WaveDocument& doc, engine::Vector2 screen);

class WaveEditorSection : public engine::PointerCapture {
public:
    WaveEditorSection(engine::Renderer& renderer, std::filesystem::path contentDir);
    ~WaveEditorSection() override;
    WaveEditorSection(const WaveEditorSection&) = delete;
    WaveEditorSection& operator=(const WaveEditorSection&) = delete;

    // While editing with the panel drawn, the finger is the editor's (its events wait for the
    // panel's next frame, which knows whether they were on the panel).
    bool CapturesPointer() const override;
    void OnCapturedPointer(const engine::PointerEvent& e) override;

private:
    LevelController* Levels();
    void Draw(engine::OverlayPanel& panel);
    void HandlePointer(const engine::PointerEvent& e, bool overPanel);
    void DrawSelection(engine::OverlayPanel& panel);
    void DrawAdd(engine::OverlayPanel& panel);
    void DrawMarkers(engine::DebugDraw& draw) const;
    void Open(LevelController& levels);
    void SetEditing(bool editing);
    // Checks the edit and puts it into play from the wave's start; paused while editing.
    void Play(bool paused);
    void Save();
    bool Do(std::unique_ptr<editor::WaveCommand> command, const char* mergeKey = "");
    std::vector<std::string> ConfigsIn(const char* folder) const;

    engine::Renderer& renderer_;
    std::filesystem::path contentDir_;
    int section_ = 0;
    int markers_ = 0;
    engine::Ref<LevelController> levels_;
    std::unique_ptr<editor::WaveDocument> doc_;
    int32_t level_ = 0;  // the level index and wave index the document is of
    int32_t wave_ = 0;
    bool editing_ = false;
    std::optional<editor::WaveObjectRef> selected_;
    bool dragging_ = false;
    std::optional<engine::Vector3> lastGround_;  // where the field was last clicked
    int addKind_ = 0;
    uint64_t playedRevision_ = 0;
    std::string savedText_;  // the file as it is on disk: what "not saved" compares with
    std::vector<std::shared_ptr<const Level>> kept_;
    std::vector<engine::PointerEvent> pending_;
    int64_t drawnFrame_ = -10;  // the frame the panel was last drawn in
    bool pressOnPanel_ = false;  // the finger went down on the panel: its moves are not a drag
    std::string pointerLine_;         // what the last click on the field found
    std::vector<std::string> lines_;  // the last check's, save's or open's lines
};

}  // namespace pellimo::app
