// Button: the click.
#include "engine/gui/Button.h"

namespace engine::gui {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Raise();
}

}  // namespace engine::gui
