// HandController: the tutorial hand on the start screen. Its animator's "State" takes the four
// BaseUiElementState values; while it hides, it stays where it was when Hide came (its show
// animation moves it, its hide animation only fades it).
#pragma once

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
}
namespace engine::gui {
class RectTransform;
}

namespace pellimo {

class HandController : public engine::Component, public engine::AnimationEventReceiver {
  public:
    engine::gui::RectTransform* rectTransform = nullptr;
    engine::Animator* animator = nullptr;
    engine::Vector2 handPositionForHide{0.0f};  // canvas units
    bool shouldModifyPosition = false;

    void Show(bool withAnimation);
    void Hide(bool withAnimation);
    void OnShowAnimationEnd() {}
    void OnHideAnimationEnd() { shouldModifyPosition = false; }

    void Awake() override;
    void RegisterAnimationEvents(engine::AnimationEventTable& table) override;

  private:
    void AfterAnimation();
};

}  // namespace pellimo
