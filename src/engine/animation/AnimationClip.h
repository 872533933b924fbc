// AnimationClip: keyframed tracks over bones (local position, rotation, scale) and UI objects
// (opacity, scale, position), and the events that call named methods at given times. Times are in
// seconds from the clip's start; values between keys are interpolated linearly (rotations by
// spherical interpolation) and held before the first and after the last key.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

template <class T>
struct Keyframe {
    float time = 0.0f;
    T value{};
};

// The keys for one bone or UI object. `target` names it: "" is the animator's own object, a
// name is searched depth first under it, and a path "Hips/Spine" is followed child by child.
struct AnimationTrack {
    std::string target;
    std::vector<Keyframe<Vector3>> positions;     // local position
    std::vector<Keyframe<Quaternion>> rotations;  // local rotation
    std::vector<Keyframe<Vector3>> scales;        // local scale
    std::vector<Keyframe<float>> alphas;          // opacity of a UI object [0, 1]
};

// Calls the method registered under `functionName` by a component of the animator's object
// (AnimationEventReceiver) when the clip's time passes `time`, once per pass through the clip.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = "", float length = 1.0f, bool loop = false);

    const std::string& Name() const { return name_; }
    // Seconds [> 0].
    float Length() const { return length_; }
    bool IsLooping() const { return loop_; }

    // The reference stays valid until the next AddTrack.
    AnimationTrack& AddTrack(std::string target);
    const std::vector<AnimationTrack>& Tracks() const { return tracks_; }
    // Events are kept sorted by time. Throws ArgumentOutOfRangeError for a time outside [0, length].
    void AddEvent(AnimationEvent event);
    void AddEvent(float time, std::string functionName, float floatParameter = 0.0f) {
        AnimationEvent e;
        e.time = time;
        e.functionName = std::move(functionName);
        e.floatParameter = floatParameter;
        AddEvent(std::move(e));
    }
    const std::vector<AnimationEvent>& Events() const { return events_; }

    static Vector3 Sample(const std::vector<Keyframe<Vector3>>& keys, float time);
    static Quaternion Sample(const std::vector<Keyframe<Quaternion>>& keys, float time);
    static float Sample(const std::vector<Keyframe<float>>& keys, float time);

private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
