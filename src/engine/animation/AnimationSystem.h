// AnimationSystem: the frame system that evaluates every enabled Animator once per frame, after
// LateUpdate (LateFrame). One per Runtime; Animators find it through Current().
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/FrameSystem.h"

namespace engine {

class Animator;
class Runtime;

class AnimationSystem : public FrameSystem {
public:
    static constexpr int kDefaultOrder = 0;

    // Registers itself on `runtime` (and unregisters when destroyed).
    explicit AnimationSystem(Runtime& runtime, int order = kDefaultOrder);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // The system of the current Runtime, or null.
    static AnimationSystem* Current();

    void LateFrame() override;
    size_t AnimatorCount() const;

private:
    friend class Animator;
    void Register(Animator& animator);
    void Unregister(Animator& animator);

    Runtime& runtime_;
    std::vector<Animator*> animators_;  // null where one left during a frame
    bool holes_ = false;
};

}  // namespace engine
