// Toggle: flipping, silent sets and the on/off pictures.
#include "engine/gui/Toggle.h"

#include "engine/gui/Graphic.h"

namespace engine::gui {

// Holds one flag and shows it through two optional graphics. A click goes through SetIsOn, which
// swaps the graphics before raising the event, so listeners find the new state in place.
void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    RefreshGraphics();
    onValueChanged.Raise(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    RefreshGraphics();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::RefreshGraphics() {
    if (graphic) graphic->SetEnabled(isOn_);
    if (offGraphic) offGraphic->SetEnabled(!isOn_);
}

}  // namespace engine::gui
