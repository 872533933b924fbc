// The input scripts' `tap NAME`: a press and a release on the centre of the named UI object,
// through the hit test; a name that is unknown or inactive is an error naming it.
#include <climits>
#include <fstream>

#include <gtest/gtest.h>

#include "GuiTestKit.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/input/ScriptedInput.h"
#include "platform/TempFolder.h"
#include "support/ProgramRun.h"

namespace {

using namespace engine::gui;

class TapTest : public guitest::GuiTest {
protected:
    TapTest() : GuiTest(540, 960) {
        runtime.AddSystem(input, INT_MIN);
        play = &CreateButton(Root(), "Play", "PLAY");
        play->gameObject().GetComponent<RectTransform>()->Place({0.8f, 0.1f}, {200, 100});
        play->onClick.Add([this] { ++playClicks; });
        hidden = &CreateButton(Root(), "Settings");
        hidden->gameObject().SetActive(false);
    }
    ~TapTest() override { runtime.RemoveSystem(input); }

    void Run(const char* text, int frames) {
        script = engine::ScriptedInput::Parse(text, "tour.txt");
        input.AddSource(script);
        for (int i = 0; i < frames; ++i) runtime.Frame(1.0 / 60.0);
        input.RemoveSource(script);
    }

    engine::Input input;
    engine::ScriptedInput script;
    Button* play;
    Button* hidden;
    int playClicks = 0;
};

TEST_F(TapTest, ATapClicksTheNamedButtonWhereverItIs) {
    engine::LogCapture log;
    Run("0.05 tap Play\n0.05 tap Play\n", 8);
    EXPECT_EQ(playClicks, 2);  // the second waits for the first one's lift
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0);
    EXPECT_FALSE(input.PointerHeld());
}

TEST_F(TapTest, AnUnknownOrInactiveNameIsAnErrorNamingIt) {
    engine::LogCapture log;
    Run("0.05 tap Shop\n0.1 tap Settings\n0.15 tap Play\n", 12);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 2);
    EXPECT_TRUE(log.Contains("tour.txt:1: tap 'Shop': no UI object has that name"));
    EXPECT_TRUE(log.Contains("tour.txt:2: tap 'Settings': the UI object is not active"));
    EXPECT_EQ(playClicks, 1);  // the run goes on
}

TEST_F(TapTest, ATapGoesThroughTheHitTestAndSaysWhatCoversItsTarget) {
    Canvas& popup = CreateCanvas(runtime.ActiveScene(), "Popup", 5);
    CreateImage(popup.gameObject(), "Fade", engine::Vector4(0, 0, 0, 0.5f)).rectTransform().Stretch();
    engine::LogCapture log;
    Run("0.05 tap Play\n0.1 tap PlayLabel\n", 10);
    EXPECT_EQ(playClicks, 0);  // the fade took both
    EXPECT_TRUE(log.Contains("tour.txt:1: tap 'Play': its centre is covered by 'Fade'"));
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0);
    // A label inside the button is no cover: tapping it clicks the button.
    popup.SetEnabled(false);
    Run("0.2 tap PlayLabel\n", 4);
    EXPECT_EQ(playClicks, 1);
}

TEST_F(TapTest, ATapNeedsALiftedFingerAndOneName) {
    for (const char* bad : {"0.1 down 0.5 0.5\n0.2 tap Play\n", "0.1 tap\n", "0.1 tap Play Now\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(engine::ScriptedInput::Parse(bad, "tour.txt"), engine::FormatError);
    }
}

// The program: a tap on a name the game's screen does not have fails the run, naming it.
TEST(TapProgramTest, AHeadlessRunWithATapOnAnUnknownNameExitsOne) {
    const testing_support::TempFolder folder;
    const std::string script = (folder / "tour.txt").string();
    std::ofstream(script) << "0.1 tap NoSuchButton\n";
    const pellimo::ProgramRun run = pellimo::Pellimo("--headless --frames 20 --data-dir " + (folder / "data").string() +
                                                     " --input-script " + script);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(script + ":1: tap 'NoSuchButton': no UI object has that name"), std::string::npos)
        << run.output;
}

}  // namespace
