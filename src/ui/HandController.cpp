/*
 * Drives the tutorial hand through its animator's State integer and pins its position while it
 * hides. Hide records the anchored position and raises a flag; AfterAnimation then writes that
 * position back over whatever the animation set, until the hide animation's end event lowers the
 * flag.
 */
#include "ui/HandController.h"

#include "engine/animation/Animator.h"
#include "engine/gui/RectTransform.h"
#include "game/UiState.h"

namespace pellimo {
namespace {
int StateId() {
    static const int id = engine::Animator::StringToHash("State");
    return id;
}
}  // namespace

// The animator must be assigned before this runs, since the hook is added nowhere else.
void HandController::Awake() {
    // The freeze goes after the frame's animation is applied: the animator's own hook.
    if (animator) animator->OnEvaluated.Add(*this, [this] { AfterAnimation(); });
}

void HandController::Show(bool withAnimation) {
    if (!animator) return;
    animator->SetInteger(StateId(), static_cast<int>(withAnimation ? BaseUiElementState::SHOW
                                                                   : BaseUiElementState::APPEAR_WITHOUT_ANIMATION));
}

void HandController::Hide(bool withAnimation) {
    // Recorded before the state changes, so the hide animation cannot have moved the hand yet.
    if (rectTransform) handPositionForHide = rectTransform->anchoredPosition;
    shouldModifyPosition = true;
    if (!animator) return;
    animator->SetInteger(StateId(), static_cast<int>(withAnimation ? BaseUiElementState::HIDE
                                                                   : BaseUiElementState::DISAPPEAR_WITHOUT_ANIMATION));
}

void HandController::AfterAnimation() {
    if (shouldModifyPosition && rectTransform) rectTransform->anchoredPosition = handPositionForHide;
}

void HandController::RegisterAnimationEvents(engine::AnimationEventTable& table) {
    table.Add("OnShowAnimationEnd", [this] { OnShowAnimationEnd(); });
    table.Add("OnHideAnimationEnd", [this] { OnHideAnimationEnd(); });
}

}  // namespace pellimo
