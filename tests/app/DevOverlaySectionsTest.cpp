// The developer overlay's game sections: the level jump lands on the asked level and wave (and
// refuses ones that do not exist), the humans section lists the wave's humans, and the overlay
// with those sections draws offscreen (kept as a PNG when PELLIMO_KEEP_SCREENSHOTS names a folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DevOverlaySections.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DevOverlay.h"
#include "engine/render/Light.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/GameController.h"
#include "game/WaveController.h"
#include "humans/FieldScenario.h"

namespace pellimo::app {
namespace {

// Exercises level jumps and the overlay's game sections on a FieldScenario built from the shipped
// content. Each JumpTest asks JumpToLevel for a one-based level and wave, runs a few frames and
// reads the zero-based ids back from the level controller. OverlaySectionsTest shares that fixture
// and draws GameOverlaySections in two ways: into a RecordingPanel that keeps the cells and
// presses one named control, and through the real overlay on an offscreen window. A
// GameOverlaySections object has to be alive when DrawOverlaySections is called, as the sections
// are not passed to it.
FieldScenarioSetup ShippedLevels() {
    LoadedContent content = LoadAllContent(std::filesystem::path(PELLIMO_SOURCE_DIR) / "content");
    FieldScenarioSetup setup;
    setup.field = content.field;
    setup.levels = content.game.levelManager;
    return setup;
}

class JumpTest : public ::testing::Test {
protected:
    JumpTest() : field(ShippedLevels()) {
        // Added in the constructor body, when requests already holds zero, so it counts each
        // level-state request the test itself causes.
        field.Level().OnRequestChangeLevelState.Add([this](LevelState) { ++requests; });
    }
    // Takes the one-based number that JumpToLevel takes: 13 reads getLevel(12).
    const Level& LevelAt(int number) { return field.Level().Setup().config->getLevel(number - 1); }

