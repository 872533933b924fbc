// Selectable: the base of the controls the player presses (Button, Toggle, Slider): the
// interactable flag (and the CanvasGroups above it), the pressed and disabled looks as a tint of
// its target graphic, and its part in the EventSystem's selection.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/PointerEvents.h"

namespace engine::gui {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Selectable();

    // Tinted for the pressed and disabled looks; the object's own graphic unless set.
    Graphic* targetGraphic = nullptr;
    Vector4 normalColor{1.0f};
    Vector4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Vector4 selectedColor{1.0f};
    Vector4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Its own flag, every CanvasGroup above it, and active and enabled.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    bool IsSelected() const { return selected_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;
    void OnEnable() override;

    // The EventSystem's calls.
    virtual void OnSelect() { selected_ = true; RefreshLook(); }
    virtual void OnDeselect() { selected_ = false; RefreshLook(); }

protected:
    void RefreshLook();

private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool selected_ = false;
};

}  // namespace engine::gui
