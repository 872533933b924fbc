/*
 * Relays the begin-drag of the trigger on the same object as OnDrag, and sends immediate and
 * delayed shows through one ShowTitle step. Init has to run first for drags to be heard.
 */
#include "ui/DragToStartPanelController.h"

#include "engine/core/GameObject.h"
#include "ui/DragEventTrigger.h"
#include "ui/UiAnimatableElement.h"

namespace pellimo {

void DragToStartPanelController::Init() {
    dragEventTrigger_ = gameObject().GetComponent<DragEventTrigger>();
    if (dragEventTrigger_) dragEventTrigger_->onBeginDrag.Add(*this, [this] { OnDrag.Raise(); });
}

void DragToStartPanelController::Show(std::optional<float> delay) {
    gameObject().SetActive(true);
    if (delay) {
        StartRoutine(ShowTitleAfter(*delay));
    } else {
        ShowTitle();
    }
}

engine::Routine DragToStartPanelController::ShowTitleAfter(float delay) {
    co_await engine::WaitForSeconds{delay};
    ShowTitle();
}

void DragToStartPanelController::ShowTitle() {
    if (title) title->Show(true);
    // Raised even when no title is set, so listeners can rely on it after either kind of show.
    OnShow.Raise();
}

void DragToStartPanelController::Hide() {
    gameObject().SetActive(false);
    if (title) title->Hide(false);
}

}  // namespace pellimo
