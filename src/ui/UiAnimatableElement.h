// UiAnimatableElement: the show/hide face of an element's animation controller. It writes the
// element's BaseUiElementState to the controller's integer "State" and raises OnShow and OnHide
// when the controller's show and hide clips call their end methods (the clips built for the four
// states also call them in the states without animation, at once).
//
// While hidden or hiding, the element takes no pointer: the CanvasGroup on its object (added when
// missing) stops blocking, so a fading overlay or a title on its way out never swallows a tap.
#pragma once

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/UiState.h"

namespace engine {
class Animator;
}
namespace engine::gui {
class CanvasGroup;
}

namespace pellimo {

class UiAnimatableElement : public engine::Component, public engine::AnimationEventReceiver {
  public:
    static int StateId();  // the id of the controller parameter "State"

    engine::Animator* animator = nullptr;
    engine::Event<> OnShow;  // the show animation ended
    engine::Event<> OnHide;  // the hide animation ended

    // SHOW with animation, APPEAR_WITHOUT_ANIMATION without.
    void Show(bool withAnimation);
    // HIDE with animation, DISAPPEAR_WITHOUT_ANIMATION without.
    void Hide(bool withAnimation);
    void OnShowAnimationEnd() { OnShow.Raise(); }
    void OnHideAnimationEnd() { OnHide.Raise(); }

    // What was last written to the controller (DISAPPEAR_WITHOUT_ANIMATION before any).
    BaseUiElementState State() const { return state_; }

    void RegisterAnimationEvents(engine::AnimationEventTable& table) override;

  private:
    void SetState(BaseUiElementState state);

    BaseUiElementState state_ = BaseUiElementState::DISAPPEAR_WITHOUT_ANIMATION;
};

// True for the two values that show the element.
inline bool IsShowing(BaseUiElementState s) {
    return s == BaseUiElementState::SHOW || s == BaseUiElementState::APPEAR_WITHOUT_ANIMATION;
}

}  // namespace pellimo
