// EventSystem: the one pointer (mouse, touch, input script) against the UI. Each frame, after the
// input module applied the frame's events, it lays every shown canvas out and dispatches the
// events in the order they came: the target is the topmost raycast target under the pointer (by
// canvas, then draw order); a press goes to the first IPointerDownHandler up from it (or else the
// click receiver); a release goes to the pressed receiver and, when the pointer is still over the
// same click receiver, clicks it; moving kDragThreshold pixels from the press begins a drag on the
// first IDragHandler up from the pressed element (a drag that another element takes cancels the
// press: no click).
//
// Selection: a press on a Selectable selects it (when interactable); it stays selected until a
// press on nothing selectable, or until it is deactivated or disabled, or its canvas is hidden.
// The game asks IsPointerOverUi and CurrentSelected so a finger on the interface does not steer.
// A press whose finger is no longer down at the end of a frame's events without a lift reaching
// the UI (something took the pointer from the game) ends without a click.
//
// It also resolves the input scripts' `tap NAME` (engine/input/UiLocator.h): the centre of the
// active UI object of that name.
#pragma once

#include <string_view>

#include "engine/core/FrameSystem.h"
#include "engine/core/Object.h"
#include "engine/gui/PointerEvents.h"
#include "engine/input/Input.h"
#include "engine/input/UiLocator.h"

namespace engine {
class Runtime;
class Component;
class GameObject;
}  // namespace engine

namespace engine::gui {

class RectTransform;
class Selectable;

class EventSystem : public FrameSystem, public UiLocator {
public:
    static constexpr float kDragThreshold = 10.0f;  // pixels
    // After the input module (INT_MIN), before anything else reads the frame.
    static constexpr int kDefaultOrder = -1000000;

    // Registers on `runtime` as a frame system when given; the latest one alive is Current().
    explicit EventSystem(Runtime* runtime = nullptr, int order = kDefaultOrder);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* Current();

    // Lays out every shown canvas.
    static void LayoutAll();
    // The topmost raycast target over all shown canvases at a screen point (last layout), or null.
    static RectTransform* HitTest(Vector2 screen);

    // The frame's pointer events from the input module (what BeginFrame does).
    void BeginFrame() override;
    // One pointer event, at once.
    void Process(const PointerEvent& e);

    // The input's pointer is over a raycast target (whether or not a finger is down).
    bool IsPointerOverUi() const;
    bool IsPointerOverUi(Vector2 screen) const { return HitTest(screen) != nullptr; }
    bool IsPressed() const { return press_.active; }
    bool IsDragging() const { return press_.active && press_.data.dragging; }

    // The selected object, or null: cleared here when it is no longer selectable.
    GameObject* CurrentSelected();
    void SetSelected(Selectable* selectable);

    LocateResult Locate(std::string_view name) override;

private:
    struct Press {
        bool active = false;
        PointerEventData data;
        Ref<Component> downReceiver;
        Ref<Component> clickReceiver;
        Ref<Component> dragReceiver;
        bool eligibleForClick = false;
    };
    void PointerDown(Vector2 p);
    void PointerMove(Vector2 p);
    void PointerUp(Vector2 p);
    // Ends a press without a click (its lift never came: the finger was taken from the game).
    void CancelPress();
    void ValidateSelection();

    Runtime* runtime_;
    Press press_;
    Vector2 position_{0.0f};
    Ref<Selectable> selected_;
    EventSystem* previous_ = nullptr;
};

}  // namespace engine::gui
