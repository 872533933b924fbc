// DragEventTrigger: a panel's begin-drag as an event list (the drag-to-start panel listens). It
// also takes the drag's moves, which the pointer dispatch needs of a drag receiver; they carry no
// news of their own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/gui/PointerEvents.h"

namespace pellimo {

class DragEventTrigger : public engine::Component,
                         public engine::gui::IBeginDragHandler,
                         public engine::gui::IDragHandler {
  public:
    engine::Event<> onBeginDrag;
    void OnBeginDrag(const engine::gui::PointerEventData&) override { onBeginDrag.Raise(); }
    void OnDrag(const engine::gui::PointerEventData&) override {}
};

}  // namespace pellimo
