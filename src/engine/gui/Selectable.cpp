// Selectable: interactability, the state looks and selection on press.
#include "engine/gui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/RectTransform.h"

namespace engine::gui {

// Turns a control's own flags, its CanvasGroups and its pointer state into one tint on a graphic.
// Pointer, enable and selection calls set a flag first and RefreshLook last, since RefreshLook
// works only from the state it finds at that moment.
Selectable::Selectable() { RequireRectTransform(gameObject()); }

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable_) pressed_ = false;
    RefreshLook();
}

bool Selectable::IsInteractable() const {
    if (!interactable_ || !IsActiveAndEnabled()) return false;
    // The walk starts at the control's own object, so a CanvasGroup there counts too; a disabled
    // group blocks nothing.
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
        if (group && group->Enabled() && !group->interactable) return false;
    }
    return true;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    if (EventSystem* events = EventSystem::Current()) events->SetSelected(this);
    RefreshLook();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    RefreshLook();
}

void Selectable::OnEnable() { RefreshLook(); }

void Selectable::OnDisable() {
    pressed_ = false;
    // A hidden control gives its selection up at once: a stale one would keep the ladle still.
    if (EventSystem* events = EventSystem::Current(); events && selected_) events->SetSelected(nullptr);
    // Cleared here as well, for the case where no EventSystem is current to deselect it.
    selected_ = false;
}

void Selectable::RefreshLook() {
    Graphic* target = targetGraphic ? targetGraphic : gameObject().GetComponent<Graphic>();
    if (!target) return;
    // IsInteractable is also false for an inactive control; the second test keeps disabledColor
    // for active ones.
    const bool disabled = !IsInteractable() && IsActiveAndEnabled();
    target->SetStateTint(disabled ? disabledColor : pressed_ ? pressedColor : selected_ ? selectedColor : normalColor);
}

}  // namespace engine::gui
