// RectMask: a clip rectangle. Everything below the element is drawn only inside its rectangle
// (the renderer's scissor) and is hit only there; nested masks clip to their intersection.
#pragma once

#include "engine/core/Component.h"

namespace engine::gui {

class RectTransform;

class RectMask : public Component {
public:
    RectMask();
    ~RectMask() override;

private:
    friend class RectTransform;
    RectTransform* rect_;
};

}  // namespace engine::gui
