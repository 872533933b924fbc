// PlayerInputController: engine pixels (top-left origin, y down) to pointer units (bottom-left
// origin, y up, so a drag up the screen steers towards +z, away from the camera).
#include "ladle/PlayerInputController.h"

#include "engine/gui/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace pellimo {

int PlayerInputController::GetPointerCount() const {
    const engine::Input* input = engine::Input::Current();
    // A finger lifted this frame no longer touches: the next touch, even in the very next frame,
    // starts without a jump from where this one ended.
    if (!input || !input->PointerHeld()) return 0;
    if (engine::gui::EventSystem* ui = engine::gui::EventSystem::Current()) {
        if (ui->IsPointerOverUi() || ui->CurrentSelected()) return 0;
    }
    return 1;
}

uint64_t PlayerInputController::GetTouchNumber() const {
    const engine::Input* input = engine::Input::Current();
    return input ? input->PointerTouchNumber() : 0;
}

engine::Vector2 PlayerInputController::GetPointerPosition() const {
    const engine::Input* input = engine::Input::Current();
    if (!input) return engine::Vector2(0.0f);
    const float height = static_cast<float>(engine::Screen::Height());
    const engine::Vector2 pixels = input->PointerPosition();
    return engine::Vector2(pixels.x, height - pixels.y) / height * pixelMultipler;
}

}  // namespace pellimo
