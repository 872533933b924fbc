// FramePacer: frame deltas from the wall clock, none while unfocused.
#include "app/FramePacer.h"

#include <algorithm>

namespace pellimo::app {

std::optional<double> FramePacer::Tick(double nowSeconds, bool focused) {
    if (!focused) {
        paused_ = true;
        last_.reset();
        return std::nullopt;
    }
    paused_ = false;
    // The first frame, and the first after a pause, has no previous frame to measure from.
    const double delta = last_ ? std::max(0.0, nowSeconds - *last_) : 0.0;
    last_ = nowSeconds;
    return delta;
}

}  // namespace pellimo::app
