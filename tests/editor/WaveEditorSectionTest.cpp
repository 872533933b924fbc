// The wave editor's panel on a field: a press on a human seen through the camera picks it, a drag
// moves it over the ground, the release rebuilds the wave on the field from the edit; undo and
// replay put it back. Nothing is written without Save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/DevOverlaySections.h"
#include "app/WaveEditorSection.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DevOverlay.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/WaveController.h"
#include "humans/FieldScenario.h"
#include "humans/HumanController.h"
#include "platform/TempFolder.h"
#include "support/ContentCopy.h"

namespace pellimo::app {
namespace {

// Presses the button it is told to, once; reads the texts the panel shows.
class PressingPanel : public engine::OverlayPanel {
public:
    std::string press;
    std::vector<std::string> texts;
    void Text(std::string_view text) override { texts.emplace_back(text); }
    // Compares the whole label and clears press on the match, so a second button with the same
    // label in that pass is not clicked. A label the panel never offers simply leaves press set.
    bool Button(const char* label) override {
        if (press != label) return false;
        press.clear();
        return true;
    }
    // The value controls report no change and leave their references alone, so an edit in these
    // tests comes from the pointer or from a named button.
    bool SliderInt(const char*, int&, int, int) override { return false; }
    bool Checkbox(const char*, bool&) override { return false; }
    bool InputInt(const char*, int&) override { return false; }
    void SameLine() override {}
    void Table(const char*, int, const std::vector<std::string>&, float) override {}
};

// Carries the field and the levels of a content folder into a scenario setup; the other members of
// the setup keep their defaults.
FieldScenarioSetup LevelsOf(const std::filesystem::path& dir) {
    LoadedContent content = LoadAllContent(dir);
    FieldScenarioSetup setup;
    setup.field = content.field;
    setup.levels = content.game.levelManager;
    return setup;
}

// Runs a field, an offscreen window and a camera together. The editor is not a member: each test
// makes its own after its renderer, and both are locals, so they are gone before the fixture's
// window and field are destroyed.
class WaveEditorSectionTest : public ::testing::Test {
protected:
    // The field is built from the folder that content holds, so content has to stay declared above
    // field: members are initialised in the order of their declaration, whatever the order written
    // here.
    WaveEditorSectionTest() : field(LevelsOf(content.Dir())) {
        engine::WindowOptions options;
        options.offscreen = true;
        std::string error;
        window = engine::Window::Open(options, error);
        EXPECT_NE(window, nullptr) << error;
        const engine::Viewport vp = window->GameViewport();
        // Gives the screen the size of the game viewport, the same viewport the drawing test
        // renders to and reads its pixels from.
        engine::Screen::SetSize(vp.width, vp.height);
        engine::GameObject& eye = field.Runtime().ActiveScene().CreateGameObject("Main Camera");
        // The camera looks down at a slant, 18 down for 12 forward. Along its middle ray a point
        // 0.3 above the ground is therefore seen against ground 0.2 farther away, which is why
        // picking by the ground alone would miss raised objects.
        eye.transform.SetPosition({0.0f, 18.0f, -6.0f});
        eye.transform.LookAt({0.0f, 0.0f, 6.0f});
        camera = &eye.AddComponent<engine::Camera>();
    }

    // Turns a world point into the screen point where the camera shows it and applies it as a
    // queue of one event, so each phase is handled by itself. The world point may lie at any
    // height. The editor is not named here or in Draw, so a test has to construct it first.
    void Pointer(engine::PointerPhase phase, engine::Vector3 world) {
        const engine::Vector3 p = camera->WorldToScreenPoint(world);
        engine::InputQueue queue;
        queue.Push(engine::PointerEvent{phase, {p.x, p.y}});
        input.Apply(queue);
    }
    // Starts from a new panel, so texts hold what this one pass showed and a button name lasts for
    // one pass. To read the state after a click, the tests draw again with no button.
    void Draw(const std::string& press = {}) {
        panel = PressingPanel{};
        panel.press = press;
        engine::DrawOverlaySections(panel);
    }
    // Reads the content the running wave was built from, not the human object in the scene. With
    // no wave running it gives -99 on each axis, so a comparison fails instead of a null pointer
    // being followed.
    engine::Vector3 FieldHuman0() {
        const WaveController* wave = field.Level().CurrentWave();
        return wave ? wave->source->humans.at(0).position : engine::Vector3(-99.0f);
    }

