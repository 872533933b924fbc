// The wave editor's document: the shipped waves written back byte for byte, the commands (move,
// set, add, remove) with undo and redo, picking on the ground, and an edited wave put into play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "game/editor/InstallWave.h"
#include "game/editor/WaveDocument.h"

namespace {

using namespace pellimo::editor;
using engine::Vector3;

// Parses wave JSON into a WaveDocument, runs commands on it through Do, Undo and Redo, and reads
// the outcome back by field path or as the text from Write. Apart from the shipped files and an
// optimised wave, the documents start from kWave, so comparing the written text with kWave shows
// whether anything changed at all. Factory functions make the commands without seeing a document;
// whether one fits is only known when Do returns true or false. The last test leaves the document
// aside and puts an edited wave into a level configuration.
std::string ReadText(const std::filesystem::path& path) {
    // Binary mode keeps line endings from being translated on Windows, which would spoil a
    // comparison byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A small wave with one of everything the editor handles.
const char* kWave = R"({
  "successCount": 2,
  "humans": [
    {"position": [-1.0, 0.0, 5.0]},
    {"position": [1.0, 0.0, 5.0], "patrolPath": [[1.0, 0.0, 5.0], [1.0, 0.0, 8.0]]},
    {"position": [0.0, 0.0, 6.0], "isGold": true}
  ],
  "exits": [
    {"position": [-4.5, 0.0, 14.0], "config": "exits/Exit.json"}
  ],
  "borders": {"leftBottom": [-5.0, 0.0, 0.0], "rightTop": [5.0, 0.0, 15.0]},
  "targets": [
    {"position": [0.0, 0.0, 10.5], "config": "exits/Target.json"}
  ],
  "destroyerZones": [
    {"center": [0.0, 4.0, 7.5], "size": [40.0, 16.0, 50.0]}
  ],
  "obstacles": [
    {"config": "obstacles/Saw.json", "position": [-2.0, 0.5, 9.0], "size": [1.4, 0.8, 0.2], "path": [[-2.0, 0.5, 9.0], [2.0, 0.5, 9.0]]}
  ]
}
)";

// Text that does not parse fails the test with the parser's own message; the file name is only a
// label, as nothing is read from disk here.
std::unique_ptr<WaveDocument> Open(const char* text = kWave) {
    std::string error;
    auto doc = WaveDocument::Parse(text, "waves/Test.json", &error);
    EXPECT_TRUE(doc) << error;
    return doc;
}

// The second argument to Field is there for its type, telling which kind of value is wanted. A
// missing field fails the check and yields -999 on each axis, which no case expects, so nothing
// empty is dereferenced.
Vector3 PointAt(const WaveDocument& doc, const std::string& path) {
    const auto v = doc.Field(path, Vector3{});
    EXPECT_TRUE(v) << path;
    return v ? std::get<Vector3>(*v) : Vector3{-999.0f};
}

TEST(WaveDocument, EveryShippedWaveIsWrittenBackByteForByte) {
    const std::filesystem::path waves = std::filesystem::path(PELLIMO_SOURCE_DIR) / "content" / "waves";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(waves)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        const std::string text = ReadText(entry.path());
        std::string error;
        const auto doc = WaveDocument::Parse(text, "waves/" + entry.path().filename().string(), &error);
        ASSERT_TRUE(doc) << error;
        // If this did not hold, saving one changed number would also rewrite lines nobody touched.
        EXPECT_EQ(doc->Write(), text) << entry.path();
    }
    // Without this, an empty folder would pass with nothing compared.
    EXPECT_GT(files, 0);
}

