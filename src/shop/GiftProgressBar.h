// GiftProgressBar: the gift bar on the level complete screen: levels counted towards the next gift
// over maxGiftProgress, filled with an animation on real time (the screen shows while the game is
// paused) that reports its end. The fill is GiftProgressFill, kept here; the slider only shows it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/IScreenController.h"
#include "shop/GiftProgressFill.h"

namespace engine::gui {
class Slider;
class Text;
}  // namespace engine::gui

namespace pellimo {

class GiftProgressBar : public engine::Component, public IScreenController {
  public:
    engine::gui::Slider* giftProgressBar = nullptr;
    engine::gui::Text* giftProgressLabel = nullptr;
    int32_t maxGiftProgress = 3;  // bar maximum and label denominator
    float animationTime = 1.0f;   // a fill of any length takes 1 / animationTime s [> 0]
    engine::Event<int32_t> OnProgressAnimationEnd;  // an animated fill reached this value

    // Empty bar with maximum maxGiftProgress.
    void Init() override;
    // The label shows `current` at once; the bar fills to it (with animation, reported by
    // OnProgressAnimationEnd on the frame it arrives, on the next frame when it is there already)
    // or jumps there without any report.
    void SetValue(int32_t currentGiftProgress, bool withAnimation);
    // "2/3" for 2 with a maximum of 3.
    std::string GetGiftProgressText(int32_t currentProgress) const;

    const GiftProgressFill& Fill() const { return fill_; }

    void Update() override;

  private:
    void ShowFill();

    GiftProgressFill fill_;
};

}  // namespace pellimo
