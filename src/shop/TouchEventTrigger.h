// TouchEventTrigger: a panel's pointer-down as an event list, for screens that answer a tap
// anywhere on them (the reward screen). The panel needs a raycast target (a transparent image
// catches) for the press to reach it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/gui/PointerEvents.h"

namespace pellimo {

class TouchEventTrigger : public engine::Component, public engine::gui::IPointerDownHandler {
  public:
    engine::Event<> onPointerDown;
    void OnPointerDown(const engine::gui::PointerEventData&) override { onPointerDown.Raise(); }
};

}  // namespace pellimo