// Each command's effect, and undo giving back the very text it started from, redo the effect.
TEST(WaveDocument, CommandsChangeTheWaveAndUndoAndRedoThem) {
    // The command is a function that makes one, not a finished command, because Do takes ownership
    // of what it gets. The name marks the failing row in the test output.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<WaveCommand>()> command;
        std::function<void(const WaveDocument&)> expect;
    };
    // References and paths count from zero: {HUMAN, 1} is "/humans/1", the second human. A
    // waypoint has a third number, its place in the route.
    const std::vector<Case> cases = {
        {"move a human: its patrol route goes along",
         [] { return MoveCommand({WaveObjectKind::HUMAN, 1}, {2.0f, 0.0f, 6.0f}); },
         [](const WaveDocument& d) {
             EXPECT_EQ(PointAt(d, "/humans/1/position"), Vector3(2.0f, 0.0f, 6.0f));
             // The human moves from (1, 0, 5) to (2, 0, 6), a shift of (1, 0, 1), and the same
             // shift takes its waypoint from (1, 0, 8) to (2, 0, 9).
             EXPECT_EQ(PointAt(d, "/humans/1/patrolPath/1"), Vector3(2.0f, 0.0f, 9.0f));
         }},
        {"move an obstacle waypoint alone",
         [] { return MoveCommand({WaveObjectKind::OBSTACLE_WAYPOINT, 0, 1}, {3.0f, 0.5f, 9.5f}); },
         [](const WaveDocument& d) {
             EXPECT_EQ(PointAt(d, "/obstacles/0/path/1"), Vector3(3.0f, 0.5f, 9.5f));
             // The obstacle itself stays put: moving an owner takes its route along, but moving a
             // waypoint does not move the owner.
             EXPECT_EQ(PointAt(d, "/obstacles/0/position"), Vector3(-2.0f, 0.5f, 9.0f));
         }},
        {"move a border corner",
         [] { return MoveCommand({WaveObjectKind::BORDER_RIGHT_TOP, 0}, {6.0f, 0.0f, 16.0f}); },
         [](const WaveDocument& d) { EXPECT_EQ(PointAt(d, "/borders/rightTop"), Vector3(6.0f, 0.0f, 16.0f)); }},
        {"set successCount", [] { return SetCommand("/successCount", int32_t{3}); },
         [](const WaveDocument& d) {
             EXPECT_EQ(std::get<int32_t>(*d.Field("/successCount", int32_t{})), 3);
         }},
        {"set a human gold", [] { return SetCommand("/humans/0/isGold", true); },
         [](const WaveDocument& d) { EXPECT_TRUE(std::get<bool>(*d.Field("/humans/0/isGold", false))); }},
        {"set a gold human common: the field is left out",
         [] { return SetCommand("/humans/2/isGold", false); },
         [](const WaveDocument& d) {
             EXPECT_FALSE(d.Field("/humans/2/isGold", false));
             // False is what a missing isGold means, so the field is removed instead of written.
             // This human had the only isGold in kWave, hence none is left in the text.
             EXPECT_EQ(d.Write().find("isGold"), std::string::npos);
         }},
        {"set an obstacle's config",
         [] { return SetCommand("/obstacles/0/config", std::string("obstacles/Crate.json")); },
         [](const WaveDocument& d) {
             EXPECT_EQ(std::get<std::string>(*d.Field("/obstacles/0/config", std::string())), "obstacles/Crate.json");
         }},
        {"set a zone's size", [] { return SetCommand("/destroyerZones/0/size", Vector3{10.0f, 8.0f, 20.0f}); },
         [](const WaveDocument& d) { EXPECT_EQ(PointAt(d, "/destroyerZones/0/size"), Vector3(10.0f, 8.0f, 20.0f)); }},
        {"set a new field: an obstacle's yaw", [] { return SetCommand("/obstacles/0/yaw", 45.0f); },
         [](const WaveDocument& d) {
             // kWave has no yaw, so the command creates the field, and undo has to remove it again
             // rather than set it to zero.
             EXPECT_EQ(std::get<float>(*d.Field("/obstacles/0/yaw", 0.0f)), 45.0f);
         }},
        {"add a human", [] { return AddCommand(WaveObjectKind::HUMAN, {0.5f, 0.0f, 7.25f}); },
         [](const WaveDocument& d) { EXPECT_EQ(PointAt(d, "/humans/3/position"), Vector3(0.5f, 0.0f, 7.25f)); }},
        {"add an exit with the default config", [] { return AddCommand(WaveObjectKind::EXIT, {4.5f, 0.0f, 14.0f}); },
         [](const WaveDocument& d) {
             EXPECT_EQ(std::get<std::string>(*d.Field("/exits/1/config", std::string())), "exits/Exit.json");
         }},
        {"add an obstacle", [] { return AddCommand(WaveObjectKind::OBSTACLE, {1.0f, 0.5f, 4.0f}, {}, "obstacles/Spinner.json"); },
         [](const WaveDocument& d) {
             EXPECT_EQ(std::get<std::string>(*d.Field("/obstacles/1/config", std::string())), "obstacles/Spinner.json");
             // No size is given to AddCommand, so the new obstacle gets 1 on each axis.
             EXPECT_EQ(PointAt(d, "/obstacles/1/size"), Vector3(1.0f));
         }},
        {"add a waypoint to a human without a route: the route starts where it stands",
         [] { return AddCommand(WaveObjectKind::HUMAN_WAYPOINT, {-1.0f, 0.0f, 8.0f}, {WaveObjectKind::HUMAN, 0}); },
         [](const WaveDocument& d) {
             EXPECT_EQ(PointAt(d, "/humans/0/patrolPath/0"), Vector3(-1.0f, 0.0f, 5.0f));
             // One command writes two points here, so a single undo has to take back both of them
             // and the new patrolPath field.
             EXPECT_EQ(PointAt(d, "/humans/0/patrolPath/1"), Vector3(-1.0f, 0.0f, 8.0f));
         }},
        {"add a waypoint after the first of a route",
         [] {
             return AddCommand(WaveObjectKind::OBSTACLE_WAYPOINT, {0.0f, 0.5f, 11.0f}, {WaveObjectKind::OBSTACLE, 0, 0});
         },
         [](const WaveDocument& d) {
             EXPECT_EQ(PointAt(d, "/obstacles/0/path/1"), Vector3(0.0f, 0.5f, 11.0f));
             // The new point takes index 1, and the old end of the route moves from index 1 to 2.
             EXPECT_EQ(PointAt(d, "/obstacles/0/path/2"), Vector3(2.0f, 0.5f, 9.0f));
         }},
        {"remove a human: the next takes its place", [] { return RemoveCommand({WaveObjectKind::HUMAN, 0}); },
         [](const WaveDocument& d) {
             EXPECT_EQ(PointAt(d, "/humans/0/position"), Vector3(1.0f, 0.0f, 5.0f));
             // Three humans have become two, so index 2 is gone. Field is asked directly because
             // PointAt would count a missing value as a failure.
             EXPECT_FALSE(d.Field("/humans/2/position", Vector3{}));
         }},
        {"remove a target", [] { return RemoveCommand({WaveObjectKind::TARGET, 0}); },
         [](const WaveDocument& d) { EXPECT_FALSE(d.Field("/targets/0/position", Vector3{})); }},
        {"remove a route's waypoints: the last one takes the route away",
         [] { return RemoveCommand({WaveObjectKind::HUMAN_WAYPOINT, 1, 0}); },
         [](const WaveDocument& d) { EXPECT_EQ(PointAt(d, "/humans/1/patrolPath/0"), Vector3(1.0f, 0.0f, 8.0f)); }},
    };
    // Each case has a document of its own, so CanUndo being false after one Undo proves that the
    // command left exactly one step.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = Open();
        ASSERT_TRUE(doc->Do(c.command()));
        c.expect(*doc);
        const std::string edited = doc->Write();
        // Guards the undo check below, which a command that did nothing would pass as well.
        EXPECT_NE(edited, kWave);
        ASSERT_TRUE(doc->Undo());
        // Comparing the whole text also catches a field that comes back in another place or with
        // its number written differently.
        EXPECT_EQ(doc->Write(), kWave);
        EXPECT_FALSE(doc->CanUndo());
        ASSERT_TRUE(doc->Redo());
        EXPECT_EQ(doc->Write(), edited);
        EXPECT_FALSE(doc->CanRedo());
    }
}

