// The window's real time: how much wall-clock time each engine frame advances by, and whether a
// frame runs at all. While the window has no focus no frame runs; the first frame after focus
// returns advances by 0, so the time spent away never reaches the game (its own pause state is
// untouched). Seconds in, seconds out; the window loop feeds it the wall clock.
#pragma once

#include <optional>

namespace pellimo::app {

class FramePacer {
public:
    // The delta for a frame at `nowSeconds`, or none when no frame should run.
    std::optional<double> Tick(double nowSeconds, bool focused);
    bool Paused() const { return paused_; }

private:
    std::optional<double> last_;
    bool paused_ = false;
};

}  // namespace pellimo::app
