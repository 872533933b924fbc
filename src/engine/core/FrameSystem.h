// An engine module that takes part in the frame: input, physics, animation, drawing.
#pragma once

namespace engine {

class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // Before the fixed steps: sample input.
    virtual void BeginFrame() {}
    // After every component's FixedUpdate in one fixed step: step physics, report contacts.
    virtual void FixedStep(float /*dt*/) {}
    // After LateUpdate: evaluate animators, particles.
    virtual void LateFrame() {}
    // After destroyed objects are removed: draw.
    virtual void EndFrame() {}
};

}  // namespace engine
