// What a UI object offers the animator: the UI toolkit's elements implement it, and a clip's
// opacity, scale and position keys on such an object go here instead of to its Transform.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class UiAnimationTarget {
public:
    virtual ~UiAnimationTarget() = default;
    // Opacity of the element and its children [0, 1].
    virtual void SetAnimatedAlpha(float alpha) = 0;
    // Local scale of the element.
    virtual void SetAnimatedScale(const Vector3& scale) = 0;
    // Position of the element in its parent's layout, in canvas units (z unused by flat layouts).
    virtual void SetAnimatedPosition(const Vector3& position) = 0;
};

}  // namespace engine
