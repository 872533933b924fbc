// CounterLaunchQueue: when the rising catch labels start. Labels of quick successive catches are
// spread over the effect length of the oldest one, so they rise one after another instead of in
// a lump; entries live from their catch until their effect is over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pellimo {

struct CounterLaunchData {
    double launchTime = 0.0;  // game time [s] the label is to start, or did start
    bool isLaunched = false;
    int32_t value = 0;  // the streak number it shows
    bool operator==(const CounterLaunchData&) const = default;
};

class CounterLaunchQueue {
  public:
    // `effectLength` [s, > 0]: one label's rise; `capacity` entries are reserved up front.
    CounterLaunchQueue(double effectLength, size_t capacity);

    // Schedules a label showing `value` for a catch at `now` and returns its launch time. The
    // waiting labels are spread evenly between the last launch and the end of the oldest label's
    // effect; the new one lands exactly there.
    double Schedule(double now, int32_t value);
    // Drops, from the front, the entries whose effect ended by `now` (launched or not: a label
    // that never found a free slot in time is never shown).
    void RemoveFinished(double now);
    // Launches the waiting entries due by `now`, front to back. `take(value)` shows one label and
    // returns false when none is free; the pass stops there and tries again on a later call.
    // Returns how many were launched.
    template <class Take>
    int LaunchDue(double now, Take&& take);

    const std::vector<CounterLaunchData>& Entries() const { return entries_; }
    double EffectLength() const { return effectLength_; }

  private:
    double NextLaunchTime(double now);

    double effectLength_;
    std::vector<CounterLaunchData> entries_;
};

template <class Take>
int CounterLaunchQueue::LaunchDue(double now, Take&& take) {
    int launched = 0;
    for (CounterLaunchData& entry : entries_) {
        if (entry.isLaunched || entry.launchTime > now) continue;
        if (!take(entry.value)) break;
        entry = {now, true, entry.value};
        ++launched;
    }
    return launched;
}

}  // namespace pellimo
