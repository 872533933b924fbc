// WaveEditorSection: the editor's panel, its finger on the field and its markers.
#include "app/WaveEditorSection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/DevOverlaySections.h"
#include "app/WaveEditorSave.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DevOverlay.h"
#include "engine/render/Renderer.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/editor/InstallWave.h"

namespace pellimo::app {

using editor::WaveObjectKind;
using editor::WaveObjectRef;

namespace {

// Used only when PickOnScreen finds nothing near the finger.
constexpr float kEditorPickRadius = 0.6f;  // metres of ground around an object that pick it

const engine::Vector4 kMarkHuman{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Vector4 kMarkGold{1.0f, 0.8f, 0.1f, 1.0f};
const engine::Vector4 kMarkRoute{0.2f, 0.9f, 0.9f, 1.0f};
const engine::Vector4 kMarkExit{0.2f, 0.9f, 0.3f, 1.0f};
const engine::Vector4 kMarkTarget{0.3f, 0.5f, 1.0f, 1.0f};
const engine::Vector4 kMarkObstacle{1.0f, 0.3f, 0.2f, 1.0f};
const engine::Vector4 kMarkZone{0.8f, 0.3f, 0.9f, 0.6f};
const engine::Vector4 kMarkBorder{1.0f, 1.0f, 0.4f, 1.0f};
const engine::Vector4 kMarkSelected{1.0f, 1.0f, 0.0f, 1.0f};

// What the "Add" drop-down offers, in its order.
struct EditorAddChoice {
    const char* label;
    WaveObjectKind kind;
};
// DrawAdd indexes this table with the drop-down's row. Waypoints are not offered because they
// belong to an owner; DrawSelection adds them from the picked object.
constexpr EditorAddChoice kEditorAddChoices[] = {
    {"human", WaveObjectKind::HUMAN},         {"exit", WaveObjectKind::EXIT},
    {"target", WaveObjectKind::TARGET},       {"obstacle", WaveObjectKind::OBSTACLE},
    {"destroyer zone", WaveObjectKind::DESTROYER_ZONE},
};

bool IsEditorWaypoint(WaveObjectKind k) {
    return k == WaveObjectKind::HUMAN_WAYPOINT || k == WaveObjectKind::OBSTACLE_WAYPOINT;
}
// The two corners of the field, which can be moved but get no "Remove" button.
bool IsEditorBorder(WaveObjectKind k) {
    return k == WaveObjectKind::BORDER_LEFT_BOTTOM || k == WaveObjectKind::BORDER_RIGHT_TOP;
}

// A checker's line is long for a phone's width: the file on one line, what is wrong below it.
void ShowCheckerLine(engine::OverlayPanel& panel, const std::string& line) {
    // The mark is a colon after the file name, so the cut at +6 keeps ".json:" on the first line
    // and +7 skips the space after it. Lines of up to 60 characters, or without the mark, stay
    // whole.
    const size_t file = line.find(".json: ");
    if (line.size() <= 60 || file == std::string::npos) {
        panel.Text(line);
        return;
    }
    panel.Text(line.substr(0, file + 6));
    panel.Text("  " + line.substr(file + 7));
}

}  // namespace

// Meets the pointer's ray with the horizontal plane at `height`, by solving origin.y + t *
// direction.y = height. An eye 10 above the plane and a direction of y -0.5 give t = 20. Returns
// nothing when there is no camera or the ray does not reach the plane ahead of the eye.
std::optional<engine::Vector3> GroundUnderPointer(engine::Vector2 screen, float height) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    const engine::Ray ray = camera->ScreenPointToRay(screen);
    // A ray almost level with the plane would divide by nearly zero and land absurdly far away.
    if (std::abs(ray.direction.y) < 1e-4f) return std::nullopt;
    const float t = (height - ray.origin.y) / ray.direction.y;
    if (t <= 0.0f) return std::nullopt;
    engine::Vector3 p = ray.origin + ray.direction * t;
    // Removes the rounding of the sum, so a dragged object keeps its exact height.
    p.y = height;
    return p;
}

// Compares in screen space, so an object is found where it is seen, whatever its height or
// distance from the camera.
std::optional<WaveObjectRef> PickOnScreen(const editor::WaveDocument& doc, engine::Vector2 screen) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    // Within a finger's width, about 3% of the screen's height; the nearest on the screen wins.
    const float reach = 0.03f * static_cast<float>(engine::Screen::Height());
    // bestDistance starts at the reach and shrinks with each hit; on a screen 2000 pixels high it
    // starts at 60.
    std::optional<WaveObjectRef> best;
    float bestDistance = reach;
    for (const editor::WaveObject& o : doc.Objects()) {
        const engine::Vector3 p = camera->WorldToScreenPoint(o.position);
        if (p.z <= 0.0f) continue;  // behind the eye
        const float d = glm::distance(engine::Vector2(p.x, p.y), screen);
        // The first hit may lie exactly at the reach. After that only a strictly nearer object
        // wins, so a tie goes to the one listed first.
        if (d <= bestDistance && (!best || d < bestDistance)) {
            best = o.ref;
            bestDistance = d;
        }
    }
    return best;
}