    engine::LogCapture quiet;
    const testsupport::ContentCopy content{"editor-section"};
    FieldScenario field;
    std::unique_ptr<engine::Window> window;
    // Not owned: the component belongs to the camera object in the field's scene.
    engine::Camera* camera = nullptr;
    engine::Input input;
    PressingPanel panel;
};

TEST_F(WaveEditorSectionTest, PickDragReleaseRebuildsTheWaveAndUndoReplaysTheOldOne) {
    ASSERT_TRUE(window);
    const std::filesystem::path file = content.Dir() / "waves/Level01_Wave1.json";
    const std::string before = testing_support::ReadFile(file);
    engine::Renderer renderer;
    WaveEditorSection editor(renderer, content.Dir());
    // Had three frames not brought the wave up, FieldHuman0 would return its -99 and the assertion
    // on start would end the test here.
    field.Frames(3);
    const engine::Vector3 start = FieldHuman0();
    ASSERT_EQ(start, engine::Vector3(-0.9f, 0.0f, 6.0f));

    Draw("Edit this wave");
    Draw();
    ASSERT_TRUE(editor.CapturesPointer());
    // The drag passes through a point between start and end, so the result has to follow the last
    // pointer position and not the first step.
    const engine::Vector3 to{-2.5f, 0.0f, 8.0f};
    Pointer(engine::PointerPhase::DOWN, start);
    Pointer(engine::PointerPhase::MOVE, {-1.5f, 0.0f, 7.0f});
    Pointer(engine::PointerPhase::MOVE, to);
    Pointer(engine::PointerPhase::UP, to);
    Draw();
    field.Frames(3);
    const engine::Vector3 moved = FieldHuman0();
    // The place went from world to screen and back, hence a tolerance where the untouched start
    // could be compared exactly.
    EXPECT_NEAR(moved.x, to.x, 0.02f);
    EXPECT_NEAR(moved.z, to.z, 0.02f);
    // The human stands there on the field, not only in the wave's content.
    bool standing = false;
    // Looks for some human near the new place instead of trusting that the order of Humans()
    // matches the order in the content.
    for (const HumanController* h : field.Humans())
        standing = standing || glm::distance(h->transform().Position(), moved) < 0.1f;
    EXPECT_TRUE(standing);

    // Matches a whole text of the latest Draw, since each Draw replaces the panel. The title with
    // and without its "not saved" ending are therefore different texts.
    auto shows = [this](const std::string& text) {
        return std::find(panel.texts.begin(), panel.texts.end(), text) != panel.texts.end();
    };
    EXPECT_TRUE(shows("waves/Level01_Wave1.json (level 1, wave 1), not saved"));
    Draw("Undo");
    Draw();
    EXPECT_TRUE(shows("waves/Level01_Wave1.json (level 1, wave 1)"));  // as on disk again
    // Undo changed the edit; Replay brings it to the field. The position must now equal start
    // exactly, because undo puts back the stored value and does not compute it from the screen.
    Draw("Replay");
    field.Frames(3);
    EXPECT_EQ(FieldHuman0(), start);
    EXPECT_FALSE(editor.CapturesPointer());  // replaying: the finger is the player's again
    // The text read before the editor existed must still be there after the drag, the undo and the
    // replay.
    EXPECT_EQ(testing_support::ReadFile(file), before);
}

TEST_F(WaveEditorSectionTest, AReplayTheCheckerRefusesShowsItsLineAndKeepsTheFieldAsItWas) {
    ASSERT_TRUE(window);
    engine::Renderer renderer;
    WaveEditorSection editor(renderer, content.Dir());
    field.Frames(3);
    Draw("Edit this wave");
    // A drag off the field's borders: the checker refuses the place.
    Pointer(engine::PointerPhase::DOWN, FieldHuman0());
    Pointer(engine::PointerPhase::MOVE, {-7.0f, 0.0f, 6.0f});
    Pointer(engine::PointerPhase::UP, {-7.0f, 0.0f, 6.0f});
    Draw();
    field.Frames(3);
    // The edit and the running wave are separate: a refused edit leaves the wave's own content at
    // its exact old values.
    EXPECT_EQ(FieldHuman0(), engine::Vector3(-0.9f, 0.0f, 6.0f));
    bool refused = false;
    // The line is matched in two pieces, since the number between them comes from a screen
    // position and need not be exactly -7.
    for (const std::string& t : panel.texts)
        refused = refused || (t.find("humans[0].position = [-") != std::string::npos &&
                              t.find("outside the field borders") != std::string::npos);
    EXPECT_TRUE(refused);
}

TEST_F(WaveEditorSectionTest, AnObstacleIsPickedWhereItIsSeenAndDraggedAtItsHeightWithItsPath) {
    ASSERT_TRUE(window);
    engine::Renderer renderer;
    WaveEditorSection editor(renderer, content.Dir());
    // JumpToLevel answers with a text that is empty on success, so a failure prints its reason.
    ASSERT_EQ(JumpToLevel(field.Level(), nullptr, 7, 1), "");
    field.Frames(3);
    // A copy, not a reference: the release rebuilds the wave, and the old values are still needed
    // for comparison afterwards.
    const WaveObstacle obstacle = field.Level().CurrentWave()->source->obstacles.at(0);
    ASSERT_GT(obstacle.position.y, 0.2f);  // stands above the ground: a ground pick would miss it
    ASSERT_EQ(obstacle.path.size(), 2u);
    Draw("Edit this wave");
    const engine::Vector3 to = obstacle.position + engine::Vector3(2.0f, 0.0f, 0.0f);
    Pointer(engine::PointerPhase::DOWN, obstacle.position);
    Pointer(engine::PointerPhase::MOVE, to);
    Pointer(engine::PointerPhase::UP, to);
    Draw();
    field.Frames(3);
    const WaveObstacle& moved = field.Level().CurrentWave()->source->obstacles.at(0);
    // The drag is 2 along x alone. Height and depth must stay, which they would not if the pointer
    // were followed on the ground, and the second path point must shift by the same 2 so the path
    // keeps its shape.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(moved.position[axis], to[axis], 0.02f) << axis;
        EXPECT_NEAR(moved.path[1][axis], obstacle.path[1][axis] + (axis == 0 ? 2.0f : 0.0f), 0.02f) << axis;
    }
}

// The replay bakes the navigation mesh anew: a wider field is walkable where it was not.
TEST_F(WaveEditorSectionTest, ABorderDraggedWiderIsWalkableOnceTheWaveIsRebuilt) {
    ASSERT_TRUE(window);
    engine::Renderer renderer;
    WaveEditorSection editor(renderer, content.Dir());
    field.Frames(3);
    // The search box is just 0.05 wide, so mesh beside the point does not count, while 1.0 in
    // height forgives a surface slightly above or below it. No navigation system or no active mesh
    // counts as not walkable.
    auto walkable = [](const engine::Vector3& p) {
        const engine::NavigationSystem* nav = engine::NavigationSystem::Current();
        engine::Vector3 hit{0.0f};
        return nav && nav->ActiveNavMesh() &&
               nav->ActiveNavMesh()->SamplePosition(p, {0.05f, 1.0f, 0.05f}, &hit);
    };
    const auto borders = field.Level().CurrentWave()->source->borders;
    ASSERT_TRUE(borders);
    // Border corners are two-dimensional: their y is the world's z.
    const engine::Vector3 corner{borders->rightTop.x, 0.0f, borders->rightTop.y};
    const engine::Vector3 wider = corner + engine::Vector3(2.0f, 0.0f, 0.0f);
    // Lies 1.6 outside the old right edge and 0.4 inside the new one, and 4 back from the corner
    // along z.
    const engine::Vector3 beyond = corner + engine::Vector3(1.6f, 0.0f, -4.0f);
    ASSERT_FALSE(walkable(beyond));
    Draw("Edit this wave");
    Pointer(engine::PointerPhase::DOWN, corner);
    Pointer(engine::PointerPhase::MOVE, wider);
    Pointer(engine::PointerPhase::UP, wider);
    Draw();
    field.Frames(3);
    ASSERT_TRUE(field.Level().CurrentWave()->source->borders);
    // The border in the content and the mesh are checked apart, because a changed border alone
    // would not show that the mesh was baked again.
    EXPECT_NEAR(field.Level().CurrentWave()->source->borders->rightTop.x, wider.x, 0.02f);
    EXPECT_TRUE(walkable(beyond));
}

// The panel drawn by Dear ImGui offscreen, with an obstacle picked (its config drop-down, its size
// and yaw fields, the list of objects): kept as a PNG when PELLIMO_KEEP_SCREENSHOTS names a folder.
TEST_F(WaveEditorSectionTest, ThePanelDrawsOffscreenInItsOwnWindowLowOnTheScreen) {
    ASSERT_TRUE(window);
    engine::Renderer renderer;
    engine::DevOverlay overlay(*window);
    overlay.SetVisible(true);
    WaveEditorSection editor(renderer, content.Dir());
    ASSERT_EQ(JumpToLevel(field.Level(), nullptr, 7, 1), "");
    field.Frames(3);
    Draw("Edit this wave");
    const engine::Vector3 obstacle = field.Level().CurrentWave()->source->obstacles.at(0).position;
    // Press and release at the same point pick the obstacle without moving it, so the title
    // expected below has no "not saved" ending.
    Pointer(engine::PointerPhase::DOWN, obstacle);
    Pointer(engine::PointerPhase::UP, obstacle);
    Draw();
    ASSERT_NE(std::find(panel.texts.begin(), panel.texts.end(), "waves/Level07_Wave1.json (level 7, wave 1)"),
              panel.texts.end());

    const engine::Viewport vp = window->GameViewport();
    // The picture without the overlay is taken after the pick, so the two pictures differ by the
    // overlay and not by the selection.
    renderer.Render(window->DrawableWidth(), window->DrawableHeight(), vp);
    const engine::Image plain = renderer.ReadPixels(vp);
    engine::OverlayStats stats;
    stats.frameDelta = 1.0 / 60.0;
    // ImGui lays a window out on its first frame and shows it on the next.
    for (int i = 0; i < 3; ++i) {
        // The scene is drawn again before each overlay pass; otherwise the passes would pile up on
        // one another in the picture.
        renderer.Render(window->DrawableWidth(), window->DrawableHeight(), vp);
        overlay.Draw(stats, renderer);
    }
    const engine::Image shot = renderer.ReadPixels(vp);
    if (const char* keep = std::getenv("PELLIMO_KEEP_SCREENSHOTS")) {
        engine::WritePng(std::string(keep) + "/overlay_wave_editor.png", shot, 1);
    }
    // Gives the share of pixels that differ at all between the two pictures, in the rows from top
    // up to but not including bottom, and in the left half without its first 10 columns. With a
    // width of 400 that is 190 columns, so 100 rows compare 19,000 pixels. The cast keeps the
    // division from being done in integers, which would give 0 for any partial change.
    auto changedIn = [&](int top, int bottom) {
        int changed = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 10; x < vp.width / 2; ++x)
                changed += engine::ScreenPixel(shot, x, y) == engine::ScreenPixel(plain, x, y) ? 0 : 1;
        }
        return static_cast<double>(changed) / ((bottom - top) * (vp.width / 2 - 10));
    };
    // The editor's window covers the screen's lower part; the field's middle stays as drawn.
    EXPECT_GT(changedIn(vp.height * 64 / 100, vp.height * 80 / 100), 0.5);
    EXPECT_LT(changedIn(vp.height * 45 / 100, vp.height * 55 / 100), 0.05);
}

}  // namespace
}  // namespace pellimo::app
