// GiftProgressFill: the gift bar's own fill and its animation towards a target, kept apart from
// the slider that shows it. The slider clamps to its maximum; the fill does not, so a target
// beyond the maximum still ends its animation.
#pragma once

#include <cstdint>
#include <optional>

namespace pellimo {

class GiftProgressFill {
  public:
    // Back to an empty bar with nothing animating.
    void Reset();
    // Targets `current`. With animation the fill moves there on the following frames and
    // Advance reports the end, also when the target is what the bar already shows (it then ends
    // on the next frame); without animation it jumps there and nothing is reported.
    void Set(int32_t current, bool withAnimation);
    // One frame of `dt` seconds of real time at `animationTime` [1/s, > 0]: a fill of any length
    // takes 1 / animationTime seconds; a target below the fill is reached at once. Returns the
    // target on the frame the animation ends.
    std::optional<int32_t> Advance(float dt, float animationTime);

    float Fill() const { return fill_; }
    int32_t DesiredNumber() const { return desiredNumber_; }
    int32_t InitialValue() const { return initialValue_; }
    bool IsAnimating() const { return animating_; }

  private:
    float fill_ = 0.0f;
    int32_t initialValue_ = 0;
    int32_t desiredNumber_ = 0;
    bool animating_ = false;
};

}  // namespace pellimo