// Both callbacks hold `this`, so the section must stay at one address until the destructor has
// removed them.
WaveEditorSection::WaveEditorSection(engine::Renderer& renderer, std::filesystem::path contentDir)
    : renderer_(renderer), contentDir_(std::move(contentDir)) {
    // Its own window, low on the screen: the middle of the field, where the crowds stand, stays
    // in view to click on beside the developer panel at the top.
    section_ = engine::AddOverlayWindow("Wave editor", [this](engine::OverlayPanel& p) { Draw(p); }, 0.01f, 0.62f);
    markers_ = engine::AddDebugDrawSource([this](engine::DebugDraw& d) { DrawMarkers(d); });
}

// Takes back every pointer to this section held elsewhere: the two callbacks and, while editing,
// the pointer capture. It releases the capture directly rather than through SetEditing, which
// would also set the game's state.
WaveEditorSection::~WaveEditorSection() {
    engine::RemoveOverlaySection(section_);
    engine::RemoveDebugDrawSource(markers_);
    if (editing_) {
        if (engine::Input* input = engine::Input::Current()) input->SetPointerCapture(nullptr);
    }
}

// Looks the controller up again whenever the held reference is empty. Can return null, so callers
// test it.
LevelController* WaveEditorSection::Levels() {
    if (!levels_.Get() && engine::Runtime::HasCurrent()) {
        levels_ = engine::Runtime::Current().FindObjectOfType<LevelController>();
    }
    return levels_.Get();
}

// Keeps three things in step: the flag, who receives the pointer, and whether the game is paused.
// Leaving the mode sets PLAY whatever the state was before. A drag under way is dropped, so that
// it cannot go on after the switch.
void WaveEditorSection::SetEditing(bool editing) {
    editing_ = editing;
    if (engine::Input* input = engine::Input::Current()) input->SetPointerCapture(editing ? this : nullptr);
    if (GameController* game = engine::Runtime::Current().FindObjectOfType<GameController>())
        game->SetState(editing ? GameState::PAUSE : GameState::PLAY);
    dragging_ = false;
}

// Opens the wave now on the field. On failure doc_ stays null, so Draw keeps showing the opening
// view with the reason in lines_.
void WaveEditorSection::Open(LevelController& levels) {
    const Level& level = levels.CurrentLevel();
    const int32_t wave = levels.CurrentWaveId();
    // The id is tested for a negative value before the cast, which would turn -1 into a huge
    // index. An empty slot counts as no wave too.
    if (wave < 0 || wave >= static_cast<int32_t>(level.waves.size()) || !level.waves[static_cast<size_t>(wave)]) {
        lines_ = {"no wave on the field"};
        return;
    }
    std::string error;
    doc_ = OpenWave(contentDir_, level.waves[static_cast<size_t>(wave)]->file, error);
    if (!doc_) {
        lines_ = {error};
        return;
    }
    // Remembered because Play jumps back to this level and wave, even if the game has moved on in
    // the meantime.
    level_ = levels.CurrentLevelId();
    wave_ = wave;
    selected_.reset();
    // The field already shows this text, so lifting the finger replays nothing until the first
    // edit.
    playedRevision_ = doc_->Revision();
    // Compared later with what Write gives, not with the bytes on disk, so a difference in
    // formatting alone does not show as unsaved.
    savedText_ = doc_->Write();
    lines_ = {"opened " + (contentDir_ / doc_->File()).generic_string()};
    SetEditing(true);
}

