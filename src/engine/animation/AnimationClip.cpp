// AnimationClip: key lookup and interpolation.
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"

namespace engine {

// Stores keyed tracks and time-sorted events, and turns a key list plus a time into a value. The
// Sample overloads share Locate, which returns a key index and a fraction. A fraction of 0 returns
// that key's value as it is, so keys[i + 1] is read only where a next key exists. Locate's binary
// search needs keys in ascending time, and nothing here sorts them. The length check leaves a
// finite divisor above 0 for callers that normalize time.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {
    if (!(length > 0.0f) || !std::isfinite(length)) {
        throw ArgumentOutOfRangeError("length", "clip '" + name_ + "': length must be > 0, got " + std::to_string(length));
    }
}

AnimationTrack& AnimationClip::AddTrack(std::string target) {
    tracks_.push_back({});
    tracks_.back().target = std::move(target);
    return tracks_.back();
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // Written as a negated range test so that a NaN time is rejected too.
    if (!(event.time >= 0.0f && event.time <= length_)) {
        throw ArgumentOutOfRangeError("time", "clip '" + name_ + "': event '" + event.functionName + "' at " +
                                                  std::to_string(event.time) + " s is outside [0, " +
                                                  std::to_string(length_) + "]");
    }
    // upper_bound places the new event after those with an equal time, so events due together keep
    // the order they were added in.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

namespace {

// Index of the last key at or before `time` and the fraction towards the next one.
template <class T>
std::pair<size_t, float> Locate(const std::vector<Keyframe<T>>& keys, float time) {
    if (time <= keys.front().time) return {0, 0.0f};
    if (time >= keys.back().time) return {keys.size() - 1, 0.0f};
    // With keys at 0, 1 and 3 s and time 2, next is the key at 3, i is 1 and the fraction is (2 -
    // 1) / 2 = 0.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe<T>& k) { return t < k.time; });
    const size_t i = static_cast<size_t>(next - keys.begin()) - 1;
    const float span = keys[i + 1].time - keys[i].time;
    return {i, span > 0.0f ? (time - keys[i].time) / span : 0.0f};
}

}  // namespace

Vector3 AnimationClip::Sample(const std::vector<Keyframe<Vector3>>& keys, float time) {
    if (keys.empty()) return Vector3(0.0f);
    auto [i, f] = Locate(keys, time);
    return f == 0.0f ? keys[i].value : glm::mix(keys[i].value, keys[i + 1].value, f);
}

Quaternion AnimationClip::Sample(const std::vector<Keyframe<Quaternion>>& keys, float time) {
    if (keys.empty()) return kIdentityRotation;
    auto [i, f] = Locate(keys, time);
    return f == 0.0f ? keys[i].value : glm::slerp(keys[i].value, keys[i + 1].value, f);
}

float AnimationClip::Sample(const std::vector<Keyframe<float>>& keys, float time) {
    if (keys.empty()) return 0.0f;
    auto [i, f] = Locate(keys, time);
    return f == 0.0f ? keys[i].value : keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}

}  // namespace engine
