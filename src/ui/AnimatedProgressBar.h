// AnimatedProgressBar: the loading screen's bar. It fills on real time at a speed proportional to
// how far loading has come, so it completes once loading has begun (a larger progress fills
// faster), and shows its value as "NN%".
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine::gui {
class Slider;
class Text;
}  // namespace engine::gui

namespace pellimo {

class AnimatedProgressBar : public engine::Component {
  public:
    float minSliderTime = 1.0f;  // bounds of the fill time [s], drawn at start
    float maxSliderTime = 1.5f;
    engine::gui::Slider* slider = nullptr;  // range 0 to 1
    engine::gui::Text* percentage = nullptr;
    engine::Event<> OnProgressAnimationEnd;  // the bar reached 1 (again on every frame past it
                                             // while loading still reports less than 1)

    // How far loading has come [0, 1]; the loading screen writes it every frame.
    void SetMaxAvailableValue(float value) { maxAvailableSliderValue_ = value; }
    float AnimationTime() const { return animationTime_; }

    void Start() override;
    void Update() override;

  private:
    float animationTime_ = 1.0f;
    float maxAvailableSliderValue_ = 0.0f;
};

// The label of a bar value: the integer part of value x 100 and "%" (0.99 -> "99%", 1 -> "100%").
std::string PercentageText(float value);

}  // namespace pellimo