// False when no document is open or the document refuses the command; callers rely on it to keep
// the selection or to report the refusal.
bool WaveEditorSection::Do(std::unique_ptr<editor::WaveCommand> command, const char* mergeKey) {
    return doc_ && doc_->Do(std::move(command), mergeKey);
}

// Holds the pointer only while the panel is being drawn: last drawn in frame 100, it still
// captures in frame 102 but not in 103. Once the panel is hidden, the game gets its input back.
bool WaveEditorSection::CapturesPointer() const {
    return editing_ && doc_ && engine::Time::FrameCount() - drawnFrame_ <= 2;
}

// Only queues the event, because whether the pointer is over the panel is known in Draw. The limit
// keeps the queue from growing while Draw does not run.
void WaveEditorSection::OnCapturedPointer(const engine::PointerEvent& e) {
    if (pending_.size() < 256) pending_.push_back(e);
}

// Turns one queued event into a pick, a drag or the end of a drag. Where the press began decides
// for the whole gesture: one started on the panel never moves an object, even when it slides onto
// the field.
void WaveEditorSection::HandlePointer(const engine::PointerEvent& e, bool overPanel) {
    if (!doc_) return;
    if (e.phase == engine::PointerPhase::DOWN) pressOnPanel_ = overPanel;
    if (pressOnPanel_) return;
    const std::optional<engine::Vector3> ground = GroundUnderPointer(e.position);
    switch (e.phase) {
        case engine::PointerPhase::DOWN: {
            if (!ground) return;
            // DrawAdd puts the next new object here.
            lastGround_ = ground;
            // What is seen under the finger (an obstacle stands above the ground it is placed on).
            selected_ = PickOnScreen(*doc_, e.position);
            // Nothing was seen near the finger, so an object close to the touched spot of ground
            // is taken instead.
            if (!selected_) selected_ = doc_->PickNear(*ground, kEditorPickRadius);
            dragging_ = selected_.has_value();
            char where[64];
            std::snprintf(where, sizeof where, " at x %.2f z %.2f", ground->x, ground->z);
            pointerLine_ = (selected_ ? "picked " + editor::WaveDocument::PathOf(*selected_) : std::string("nothing")) + where;
            break;
        }
        case engine::PointerPhase::MOVE:
            if (!dragging_ || !selected_) return;
            // The object follows the finger at its own height, so it stays under it.
            if (const auto from = doc_->PositionOf(*selected_)) {
                // Uses the plane at the object's own height, not the ground. For a raised object
                // the ground point lies farther along the ray, and the object would slip away from
                // the finger.
                if (const auto to = GroundUnderPointer(e.position, from->y))
                    Do(editor::MoveCommand(*selected_, *to), "drag");
            }
            break;
        case engine::PointerPhase::UP:
            if (!dragging_) return;
            dragging_ = false;
            // Closes the run of moves that share the "drag" key, so the next drag does not join
            // this one.
            doc_->EndMerge();
            // The field follows the edit once the finger lifts.
            if (doc_->Revision() != playedRevision_) Play(true);
            break;
    }
}

// Checks the edit, installs it in the level configuration in use and jumps to its wave. Nothing is
// written to disk. With `paused` the editor stays in editing mode over the new field; without it
// the game runs. A refused check returns before the configuration is touched.
void WaveEditorSection::Play(bool paused) {
    LevelController* levels = Levels();
    if (!doc_ || !levels || !levels->Setup().config) return;
    EditedWaveCheck check = CheckEditedWave(contentDir_, *doc_);
    if (!check.ok()) {
        lines_ = std::move(check.errors);
        lines_.insert(lines_.begin(), "not played: the content checker refuses the edit");
        return;
    }
    // The check can pass for a file that no level refers to; there is then nothing to install or
    // jump to.
    if (!check.wave) {
        lines_ = {"not played: no level plays " + doc_->File()};
        return;
    }
    LevelManagerConfig& config = *levels->Setup().config;
    // The levels replaced stay alive a while: something may still hold one for the frame.
    kept_ = config.levels;
    // Comes after the old levels are copied into kept_ and before the jump, which has to find the
    // new wave.
    editor::InstallWave(config, check.wave);
    GameController* game = engine::Runtime::Current().FindObjectOfType<GameController>();
    // The jump counts from one, the stored ids from zero: level_ 0 and wave_ 2 are passed as 1 and
    // 3.
    const std::string error = JumpToLevel(*levels, game, level_ + 1, wave_ + 1);
    // playedRevision_ is left alone here, so the next lifted drag tries again.
    if (!error.empty()) {
        lines_ = {error};
        return;
    }
    playedRevision_ = doc_->Revision();
    lines_ = {paused ? "the field shows the edit" : "replaying the edited wave"};
    // Last, because the jump may have set the game playing.
    SetEditing(paused);
}

