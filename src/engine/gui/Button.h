// Button: raises onClick when a press on it is released over it, while it is interactable.
#pragma once

#include "engine/core/Event.h"
#include "engine/gui/Selectable.h"

namespace engine::gui {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine::gui
