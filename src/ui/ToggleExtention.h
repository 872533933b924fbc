// ToggleExtention: turns a toggle's change into one of two event lists, one for on and one for
// off (the screen's bindings fill them). The new value itself is not passed on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine::gui {
class Toggle;
}

namespace pellimo {

class ToggleExtention : public engine::Component {
  public:
    engine::gui::Toggle* toggle = nullptr;  // the toggle of the same object, taken at creation
    engine::Event<> toggleOn;
    engine::Event<> toggleOff;

    // Raises toggleOn when the toggle is on, toggleOff when it is off.
    void CallEvents();

    void Awake() override;
};

}  // namespace pellimo
