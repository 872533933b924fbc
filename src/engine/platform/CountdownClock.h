// CountdownClock: a remaining time in seconds that counts down while running and announces its
// display values and its expiry. Whoever owns it advances it with the frame time of its choice
// (scaled for the bonus-level timer, unscaled for cooldowns that run while the game is paused).
#pragma once

#include "engine/core/Event.h"

namespace engine {

class CountdownClock {
  public:
    // Starts paused, with no time left, not finished.
    CountdownClock() = default;

    // Sets the remaining time [s, >= 0] and clears the finished mark; running or paused stays as
    // it was. Announces the display values that changed. Throws ArgumentOutOfRangeError naming
    // "seconds" for a negative or non-finite time.
    void Reset(float seconds);
    void Pause() { paused_ = true; }
    void Unpause() { paused_ = false; }

    // Counts `deltaSeconds` [s] down unless paused or finished. Reaching zero or less sets the
    // time to 0, marks the clock finished and raises OnExpired once; the changed display values
    // are announced after that.
    void Update(float deltaSeconds);

    bool IsPaused() const { return paused_; }
    bool IsFinished() const { return finished_; }
    // Remaining time [s], exact.
    float TimeLeft() const { return timeLeft_; }
    // Remaining time rounded to one decimal [s] (e.g. 12.35 -> 12.4): what a timer label shows.
    float TimeWithMilliseconds() const;
    // Remaining time rounded up to whole seconds (e.g. 12.1 -> 13; 0 only at zero).
    int WholeSeconds() const;

    // Raised with TimeWithMilliseconds() whenever that value differs from the last one raised.
    Event<float> OnTimeWithMillisecondsChanged;
    // Raised with WholeSeconds() whenever that value differs from the last one raised.
    Event<int> OnWholeSecondsChanged;
    Event<> OnExpired;

  private:
    void PublishChanges();

    float timeLeft_ = 0.0f;
    bool paused_ = true;
    bool finished_ = false;
    bool published_ = false;  // nothing announced yet: the first Reset always announces
    float lastTenths_ = 0.0f;
    int lastWholeSeconds_ = 0;
};

}  // namespace engine