TEST(WaveDocument, RouteLosingItsLastPointLosesTheField) {
    auto doc = Open();
    // The higher index goes first: removing point 0 first would move the other one down to 0, and
    // index 1 would then point past the end.
    ASSERT_TRUE(doc->Do(RemoveCommand({WaveObjectKind::HUMAN_WAYPOINT, 1, 1})));
    ASSERT_TRUE(doc->Do(RemoveCommand({WaveObjectKind::HUMAN_WAYPOINT, 1, 0})));
    // An empty list must not stay behind. Only this human had a patrolPath, so the word must be
    // gone from the text.
    EXPECT_EQ(doc->Write().find("patrolPath"), std::string::npos);
}

// Commands that do not fit change nothing and leave no step to undo.
TEST(WaveDocument, CommandsThatDoNotFitAreRefused) {
    // Each of these commands can be made but does not fit kWave. The path "successCount" lacks its
    // leading slash, for instance, and the saw's route has waypoints 0 and 1, so 2 is the first
    // past its end.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<WaveCommand>()>>> cases = {
        {"move an object that is not there", [] { return MoveCommand({WaveObjectKind::EXIT, 5}, Vector3{0.0f}); }},
        {"text into a number", [] { return SetCommand("/successCount", std::string("many")); }},
        {"a fraction into a whole number", [] { return SetCommand("/successCount", 2.5f); }},
        {"a field of an entry that is not there", [] { return SetCommand("/humans/9/isGold", true); }},
        {"a bad path", [] { return SetCommand("successCount", int32_t{1}); }},
        {"remove the borders", [] { return RemoveCommand({WaveObjectKind::BORDER_LEFT_BOTTOM, 0}); }},
        {"remove past the end", [] { return RemoveCommand({WaveObjectKind::OBSTACLE_WAYPOINT, 0, 2}); }},
        {"a waypoint to a human that is not there",
         [] { return AddCommand(WaveObjectKind::HUMAN_WAYPOINT, Vector3{0.0f}, {WaveObjectKind::HUMAN, 7}); }},
    };
    for (const auto& [name, command] : cases) {
        SCOPED_TRACE(name);
        auto doc = Open();
        EXPECT_FALSE(doc->Do(command()));
        EXPECT_EQ(doc->Write(), kWave);
        EXPECT_FALSE(doc->CanUndo());
        // The revision also has to stay at its starting 0, or a refused command would look like a
        // change.
        EXPECT_EQ(doc->Revision(), 0u);
    }
    // An optimised wave takes new humans into its groups, never as placements.
    auto optimised = Open(R"({"isOptimised": true, "humanParents": [{"name": "HumansParent", "positions": [[0.0, 0.0, 5.0]]}]})");
    EXPECT_FALSE(optimised->Do(AddCommand(WaveObjectKind::HUMAN, Vector3{0.0f})));
    // The reference names group 0. Its one position has index 0, so the new one becomes index 1.
    ASSERT_TRUE(optimised->Do(AddCommand(WaveObjectKind::GROUP_POSITION, {1.0f, 0.0f, 5.0f}, {WaveObjectKind::GROUP_POSITION, 0})));
    EXPECT_EQ(PointAt(*optimised, "/humanParents/0/positions/1"), Vector3(1.0f, 0.0f, 5.0f));
}

