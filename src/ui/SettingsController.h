// SettingsController: the settings screen: sound and vibration switches stored through the
// storage, sound applied at once through the master volume, vibration reported to the game
// controller, each switch shown by its on-picture and caption or its off-picture and caption. It
// sits on a canvas of its own, outside the UI controller's Init sweep; the game controller
// initialises it.
//
// Both switches also set their toggle without notifying, from Init on: the first click on each
// flips the stored state (a toggle left at its default would first "switch" to what is already
// stored), and a switch set from elsewhere never leaves its toggle showing the other state.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/IScreenController.h"

namespace engine::gui {
class Button;
class Graphic;
class Toggle;
}  // namespace engine::gui

namespace pellimo {

class IMasterVolume;
class IPlayerProgressRepository;

class SettingsController : public engine::Component, public IScreenController {
  public:
    IPlayerProgressRepository* storage = nullptr;  // IsSoundEnabled, IsVibrationEnabled
    engine::gui::Button* homeButton = nullptr;
    engine::gui::Graphic* SoundOn = nullptr;
    engine::gui::Graphic* soundOnText = nullptr;
    engine::gui::Graphic* SoundOff = nullptr;
    engine::gui::Graphic* soundOffText = nullptr;
    engine::gui::Graphic* VibrOn = nullptr;
    engine::gui::Graphic* VibrOnText = nullptr;
    engine::gui::Graphic* VibrOff = nullptr;
    engine::gui::Graphic* VibrOffText = nullptr;
    engine::gui::Toggle* soundToggle = nullptr;      // may be null
    engine::gui::Toggle* vibrationToggle = nullptr;  // may be null
    IMasterVolume* masterVolume = nullptr;           // null until sound is in the scene
    engine::Event<> OnFromSettingsToHomeButtonClicked;
    engine::Event<bool> OnChangeVibrationOnOff;

    void Init() override;
    // Stores, shows and applies (master volume 1 or 0) the sound switch; raises nothing.
    void SoundSettings(bool active);
    // Stores and shows the vibration switch and raises OnChangeVibrationOnOff(active).
    void VibrationSettings(bool active);
    // Opens or closes the screen: its own canvas is shown (drawn and hit) or not.
    void SetVisible(bool visible);
    bool IsVisible() const;
};

}  // namespace pellimo
