/*
 * Keeps labels in catch order and re-spaces the waiting ones whenever a new catch is scheduled.
 * Launched entries keep their times and serve as anchors; finished ones leave from the front.
 */
#include "ui/CounterLaunchQueue.h"

namespace pellimo {

CounterLaunchQueue::CounterLaunchQueue(double effectLength, size_t capacity)
    : effectLength_(effectLength) {
    entries_.reserve(capacity);
}

double CounterLaunchQueue::Schedule(double now, int32_t value) {
    const double t = NextLaunchTime(now);
    entries_.push_back({t, false, value});
    return t;
}

double CounterLaunchQueue::NextLaunchTime(double now) {
    if (entries_.empty()) return now;
    const double end = entries_.front().launchTime + effectLength_;
    int lastLaunched = -1;
    for (int i = static_cast<int>(entries_.size()) - 1; i >= 0; --i) {
        if (entries_[static_cast<size_t>(i)].isLaunched) {
            lastLaunched = i;
            break;
        }
    }
    int waiting = 0;
    for (const CounterLaunchData& e : entries_) waiting += e.isLaunched ? 0 : 1;
    if (waiting == 0) return (end + entries_.back().launchTime) * 0.5;
    const double anchor = lastLaunched >= 0 ? entries_[static_cast<size_t>(lastLaunched)].launchTime
                                            : entries_.front().launchTime;
    const int c = lastLaunched >= 0 ? waiting : static_cast<int>(entries_.size());
    // The extra share is for the new label. With a 1 s effect, the oldest launched at 0 and one
    // waiting, the step is (1 - 0) / 2 = 0.5: the waiting label moves to 0.5 and the new one gets
    // 1.0.
    const double step = (end - anchor) / (c + 1);
    for (size_t i = 1; i < entries_.size(); ++i) {
        if (!entries_[i].isLaunched) entries_[i].launchTime = entries_[i - 1].launchTime + step;
    }
    return entries_.back().launchTime + step;
}

void CounterLaunchQueue::RemoveFinished(double now) {
    // Stops at the first unfinished entry, so the front is always the oldest label still counted.
    size_t n = 0;
    while (n < entries_.size() && now - entries_[n].launchTime >= effectLength_) ++n;
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace pellimo
