// Toggle: an on/off switch. A click flips it and raises onValueChanged(isOn); SetIsOn raises it
// only on a change; SetIsOnWithoutNotify sets it silently (a screen restoring a stored setting).
// `graphic` is drawn while on and `offGraphic` while off (either may be null).
#pragma once

#include "engine/core/Event.h"
#include "engine/gui/Selectable.h"

namespace engine::gui {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Graphic* graphic = nullptr;
    Graphic* offGraphic = nullptr;
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& e) override;
    void Awake() override { RefreshGraphics(); }

private:
    void RefreshGraphics();
    bool isOn_ = false;
};

}  // namespace engine::gui
