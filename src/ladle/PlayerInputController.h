// PlayerInputController: the finger (mouse, touch or input script) as the ladle reads it, in
// pointer units that do not depend on the screen's resolution.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Singleton.h"

namespace pellimo {

class PlayerInputController : public engine::Singleton<PlayerInputController> {
  public:
    // Pointer units per screen height.
    float pixelMultipler = 1660.0f;

    // Fingers touching the screen at the end of the frame's events (one: the engine has one
    // finger); 0 with no input module, while the finger is over a UI element that takes the
    // pointer, and while a UI control is selected (a finger on a button does not steer).
    int GetPointerCount() const;
    // The first touch, origin at the bottom-left corner, y upwards, divided by the screen height in
    // pixels and multiplied by pixelMultipler: one screen height is pixelMultipler units.
    engine::Vector2 GetPointerPosition() const;
    // Which landing of the finger the current touch is (0 with no input module).
    uint64_t GetTouchNumber() const;
};

}  // namespace pellimo
