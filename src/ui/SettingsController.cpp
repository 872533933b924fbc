/*
 * Each switch has one method that stores the state, sets the toggle and recolours the pictures and
 * captions; sound then goes to the master volume and vibration out as an event. Init runs both
 * with the stored values, so `storage` and `homeButton` must be set before it.
 */
#include "ui/SettingsController.h"

#include "engine/core/GameObject.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/Toggle.h"
#include "game/UiSoundPorts.h"
#include "storage/IPlayerProgressRepository.h"

namespace pellimo {
namespace {

// The pairs are switched by colour alone; their objects stay active.
const engine::Vector4 kShown{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Vector4 kGone{0.0f, 0.0f, 0.0f, 0.0f};

void ShowPair(bool active, engine::gui::Graphic* onPicture, engine::gui::Graphic* onCaption,
              engine::gui::Graphic* offPicture, engine::gui::Graphic* offCaption) {
    for (engine::gui::Graphic* g : {onCaption, onPicture})
        if (g) g->color = active ? kShown : kGone;
    for (engine::gui::Graphic* g : {offCaption, offPicture})
        if (g) g->color = active ? kGone : kShown;
}

}  // namespace

void SettingsController::Init() {
    homeButton->onClick.Add(*this, [this] { OnFromSettingsToHomeButtonClicked.Raise(); });
    // Both calls write the stored value back unchanged. The vibration call also raises
    // OnChangeVibrationOnOff, so a listener must be attached before Init to hear the starting
    // state.
    SoundSettings(storage->IsSoundEnabled());
    VibrationSettings(storage->IsVibrationEnabled());
}

void SettingsController::SoundSettings(bool active) {
    storage->SetIsSoundEnabled(active);
    if (soundToggle) soundToggle->SetIsOnWithoutNotify(active);
    ShowPair(active, SoundOn, soundOnText, SoundOff, soundOffText);
    if (masterVolume) masterVolume->SetMasterVolume(active ? 1.0f : 0.0f);
}

void SettingsController::VibrationSettings(bool active) {
    storage->SetIsVibrationEnabled(active);
    if (vibrationToggle) vibrationToggle->SetIsOnWithoutNotify(active);
    ShowPair(active, VibrOn, VibrOnText, VibrOff, VibrOffText);
    OnChangeVibrationOnOff.Raise(active);
}

void SettingsController::SetVisible(bool visible) {
    // The canvas is looked up from this object through its parents; without one the call does
    // nothing and IsVisible reports false.
    if (auto* canvas = gameObject().GetComponentInParent<engine::gui::Canvas>())
        canvas->gameObject().SetActive(visible);
}

bool SettingsController::IsVisible() const {
    auto* canvas = gameObject().GetComponentInParent<engine::gui::Canvas>();
    return canvas && canvas->gameObject().ActiveInHierarchy();
}

}  // namespace pellimo
