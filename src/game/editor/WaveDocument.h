// WaveDocument: one wave file open in the wave editor, and the edits made to it.
//
// The document keeps the file's JSON as read (its keys in their order, numbers as written), so a
// wave loaded and written again unchanged gives back the same bytes. Every change is a command
// (move, set, add, remove) applied through Do(); each is one step of the undo and redo stacks.
// Objects are addressed by WaveObjectRef; fields by their path in the file ("/successCount",
// "/obstacles/0/size"). Nothing here draws: the overlay's editor section drives it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace pellimo::editor {

// What can be picked on the field. Waypoints belong to a human's patrol route or an obstacle's
// path; a group position is one place of an optimised wave's layout group.
enum class WaveObjectKind {
    HUMAN,
    GROUP_POSITION,
    HUMAN_WAYPOINT,
    EXIT,
    TARGET,
    OBSTACLE,
    OBSTACLE_WAYPOINT,
    DESTROYER_ZONE,
    BORDER_LEFT_BOTTOM,
    BORDER_RIGHT_TOP,
};

const char* WaveObjectKindName(WaveObjectKind kind);

struct WaveObjectRef {
    WaveObjectKind kind = WaveObjectKind::HUMAN;
    int index = 0;  // in its list (the group for a group position, the owner for a waypoint)
    int sub = -1;   // the position in the group, or the waypoint in its route
    bool operator==(const WaveObjectRef&) const = default;
};

struct WaveObject {
    WaveObjectRef ref;
    std::string label;  // "human 3 (gold)", "exit 1", "obstacle 2 waypoint 1"
    engine::Vector3 position{0.0f};
};

using FieldValue = std::variant<int32_t, float, bool, std::string, engine::Vector3>;

// One change of the document. Apply returns false (and changes nothing) when the command does
// not fit the document (an object that is not there, a field of the wrong kind).
class WaveCommand {
public:
    virtual ~WaveCommand() = default;
    virtual bool Apply(nlohmann::ordered_json& wave) const = 0;
    virtual std::string Describe() const = 0;
};

// Puts an object at `to`; a human's patrol route or an obstacle's path goes along with it.
std::unique_ptr<WaveCommand> MoveCommand(WaveObjectRef ref, engine::Vector3 to);
// Sets the field at `path` (a JSON pointer into the file) to `value`, adding the key when it is
// missing; a human's "isGold" set false is left out, as the shipped waves write it.
std::unique_ptr<WaveCommand> SetCommand(std::string path, FieldValue value);
// Adds an object of `kind` at `at`: a human, an exit, a target, an obstacle with the config
// `config` ("obstacles/Crate.json"), a destroyer zone; a waypoint after waypoint `owner.sub` of
// the owner's route (at its end when -1); a group position to group `owner.index`.
std::unique_ptr<WaveCommand> AddCommand(WaveObjectKind kind, engine::Vector3 at, WaveObjectRef owner = {},
                                        std::string config = {});
// Removes an object (borders cannot be removed).
std::unique_ptr<WaveCommand> RemoveCommand(WaveObjectRef ref);

class WaveDocument {
public:
    // Reads a wave file's text; null with `error` set when it is not a JSON object.
    static std::unique_ptr<WaveDocument> Parse(std::string_view text, std::string file, std::string* error);
    ~WaveDocument();
    WaveDocument(const WaveDocument&) = delete;
    WaveDocument& operator=(const WaveDocument&) = delete;

    // The wave's content-relative path ("waves/Level03_Wave1.json").
    const std::string& File() const { return file_; }
    // The file's text in the shipped layout: one key per line, each entry of a list on a line.
    std::string Write() const;

    // Every object that has a place on the field, in file order.
    std::vector<WaveObject> Objects() const;
    std::optional<engine::Vector3> PositionOf(const WaveObjectRef& ref) const;
    // The object nearest to `ground` (x and z) within `radius`, or none.
    std::optional<WaveObjectRef> PickNear(engine::Vector3 ground, float radius) const;
    // The path of an object's entry ("/humans/3"), for its fields.
    static std::string PathOf(const WaveObjectRef& ref);
    // The value at `path`, or none when there is none of that kind.
    std::optional<FieldValue> Field(const std::string& path, FieldValue kindOf) const;
    // Whether the wave lays its humans out from groups (isOptimised).
    bool IsOptimised() const;

    // Applies `command` as one undo step. With `merge`, a command following one of the same
    // merge key folds into that step (a drag is one step however many frames it lasts).
    bool Do(std::unique_ptr<WaveCommand> command, std::string_view mergeKey = {});
    bool Undo();
    bool Redo();
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The description of the step Undo or Redo would take back or make again.
    std::string UndoLabel() const;
    std::string RedoLabel() const;
    // Counts every change (done, undone, redone): the replay and the markers follow it.
    uint64_t Revision() const { return revision_; }
    // Ends the merging of the step on top (a drag released).
    void EndMerge() { mergeKey_.clear(); }

private:
    struct Step;
    WaveDocument();

    std::string file_;
    std::unique_ptr<nlohmann::ordered_json> wave_;
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    std::string mergeKey_;
    uint64_t revision_ = 0;
};

// The hand-laid layout of the content files: an object of one key per line, a list of entries
// one entry per line, everything below that on the entry's line.
std::string WriteLaidOutJson(const nlohmann::ordered_json& value);

}  // namespace pellimo::editor