// Needs an open document, which Draw has made sure of. When nothing was written savedText_ keeps
// its old value, so the title goes on saying "not saved".
void WaveEditorSection::Save() {
    const WaveSaveResult result = SaveEditedWave(contentDir_, *doc_);
    lines_ = result.lines;
    if (!result.written) lines_.insert(lines_.begin(), "not saved: the content checker refuses the edit");
    else savedText_ = doc_->Write();
}

// Names come as "exits/name.json", the form in which the document's config field holds them, so
// configCombo can compare them directly. A missing folder gives an empty list. Sorting keeps the
// rows in place from one frame to the next.
std::vector<std::string> WaveEditorSection::ConfigsIn(const char* folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(contentDir_ / folder, ec)) {
        if (e.path().extension() == ".json") names.push_back(std::string(folder) + "/" + e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs once per drawn frame and does the editor's work as well as its display. Queued pointer
// events are handled first, so the title, the list and the fields below already show their effect.
void WaveEditorSection::Draw(engine::OverlayPanel& panel) {
    // Stamped before any early return; CapturesPointer reads it.
    drawnFrame_ = engine::Time::FrameCount();
    LevelController* levels = Levels();
    if (!levels) {
        panel.Text("no level controller");
        return;
    }
    if (!doc_) {
        panel.Text("level " + std::to_string(levels->CurrentLevelId() + 1) + ", wave " +
                   std::to_string(levels->CurrentWaveId() + 1) + " from " + contentDir_.generic_string());
        if (panel.Button("Edit this wave")) Open(*levels);
        for (const std::string& line : lines_) ShowCheckerLine(panel, line);
        return;
    }
    renderer_.SetDebugLinesEnabled(true);
    const bool overPanel = panel.PointerOverOverlay();
    // The queue is emptied before the events are handled, so none is handled twice. One answer
    // about the panel serves the whole batch.
    for (const engine::PointerEvent& e : std::exchange(pending_, {})) HandlePointer(e, overPanel);
    if (editing_) {
        // A screen's flow may resume play (a jump does): editing keeps the wave still.
        GameController* game = engine::Runtime::Current().FindObjectOfType<GameController>();
        // Only PLAY is turned back into PAUSE; other states are left to the game.
        if (game && game->State() == GameState::PLAY) game->SetState(GameState::PAUSE);
    }
    // Compares the texts and not the revisions, so undoing back to the saved text also clears the
    // "not saved" mark.
    panel.Text(doc_->File() + " (level " + std::to_string(level_ + 1) + ", wave " + std::to_string(wave_ + 1) + ")" +
               (doc_->Write() != savedText_ ? ", not saved" : ""));
    if (panel.Button(editing_ ? "Resume play" : "Pause and edit")) SetEditing(!editing_);
    panel.SameLine();
    if (panel.Button("Replay")) Play(false);
    panel.SameLine();
    // The button stands first in the condition so that it is drawn in the frame of the shortcut
    // too. The selection goes because objects are referred to by index, and after an undo the same
    // index may mean another object.
    if ((panel.Button("Undo") || panel.CtrlShortcut('Z')) && doc_->Undo()) selected_.reset();
    panel.SameLine();
    if ((panel.Button("Redo") || panel.CtrlShortcut('Y')) && doc_->Redo()) selected_.reset();
    panel.SameLine();
    if (panel.Button("Save")) Save();
    panel.SameLine();
    // Play resumes and the pointer is released before the document goes. The return is needed
    // because everything below uses doc_.
    if (panel.Button("Close")) {
        if (editing_) SetEditing(false);
        doc_.reset();
        lines_.clear();
        return;
    }
    if (!editing_) panel.Text("playing: pause to pick and drag on the field");
    // What the last click, check or save said, first: the panel runs past the screen's foot when
    // an object with many fields is picked.
    if (!pointerLine_.empty()) panel.Text(pointerLine_);
    for (const std::string& line : lines_) ShowCheckerLine(panel, line);
    // The second argument tells Field which type to read, and std::get must name the same one. A
    // wave without the field shows no input.
    if (auto count = doc_->Field("/successCount", int32_t{})) {
        int value = std::get<int32_t>(*count);
        if (panel.InputInt("successCount", value)) Do(editor::SetCommand("/successCount", int32_t{value}));
    }
    // One snapshot serves both the labels and the row lookup, so a row always means the object
    // whose label is shown.
    const std::vector<editor::WaveObject> objects = doc_->Objects();
    std::vector<std::string> labels;
    int selectedRow = -1;
    for (size_t i = 0; i < objects.size(); ++i) {
        labels.push_back(objects[i].label);
        if (selected_ && objects[i].ref == *selected_) selectedRow = static_cast<int>(i);
    }
    // Has to come before DrawSelection, which would otherwise work with a reference to an object
    // that is no longer there.
    if (selected_ && selectedRow < 0) selected_.reset();  // gone with an undo
    if (panel.List("objects", selectedRow, labels, 75.0f)) selected_ = objects[static_cast<size_t>(selectedRow)].ref;
    DrawSelection(panel);
    DrawAdd(panel);
}

// Shows the fields of the picked object. Each change goes to the document as a command, so it can
// be undone and reaches the field with the next replay. The values are read from the document anew
// each frame.
void WaveEditorSection::DrawSelection(engine::OverlayPanel& panel) {
    if (!selected_) return;
    // A copy, since the selection may be reset below while the reference is still in use.
    const WaveObjectRef ref = *selected_;
    const std::optional<engine::Vector3> position = doc_->PositionOf(ref);
    if (!position) return;
    panel.Separator();
    // The path of the object's entry in the document; the fields below are this path plus
    // "/config", "/size" and so on.
    const std::string entry = editor::WaveDocument::PathOf(ref);
    engine::Vector3 p = *position;
    if (panel.InputFloat3("position", p)) Do(editor::MoveCommand(ref, p), "position");
    auto configCombo = [&](const char* folder) {
        const std::vector<std::string> configs = ConfigsIn(folder);
        const auto config = doc_->Field(entry + "/config", std::string());
        // Stays -1, no row, when the entry has no config or names a file that is not in the
        // folder. The file's value is then kept until a row is chosen.
        int current = -1;
        for (size_t i = 0; config && i < configs.size(); ++i) {
            if (configs[i] == std::get<std::string>(*config)) current = static_cast<int>(i);
        }
        if (panel.Combo("config", current, configs))
            Do(editor::SetCommand(entry + "/config", configs[static_cast<size_t>(current)]));
    };
    // An entry without the field gets no input. The field's name doubles as the merge key for the
    // steps of one change.
    auto vectorField = [&](const char* label, const char* name) {
        if (auto v = doc_->Field(entry + "/" + name, engine::Vector3{})) {
            engine::Vector3 value = std::get<engine::Vector3>(*v);
            if (panel.InputFloat3(label, value)) Do(editor::SetCommand(entry + "/" + name, value), name);
        }
    };
    // New neighbours start 0.8 along x, more than the pick radius of 0.6, so they do not lie on
    // top of the picked object.
    const engine::Vector3 beside = p + engine::Vector3(0.8f, 0.0f, 0.0f);
    switch (ref.kind) {
        case WaveObjectKind::HUMAN: {
            bool gold = false;
            // An entry without the field counts as not gold, and ticking the box writes it.
            if (auto v = doc_->Field(entry + "/isGold", false)) gold = std::get<bool>(*v);
            if (panel.Checkbox("gold human", gold)) Do(editor::SetCommand(entry + "/isGold", gold));
            panel.SameLine();
            // The owner's reference ends in -1, as no waypoint is picked; "Add waypoint after"
            // passes the picked waypoint's own reference instead.
            if (panel.Button("Add patrol waypoint"))
                Do(editor::AddCommand(WaveObjectKind::HUMAN_WAYPOINT, beside, {ref.kind, ref.index, -1}));
            break;
        }
        case WaveObjectKind::GROUP_POSITION: {
            // The name belongs to the group, not to the position, so a rename concerns all its
            // positions: index 2 gives "/humanParents/2/name".
            const std::string path = "/humanParents/" + std::to_string(ref.index) + "/name";
            if (auto v = doc_->Field(path, std::string())) {
                std::string name = std::get<std::string>(*v);
                if (panel.InputText("group (GoldHumansParent: gold)", name)) Do(editor::SetCommand(path, name), "name");
            }
            if (panel.Button("Add a position to the group"))
                Do(editor::AddCommand(WaveObjectKind::GROUP_POSITION, beside, ref));
            break;
        }
        case WaveObjectKind::EXIT: configCombo("exits"); break;
        // Targets choose from the same folder as exits.
        case WaveObjectKind::TARGET: configCombo("exits"); break;
        case WaveObjectKind::OBSTACLE: {
            configCombo("obstacles");
            vectorField("size", "size");
            float yaw = 0.0f;
            if (auto v = doc_->Field(entry + "/yaw", 0.0f)) yaw = std::get<float>(*v);
            if (panel.InputFloat("yaw", yaw)) Do(editor::SetCommand(entry + "/yaw", yaw), "yaw");
            if (panel.Button("Add path waypoint"))
                Do(editor::AddCommand(WaveObjectKind::OBSTACLE_WAYPOINT, beside, {ref.kind, ref.index, -1}));
            break;
        }
        case WaveObjectKind::DESTROYER_ZONE: vectorField("size", "size"); break;
        case WaveObjectKind::HUMAN_WAYPOINT:
        case WaveObjectKind::OBSTACLE_WAYPOINT:
            if (panel.Button("Add waypoint after")) Do(editor::AddCommand(ref.kind, beside, ref));
            break;
        default: break;
    }
    if (!IsEditorBorder(ref.kind)) {
        // The selection is cleared only when the document accepts the removal.
        if (panel.Button("Remove") && Do(editor::RemoveCommand(ref))) selected_.reset();
    }
}

// Adds an object of the chosen kind and selects it, so that its fields appear at once.
void WaveEditorSection::DrawAdd(engine::OverlayPanel& panel) {
    panel.Separator();
    std::vector<std::string> choices;
    for (const EditorAddChoice& c : kEditorAddChoices) choices.emplace_back(c.label);
    panel.Combo("new", addKind_, choices);
    panel.SameLine();
    if (!panel.Button("Add")) return;
    // The row indexes kEditorAddChoices, so it is checked before use.
    if (addKind_ < 0 || addKind_ >= static_cast<int>(choices.size())) return;
    WaveObjectKind kind = kEditorAddChoices[addKind_].kind;
    WaveObjectRef owner{};
    // An optimised wave's humans are group positions: the picked group's, else the first's.
    if (kind == WaveObjectKind::HUMAN && doc_->IsOptimised()) {
        kind = WaveObjectKind::GROUP_POSITION;
        if (selected_ && selected_->kind == WaveObjectKind::GROUP_POSITION) owner = *selected_;
    }
    // The place is the last ground point pressed, else the middle between the two borders, else
    // this fixed point. Corners at x -4, z 2 and x 4, z 12 give x 0, z 7.
    engine::Vector3 at{0.0f, 0.0f, 7.5f};
    if (lastGround_) {
        at = *lastGround_;
    } else if (auto low = doc_->PositionOf({WaveObjectKind::BORDER_LEFT_BOTTOM, 0}),
               high = doc_->PositionOf({WaveObjectKind::BORDER_RIGHT_TOP, 0});
               low && high) {
        at = (*low + *high) * 0.5f;
    }
    // Boxes are drawn centred on their position, so at 0.5 one of height 1 stands on the ground.
    if (kind == WaveObjectKind::OBSTACLE) at.y = 0.5f;
    if (!Do(editor::AddCommand(kind, at, owner))) {
        lines_ = {std::string("cannot add a ") + kEditorAddChoices[addKind_].label + " here"};
        return;
    }
    // The new object is the last of its kind.
    for (const editor::WaveObject& o : doc_->Objects()) {
        if (o.ref.kind == kind) selected_ = o.ref;
    }
}

// Draws the document's objects as they are edited, so a drag shows here before the field is
// rebuilt. Routes are joined up while walking the list, which therefore has to give the waypoints
// of one owner in a row.
void WaveEditorSection::DrawMarkers(engine::DebugDraw& draw) const {
    if (!doc_) return;
    const engine::Vector3 up{0.0f, 0.3f, 0.0f};
    std::optional<engine::Vector3> low, high;
    std::optional<engine::Vector3> routeStart, previous;
    WaveObjectRef routeOwner{};
    // Ends the route in progress. A human's patrol gets a line from the last waypoint back to the
    // first, so A, B, C is drawn as a triangle; an obstacle's path stays open.
    auto closeRoute = [&] {
        if (routeStart && previous && routeOwner.kind == WaveObjectKind::HUMAN_WAYPOINT)
            draw.Line(*previous + up, *routeStart + up, kMarkRoute);
        routeStart.reset();
        previous.reset();
    };
    for (const editor::WaveObject& o : doc_->Objects()) {
        const engine::Vector3 p = o.position;
        const std::string entry = editor::WaveDocument::PathOf(o.ref);
        if (IsEditorWaypoint(o.ref.kind)) {
            // Must run before routeOwner is overwritten, because closeRoute looks at the kind of
            // the route that is ending.
            if (!(routeOwner.kind == o.ref.kind && routeOwner.index == o.ref.index)) closeRoute();
            routeOwner = o.ref;
            if (previous) draw.Line(*previous + up, p + up, kMarkRoute);
            if (!routeStart) routeStart = p;
            previous = p;
        } else {
            closeRoute();
        }
        switch (o.ref.kind) {
            case WaveObjectKind::HUMAN:
            case WaveObjectKind::GROUP_POSITION: {
                // Gold is read from the label, either "(gold)" anywhere in it or "Gold" at its
                // start, so a change to the labels' wording changes the colours.
                const bool gold = o.label.find("(gold)") != std::string::npos || o.label.rfind("Gold", 0) == 0;
                draw.Sphere(p + up, 0.22f, gold ? kMarkGold : kMarkHuman);
                break;
            }
            case WaveObjectKind::HUMAN_WAYPOINT:
            case WaveObjectKind::OBSTACLE_WAYPOINT: draw.Sphere(p + up, 0.12f, kMarkRoute); break;
            case WaveObjectKind::EXIT: draw.Sphere(p + up, 0.5f, kMarkExit); break;
            case WaveObjectKind::TARGET: draw.Sphere(p + up, 0.5f, kMarkTarget); break;
            case WaveObjectKind::OBSTACLE:
            case WaveObjectKind::DESTROYER_ZONE: {
                // Stands in for an entry without a size, so it still shows as a box one unit wide.
                engine::Vector3 size{1.0f};
                if (auto v = doc_->Field(entry + "/size", engine::Vector3{})) size = std::get<engine::Vector3>(*v);
                float yaw = 0.0f;
                if (auto v = doc_->Field(entry + "/yaw", 0.0f)) yaw = std::get<float>(*v);
                // Box takes half the size on each axis: a size of 2, 1, 4 is passed as 1, 0.5, 2.
                draw.Box(p, size * 0.5f, engine::EulerDegrees(0.0f, yaw, 0.0f),
                         o.ref.kind == WaveObjectKind::OBSTACLE ? kMarkObstacle : kMarkZone);
                break;
            }
            // The corners are only remembered here, as the outline needs both.
            case WaveObjectKind::BORDER_LEFT_BOTTOM: low = p; break;
            case WaveObjectKind::BORDER_RIGHT_TOP: high = p; break;
        }
        if (selected_ && o.ref == *selected_) {
            draw.Sphere(p + up, 0.45f, kMarkSelected);
            draw.Line(p, p + engine::Vector3(0.0f, 1.5f, 0.0f), kMarkSelected);
        }
    }
    // The list may end on a waypoint, and that last route would otherwise lack its closing line.
    closeRoute();
    if (low && high) {
        // Just above the ground at one fixed height, whatever the height of the two corners, so
        // the outline is flat and does not sink into the floor.
        const float y = 0.02f;
        const engine::Vector3 a{low->x, y, low->z}, b{high->x, y, low->z}, c{high->x, y, high->z}, d{low->x, y, high->z};
        draw.Line(a, b, kMarkBorder);
        draw.Line(b, c, kMarkBorder);
        draw.Line(c, d, kMarkBorder);
        draw.Line(d, a, kMarkBorder);
    }
}

}  // namespace pellimo::app
