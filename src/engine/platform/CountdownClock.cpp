// CountdownClock: counting down, expiry once, display values announced only when they change.
#include "engine/platform/CountdownClock.h"

#include <cmath>
#include <limits>

#include "engine/core/Errors.h"

namespace engine {

// Checks the time before touching any member, so a rejected call leaves the clock as it was. The
// negated comparison also catches NaN, which fails every comparison; isfinite then stops infinity.
void CountdownClock::Reset(float seconds) {
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
        throw ArgumentOutOfRangeError("seconds",
                                      "A countdown needs a time of zero or more seconds");
    }
    timeLeft_ = seconds;
    finished_ = false;
    PublishChanges();
}

void CountdownClock::Update(float deltaSeconds) {
    if (paused_ || finished_) return;
    timeLeft_ -= deltaSeconds;
    if (timeLeft_ <= 0.0f) {
        timeLeft_ = 0.0f;
        finished_ = true;
        // The mark is set before this call, so a handler may call Reset to start a new countdown;
        // the publish below then works from that time.
        OnExpired.Raise();
    }
    PublishChanges();
}

float CountdownClock::TimeWithMilliseconds() const {
    return std::round(timeLeft_ * 10.0f) / 10.0f;
}

int CountdownClock::WholeSeconds() const {
    double up = std::ceil(static_cast<double>(timeLeft_));
    // Casting a double beyond the int range is undefined, so huge times stop at the largest int.
    if (up >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(up);
}

void CountdownClock::PublishChanges() {
    const float tenths = TimeWithMilliseconds();
    const int whole = WholeSeconds();
    const bool first = !published_;
    published_ = true;
    // Compares rounded values: going from 12.33 to 12.31 raises nothing, as both round to 12.3.
    if (first || tenths != lastTenths_) {
        lastTenths_ = tenths;
        OnTimeWithMillisecondsChanged.Raise(tenths);
    }
    if (first || whole != lastWholeSeconds_) {
        lastWholeSeconds_ = whole;
        OnWholeSecondsChanged.Raise(whole);
    }
}

}  // namespace engine