TEST(WaveDocument, ADragIsOneStepAndANewEditDropsTheRedo) {
    auto doc = Open();
    const WaveObjectRef exit{WaveObjectKind::EXIT, 0};
    // The shared key "drag" folds the three moves into one undo step, though each is applied at
    // once.
    for (float x : {-4.0f, -3.5f, -3.0f}) ASSERT_TRUE(doc->Do(MoveCommand(exit, {x, 0.0f, 14.0f}), "drag"));
    // Closes the step. Without it the next move, which has the same key, would be merged into the
    // first drag.
    doc->EndMerge();
    ASSERT_TRUE(doc->Do(MoveCommand(exit, {-2.0f, 0.0f, 14.0f}), "drag"));  // a second drag
    ASSERT_TRUE(doc->Undo());
    // Undoing the second drag goes back to where the first one ended, x = -3, and not to a point
    // along the way. The next undo goes straight to the starting -4.5.
    EXPECT_EQ(PointAt(*doc, "/exits/0/position"), Vector3(-3.0f, 0.0f, 14.0f));
    ASSERT_TRUE(doc->Undo());
    EXPECT_EQ(doc->Write(), kWave);
    // Two steps were undone and one is redone, so one is still waiting when the new edit comes;
    // that one must be dropped.
    ASSERT_TRUE(doc->Redo());
    ASSERT_TRUE(doc->Do(SetCommand("/successCount", int32_t{1})));
    EXPECT_FALSE(doc->CanRedo());
    EXPECT_EQ(doc->UndoLabel(), "set /successCount");
}

