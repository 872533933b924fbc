// SlidingNumber: a number label that counts up or down to a new value over a fixed time of real
// time (it runs while the game is paused), raising OnNumberChange before each new shown value and
// OnAnimationEnd at the end notice of a SetNumber. The counting itself is SlideNumbers.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "ui/SlideNumbers.h"
#include "ui/SlidingNumberConfig.h"

namespace engine::gui {
class Text;
}

namespace pellimo {

class SlidingNumber : public engine::Component {
  public:
    engine::gui::Text* numberText = nullptr;
    std::shared_ptr<const SlidingNumberConfig> config = std::make_shared<SlidingNumberConfig>();

    engine::Event<> OnAnimationEnd;  // end notice of a slide started by SetNumber
    engine::Event<> OnNumberChange;  // the shown number is about to change

    // Shows `value` at once; no event.
    void SetValueWithoutAnimation(int32_t value);
    // After delayBeforeAnimation the slide to `value` starts from the value shown then; the end
    // notice comes animationTime + delayAfterAnimationEnd after the call, whatever the slide
    // does. Overlapping calls each run their own delay and notice.
    void SetNumber(int32_t value);
    // After delayBeforeAnimation the target grows by `value` and a slide starts; no end notice.
    void AddToNumber(int32_t value);

    const SlideNumbers& Numbers() const { return numbers_; }

    void Update() override;

  private:
    engine::Routine StartSlideAfterDelay(int32_t value, bool add);
    engine::Routine RaiseEndAfter(float seconds);
    void ShowCurrent();

    SlideNumbers numbers_;
};

}  // namespace pellimo
