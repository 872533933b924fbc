// The pointer's events as UI components receive them. A component takes an event by deriving from
// its handler; the EventSystem sends each event to the first receiver found from the element under
// the pointer up through its parents (a button's label passes its press to the button).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace engine::gui {

struct PointerEventData {
    Vector2 position{0.0f};       // screen pixels, top-left origin, y down
    Vector2 pressPosition{0.0f};  // where the press began
    Vector2 delta{0.0f};          // since the previous event of this press
    Ref<GameObject> pressed;      // the element the press landed on (the hit, not the receiver)
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
// A release over the receiver that took the press.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
// A press that moved EventSystem::kDragThreshold pixels begins a drag.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace engine::gui