TEST(WaveDocument, EditedNumbersKeepThreeDecimals) {
    auto doc = Open();
    // Two thirds is rounded to 0.667, while 0.1 gets no float tail and whole numbers keep their
    // ".0" as in the shipped files.
    ASSERT_TRUE(doc->Do(MoveCommand({WaveObjectKind::HUMAN, 0}, {0.1f, 0.0f, 2.0f / 3.0f})));
    EXPECT_NE(doc->Write().find(R"({"position": [0.1, 0.0, 0.667]})"), std::string::npos) << doc->Write();
}

TEST(WaveDocument, PicksTheNearestObjectOnTheGround) {
    auto doc = Open();
    // A click between two humans goes to the nearer; the height of what is picked does not count.
    EXPECT_EQ(doc->PickNear({-0.8f, 0.0f, 5.1f}, 0.6f), (WaveObjectRef{WaveObjectKind::HUMAN, 0}));
    // The saw stands at height 0.5, yet only the 0.1 along the ground counts. Its first waypoint
    // lies on the same spot, and the obstacle is the one picked.
    EXPECT_EQ(doc->PickNear({-2.1f, 0.0f, 9.0f}, 0.6f), (WaveObjectRef{WaveObjectKind::OBSTACLE, 0}));
    // The second waypoint at (1, 0, 8) is 0.2 away, while the human it belongs to is 2.8 away and
    // out of reach.
    EXPECT_EQ(doc->PickNear({1.0f, 0.0f, 7.8f}, 0.6f), (WaveObjectRef{WaveObjectKind::HUMAN_WAYPOINT, 1, 1}));
    // The nearest object, the human at (1, 0, 5), is about 3.6 away, beyond the radius of 0.6, so
    // nothing is picked.
    EXPECT_FALSE(doc->PickNear({3.0f, 0.0f, 2.0f}, 0.6f));
    // Every object is listed, in file order, with a label.
    const std::vector<WaveObject> objects = doc->Objects();
    ASSERT_FALSE(objects.empty());
    EXPECT_EQ(objects[0].label, "human 1");
    // A human's waypoints come right after it: index 1 is human 2, 2 and 3 are its waypoints, 4 is
    // human 3. Labels count from one, references from zero.
    EXPECT_EQ(objects[2].label, "human 2 waypoint 1");
    EXPECT_EQ(objects[4].label, "human 3 (gold)");
    // The border corner closes the list, although the borders stand before the targets in the
    // text.
    EXPECT_EQ(objects.back().label, "border right-top");
}

TEST(InstallWave, LevelsPlayingTheFileGetTheEditedWaveInBothLists) {
    // Returns a pointer to a wave that can still be changed, so the test can edit it before
    // installing; the levels hold theirs as const.
    auto wave = [](const char* file) {
        auto w = std::make_shared<pellimo::WaveTemplate>();
        w->file = file;
        return w;
    };
    auto level = [](std::vector<std::shared_ptr<const pellimo::WaveTemplate>> waves) {
        auto l = std::make_shared<pellimo::Level>();
        l->waves = std::move(waves);
        return std::shared_ptr<const pellimo::Level>(l);
    };
    const auto first = level({wave("waves/A.json"), wave("waves/B.json")});
    const auto other = level({wave("waves/C.json")});
    pellimo::LevelManagerConfig config;
    // Both lists share the same two level objects in opposite order, so the level to change is at
    // index 0 in one and at index 1 in the other.
    config.levels = {first, other};
    config.bakedRandomLevels = {other, first};
    auto edited = wave("waves/B.json");
    edited->successCount = 9;
    // Two is the number of list entries replaced: only one distinct level plays B.json, but it is
    // in both lists.
    EXPECT_EQ(InstallWave(config, edited), 2);
    EXPECT_EQ(config.levels[0]->waves[1], edited);
    // Waves with another file name are not copied; the new level points to the same object as the
    // old one.
    EXPECT_EQ(config.levels[0]->waves[0], first->waves[0]);
    EXPECT_EQ(config.bakedRandomLevels[1], config.levels[0]);  // one copy, in both lists
    // A level that does not play the file stays the same object.
    EXPECT_EQ(config.levels[1], other);
    EXPECT_EQ(first->waves[1]->successCount, 1);  // the level as read is left as it was
}

}  // namespace