    // Declared before field, so it exists while the scenario is built and is destroyed after it.
    engine::LogCapture quiet;
    FieldScenario field;
    int requests = 0;
};

TEST_F(JumpTest, LandsOnTheLevelAndWaveWithTheirHumansAndResumesAPausedGame) {
    // The test jumps to wave 2 and later reads waves[1], so a shorter level has to stop it here.
    ASSERT_GE(LevelAt(13).waves.size(), 2u);
    engine::GameObject& holder = field.Runtime().ActiveScene().CreateGameObject("Game");
    holder.SetActive(false);  // not started: it would perform the requests a second time
    GameController& game = holder.AddComponent<GameController>();
    game.SetState(GameState::PAUSE);

    EXPECT_EQ(JumpToLevel(field.Level(), &game, 13, 2), "");
    // Read before any frame runs, so the change from PAUSE to PLAY is made inside JumpToLevel.
    EXPECT_EQ(game.State(), GameState::PLAY);
    field.Frames(3);

    EXPECT_EQ(field.Level().CurrentLevelId(), 12);
    EXPECT_EQ(field.Level().CurrentWaveId(), 1);
    ASSERT_NE(field.Level().CurrentWave(), nullptr);
    // The ids alone could be right with the wrong wave loaded; the source ties the live wave to
    // the second entry of level 13.
    EXPECT_EQ(field.Level().CurrentWave()->source, LevelAt(13).waves[1]);
    const std::vector<HumanRow> rows = ListWaveHumans(field.Level());
    // Without this an empty wave would pass: zero rows would equal a count of zero and the loop
    // would check nothing.
    EXPECT_GT(field.Level().HumansCountAtStart(), 0);
    EXPECT_EQ(static_cast<int>(rows.size()), field.Level().HumansCountAtStart());
    for (const HumanRow& r : rows) {
        EXPECT_TRUE(r.state == HumanState::IDLE || r.state == HumanState::PATROL) << r.name;
    }
}

TEST_F(JumpTest, RefusesLevelsAndWavesThatDoNotExistAndRequestsNothing) {
    const int wavesOfThree = static_cast<int>(LevelAt(3).waves.size());
    struct Case {
        int level, wave;
        const char* names;  // part of the message
    };
    // Both ends of each range are tried. Level kMaxLevelIndex + 2 becomes index kMaxLevelIndex +
    // 1, the first past the maximum, and wavesOfThree + 1 is the first wave past the last of level
    // 3.
    const Case cases[] = {
        {0, 1, "level 0"},
        {-4, 1, "level -4"},
        {LevelController::kMaxLevelIndex + 2, 1, "does not exist"},
        {3, 0, "no wave 0"},
        {3, wavesOfThree + 1, "no wave"},
    };
    for (const Case& c : cases) {
        const std::string error = JumpToLevel(field.Level(), nullptr, c.level, c.wave);
        EXPECT_NE(error.find(c.names), std::string::npos) << c.level << "/" << c.wave << ": " << error;
    }
    // Gives a wrongly queued request time to show before the counter and ids are read.
    field.Frames(3);
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(field.Level().CurrentLevelId(), 0);
    EXPECT_EQ(field.Level().CurrentWaveId(), 0);
}

TEST_F(JumpTest, LeavingAStartedBonusLevelStopsItsCountdown) {
    int bonus = 0;
    // Stops at the first bonus level among the first eight; if level 5 is one, bonus becomes 5 and
    // the loop ends. Zero means none was found.
    for (int n = 1; n <= 8 && !bonus; ++n) bonus = LevelAt(n).isBonus ? n : 0;
    ASSERT_GT(bonus, 0) << "the shipped levels have a bonus level";
    ASSERT_EQ(JumpToLevel(field.Level(), nullptr, bonus, 1), "");
    field.Frames(3);
    field.Level().StartBonusLevel();
    // The countdown must be seen running here, or the paused clock at the end would prove nothing
    // about the jump.
    ASSERT_FALSE(field.Level().Clock().IsPaused());

    ASSERT_EQ(JumpToLevel(field.Level(), nullptr, 1, 1), "");
    field.Frames(3);
    EXPECT_EQ(field.Level().CurrentLevelId(), 0);
    EXPECT_FALSE(field.Level().IsBonusLevelStarted());
    EXPECT_TRUE(field.Level().Clock().IsPaused());
    ASSERT_NE(field.Level().CurrentWave(), nullptr);
    EXPECT_EQ(field.Level().CurrentWave()->source, LevelAt(1).waves[0]);
}

// Records what the sections draw; presses the button it is told to.
class RecordingPanel : public engine::OverlayPanel {
public:
    std::vector<std::string> texts;
    // One flat list of cells per Table call, row after row with the header first.
    std::vector<std::vector<std::string>> tables;
    std::string press;   // a button or checkbox to press
    void Text(std::string_view text) override { texts.emplace_back(text); }
    bool Button(const char* label) override { return press == label; }
    bool SliderInt(const char*, int&, int, int) override { return false; }
    // Flips the caller's value and reports the change, so a second press of the same label undoes
    // the first.
    bool Checkbox(const char* label, bool& value) override {
        if (press != label) return false;
        value = !value;
        return true;
    }
    // Writes 2 through the reference yet returns false, so the level field changes without being
    // reported as edited. The section keeps the value for the next draw.
    bool InputInt(const char* label, int& value) override {
        if (std::string(label) == "level") value = 2;
        return false;
    }
    void SameLine() override {}
    void Table(const char*, int, const std::vector<std::string>& cells, float) override { tables.push_back(cells); }
};

class OverlaySectionsTest : public JumpTest {};

TEST_F(OverlaySectionsTest, ListHumansByStateWithPositionsAndJumpFromTheButton) {
    std::string error;
    engine::WindowOptions options;
    options.offscreen = true;
    auto window = engine::Window::Open(options, error);
    ASSERT_NE(window, nullptr) << error;
    // Locals are destroyed in reverse, so the sections go before the renderer they were given, and
    // the window goes last.
    engine::Renderer renderer;
    GameOverlaySections sections(renderer);

    RecordingPanel panel;
    engine::DrawOverlaySections(panel);
    const int humans = field.Level().HumansCountAtStart();
    ASSERT_GT(humans, 0);
    ASSERT_EQ(panel.tables.size(), 2u);
    // States: header and one row per state present; level 1's humans all stand idle.
    EXPECT_EQ(panel.tables[0], (std::vector<std::string>{"state", "humans", "IDLE", std::to_string(humans)}));
    const std::vector<std::string>& table = panel.tables[1];
    // Three columns per row, name, state and position, with one extra row for the header. Human 0
    // therefore sits in cells 3, 4 and 5.
    ASSERT_EQ(static_cast<int>(table.size()), 3 * (humans + 1));
    const std::vector<HumanRow> rows = ListWaveHumans(field.Level());
    for (int i = 0; i < humans; ++i) {
        EXPECT_EQ(table[static_cast<size_t>(3 * (i + 1))], rows[static_cast<size_t>(i)].name);
        EXPECT_EQ(table[static_cast<size_t>(3 * (i + 1) + 1)], "IDLE");
        char x[16];
        // The position cell must start with x in this same format: 1.5 gives two spaces and 1.50.
        // Six characters hold -99.99 to 999.99; a wider x would not match the six compared.
        std::snprintf(x, sizeof x, "%6.2f", rows[static_cast<size_t>(i)].position.x);
        EXPECT_EQ(table[static_cast<size_t>(3 * (i + 1) + 2)].substr(0, 6), x);
    }

    // The level field was set to 2 by the panel; the button jumps there.
    panel = RecordingPanel{};
    panel.press = "Jump";
    engine::DrawOverlaySections(panel);
    field.Frames(3);
    EXPECT_EQ(field.Level().CurrentLevelId(), 1);
    // The sections are drawn only once after the press is set, so the message has to appear in the
    // same pass as the button. The panel never touches the wave field, hence wave 1.
    EXPECT_NE(std::find(panel.texts.begin(), panel.texts.end(), "jumped to level 2, wave 1"), panel.texts.end());
}

TEST_F(OverlaySectionsTest, TheOverlayWithTheGameSectionsAndDebugLinesDrawsOffscreen) {
    std::string error;
    engine::WindowOptions options;
    options.offscreen = true;
    auto window = engine::Window::Open(options, error);
    ASSERT_NE(window, nullptr) << error;
    const engine::Viewport vp = window->GameViewport();
    engine::Screen::SetSize(vp.width, vp.height);
    engine::Scene& scene = field.Runtime().ActiveScene();
    engine::GameObject& camera = scene.CreateGameObject("Main Camera");
    camera.transform.SetPosition({0.0f, 18.0f, -10.0f});
    camera.transform.LookAt({0.0f, 0.0f, 2.0f});
    camera.AddComponent<engine::Camera>();
    scene.CreateGameObject("Sun").AddComponent<engine::Light>();
    engine::Renderer renderer;
    engine::DevOverlay overlay(*window);
    GameOverlaySections sections(renderer);
    overlay.SetVisible(true);
    // Both debug drawings on: the physics shapes and the navigation mesh show as lines.
    for (const char* toggle : {"physics shapes", "navigation mesh"}) {
        // A recording panel flips the checkboxes without simulated mouse input; a fresh one per
        // label presses a single control in each pass.
        RecordingPanel panel;
        panel.press = toggle;
        engine::DrawOverlaySections(panel);
    }
    ASSERT_TRUE(renderer.DebugLinesEnabled());
    engine::OverlayStats stats;
    stats.frameDelta = 1.0 / 60.0;

    // The debug lines are already on and the overlay is not drawn, so what differs between this
    // picture and the later one comes from the overlay.
    renderer.Render(window->DrawableWidth(), window->DrawableHeight(), vp);
    const engine::Image plain = renderer.ReadPixels(vp);

    // ImGui lays a window out on its first frame and shows it on the next.
    for (int i = 0; i < 3; ++i) {
        renderer.Render(window->DrawableWidth(), window->DrawableHeight(), vp);
        overlay.Draw(stats, renderer);
    }
    const engine::Image shot = renderer.ReadPixels(vp);
    EXPECT_GT(renderer.Stats().debugLines, 100);
    if (const char* keep = std::getenv("PELLIMO_KEEP_SCREENSHOTS")) {
        engine::WritePng(std::string(keep) + "/overlay_game.png", shot, 1);
    }
    // The panel with the three sections reaches well down the screen: rows far below the built-in
    // lines changed from the plain frame.
    int changed = 0;
    for (int y = 300; y < 400; ++y) {
        for (int x = 20; x < 200; ++x) changed += engine::ScreenPixel(shot, x, y) == engine::ScreenPixel(plain, x, y) ? 0 : 1;
    }
    // The block is 180 by 100, or 18000 pixels, and more than a quarter of them, 4500, must
    // differ.
    EXPECT_GT(changed, 180 * 100 / 4);

    // Both off again: nothing is collected any more.
    for (const char* toggle : {"physics shapes", "navigation mesh"}) {
        RecordingPanel panel;
        panel.press = toggle;
        engine::DrawOverlaySections(panel);
    }
    EXPECT_FALSE(renderer.DebugLinesEnabled());
    // The line count comes from rendering, so a new frame is needed before it can read zero.
    renderer.Render(window->DrawableWidth(), window->DrawableHeight(), vp);
    EXPECT_EQ(renderer.Stats().debugLines, 0);
}

}  // namespace
}  // namespace pellimo::app
