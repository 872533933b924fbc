// The settings screen's switches: stored, shown by their on or off pair, sound applied to the
// master volume, vibration reported; the toggle adapter's two lists; the first click flips.
#include <gtest/gtest.h>

#include "../gui/GuiTestKit.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/gui/Toggle.h"
#include "game/UiSoundPorts.h"
#include "platform/TempFolder.h"
#include "storage/Storage.h"
#include "ui/SettingsController.h"
#include "ui/ToggleExtention.h"

namespace pellimo {
namespace {

// Keeps each volume in call order, so a test can check how often the volume was set as well as its
// last value.
struct RecordingVolume : IMasterVolume {
    std::vector<float> volumes;
    void SetMasterVolume(float v) override { volumes.push_back(v); }
};

class SettingsTest : public guitest::GuiTest {
  protected:
    // Wires by hand the fields the controller works on, and leaves Init to the tests, because some
    // of them must first write the stored switch that Init reads.
    SettingsTest() {
        storage.Enable(folder.Path());
        engine::GameObject& root = Root();
        settings = &root.AddComponent<SettingsController>();
        settings->storage = &storage;
        settings->homeButton = &engine::gui::CreateButton(root, "Home", "HOME");
        settings->SoundOn = &engine::gui::CreateImage(root, "SoundOn");
        settings->soundOnText = &engine::gui::CreateText(root, "SoundOnText", "SOUND ON");
        settings->SoundOff = &engine::gui::CreateImage(root, "SoundOff");
        settings->soundOffText = &engine::gui::CreateText(root, "SoundOffText", "SOUND OFF");
        settings->VibrOn = &engine::gui::CreateImage(root, "VibrOn");
        settings->VibrOnText = &engine::gui::CreateText(root, "VibrOnText", "ON");
        settings->VibrOff = &engine::gui::CreateImage(root, "VibrOff");
        settings->VibrOffText = &engine::gui::CreateText(root, "VibrOffText", "OFF");
        soundToggle = &engine::gui::CreateToggle(root, "SoundToggle");
        // Centred on the 1080 x 1920 screen, so the toggle's middle is the point (540, 960) that
        // the click test presses.
        soundToggle->gameObject().GetComponent<engine::gui::RectTransform>()->Place({0.5f, 0.5f}, {300, 150});
        // Sound is linked both ways: a click goes from the toggle through this adapter to
        // SoundSettings, while SoundSettings called from elsewhere sets the toggle through
        // settings->soundToggle.
        auto& adapter = soundToggle->gameObject().AddComponent<ToggleExtention>();
        adapter.toggleOn.Add([this] { settings->SoundSettings(true); });
        adapter.toggleOff.Add([this] { settings->SoundSettings(false); });
        settings->soundToggle = soundToggle;
        settings->masterVolume = &volume;
        settings->OnChangeVibrationOnOff.Add([this](bool on) { vibration.push_back(on); });
        settings->OnFromSettingsToHomeButtonClicked.Add([this] { ++homeClicks; });
    }
    // The pair is told apart by colour, not by active flags: opaque white is shown, and all four
    // components at zero is gone. The comparison is exact, so a half-faded graphic counts as
    // neither.
    static bool Shown(const engine::gui::Graphic* g) { return g->color == engine::Vector4(1.0f); }
    static bool Gone(const engine::gui::Graphic* g) { return g->color == engine::Vector4(0.0f); }

    // Declared before the storage that writes into it, so the folder is destroyed after the
    // storage.
    testing_support::TempFolder folder;
    Storage storage;
    SettingsController* settings = nullptr;
    engine::gui::Toggle* soundToggle = nullptr;
    RecordingVolume volume;
    std::vector<bool> vibration;
    int homeClicks = 0;
};

TEST_F(SettingsTest, SoundStoredOffIsShownOffAndSilencedAtInit) {
    storage.SetIsSoundEnabled(false);
    settings->Init();
    // Comparing the whole list also proves that Init sets the volume just once.
    EXPECT_EQ(volume.volumes, std::vector<float>{0.0f});
    EXPECT_TRUE(Shown(settings->SoundOff) && Shown(settings->soundOffText));
    EXPECT_TRUE(Gone(settings->SoundOn) && Gone(settings->soundOnText));
    EXPECT_EQ(vibration, std::vector<bool>{true}) << "the stored vibration (on by default) is reported";
}

TEST_F(SettingsTest, VibrationOffIsStoredShownAndReportedAndSoundRaisesNothing) {
    settings->Init();
    // Drops the report Init has just made, so the checks below see only what the calls in this
    // test raise.
    vibration.clear();
    settings->VibrationSettings(false);
    EXPECT_FALSE(storage.IsVibrationEnabled());
    EXPECT_TRUE(Shown(settings->VibrOff) && Shown(settings->VibrOffText));
    EXPECT_TRUE(Gone(settings->VibrOn) && Gone(settings->VibrOnText));
    EXPECT_EQ(vibration, std::vector<bool>{false});
    // Repeated on purpose: neither a change of sound nor writing the same value again may add to
    // the vibration reports.
    settings->SoundSettings(true);
    settings->SoundSettings(true);
    EXPECT_EQ(vibration.size(), 1u) << "sound raises no event";
    EXPECT_TRUE(storage.IsSoundEnabled());
    EXPECT_EQ(volume.volumes.back(), 1.0f);
    EXPECT_TRUE(Shown(settings->SoundOn));
}

TEST_F(SettingsTest, TheFirstClickOnTheToggleFlipsTheStoredSwitch) {
    storage.SetIsSoundEnabled(false);
    settings->Init();
    EXPECT_FALSE(soundToggle->IsOn()) << "set from the stored switch, silently";
    // No frame runs in this test, so the layout is done by hand to give the toggle its rectangle
    // before the click is aimed at it.
    canvas->Layout();
    // A toggle out of step with the stored switch would spend this click on catching up. Starting
    // from stored off, one click must already store on, and the second must store off again.
    Click({540, 960});
    EXPECT_TRUE(storage.IsSoundEnabled());
    EXPECT_EQ(volume.volumes.back(), 1.0f);
    Click({540, 960});
    EXPECT_FALSE(storage.IsSoundEnabled());
    settings->SoundSettings(true);
    EXPECT_TRUE(soundToggle->IsOn()) << "the toggle follows a switch set from elsewhere";
}

TEST_F(SettingsTest, TheToggleAdapterCallsOnlyTheListOfTheNewValue) {
    int on = 0, off = 0;
    auto& adapter = *soundToggle->gameObject().GetComponent<ToggleExtention>();
    // These join the listeners the constructor added, so each change of the toggle also runs
    // SoundSettings, here without a prior Init. The toggle starts off, which is why SetIsOn(true)
    // counts as a change.
    adapter.toggleOn.Add([&] { ++on; });
    adapter.toggleOff.Add([&] { ++off; });
    soundToggle->SetIsOn(true);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 0);
    soundToggle->SetIsOn(false);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 1);
}

TEST_F(SettingsTest, TheHomeButtonIsReported) {
    settings->Init();
    // Moved well away from the toggle in the middle of the screen, so the click can only land on
    // this button. Its centre is read after Layout, when the new place has taken effect.
    settings->homeButton->gameObject().GetComponent<engine::gui::RectTransform>()->Place({0.5f, 0.1f}, {300, 150});
    canvas->Layout();
    Click(settings->homeButton->gameObject().GetComponent<engine::gui::RectTransform>()->ScreenCenter());
    EXPECT_EQ(homeClicks, 1);
}

}  // namespace
}  // namespace pellimo
