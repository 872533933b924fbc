/*
 * Awake hooks onto the toggle's change, and CallEvents reads the state back from the toggle
 * itself; without one it raises toggleOff.
 */
#include "ui/ToggleExtention.h"

#include "engine/core/GameObject.h"
#include "engine/gui/Toggle.h"

namespace pellimo {

void ToggleExtention::Awake() {
    toggle = gameObject().GetComponent<engine::gui::Toggle>();
    if (toggle) toggle->onValueChanged.Add(*this, [this](bool) { CallEvents(); });
}

void ToggleExtention::CallEvents() {
    if (toggle && toggle->IsOn())
        toggleOn.Raise();
    else
        toggleOff.Raise();
}

}  // namespace pellimo
