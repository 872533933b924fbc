/*
 * Show and Hide each pick one of two states and hand it to SetState, which records it, sets the
 * pointer blocking and then writes the animator's integer. The controller's clips answer later
 * through the two event names registered here.
 */
#include "ui/UiAnimatableElement.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/gui/CanvasGroup.h"

namespace pellimo {

int UiAnimatableElement::StateId() {
    static const int id = engine::Animator::StringToHash("State");
    return id;
}

void UiAnimatableElement::Show(bool withAnimation) {
    SetState(withAnimation ? BaseUiElementState::SHOW : BaseUiElementState::APPEAR_WITHOUT_ANIMATION);
}

void UiAnimatableElement::Hide(bool withAnimation) {
    SetState(withAnimation ? BaseUiElementState::HIDE
                           : BaseUiElementState::DISAPPEAR_WITHOUT_ANIMATION);
}

void UiAnimatableElement::SetState(BaseUiElementState state) {
    state_ = state;
    // Blocking follows the requested state at once rather than the end of the clip, and it is set
    // even when there is no animator.
    auto* group = gameObject().GetComponent<engine::gui::CanvasGroup>();
    if (!group) group = &gameObject().AddComponent<engine::gui::CanvasGroup>();
    group->blocksRaycasts = IsShowing(state);
    if (animator) animator->SetInteger(StateId(), static_cast<int>(state));
}

void UiAnimatableElement::RegisterAnimationEvents(engine::AnimationEventTable& table) {
    table.Add("OnShowAnimationEnd", [this] { OnShowAnimationEnd(); });
    table.Add("OnHideAnimationEnd", [this] { OnHideAnimationEnd(); });
}

}  // namespace pellimo
