// CanvasGroup: one switch for a whole subtree: its opacity (multiplied into every element below),
// whether its selectables take clicks (interactable) and whether it takes the pointer at all
// (blocksRaycasts: off, the pointer passes through to what lies below).
#pragma once

#include "engine/core/Component.h"

namespace engine::gui {

class RectTransform;

class CanvasGroup : public Component {
public:
    CanvasGroup();
    ~CanvasGroup() override;

    float alpha = 1.0f;  // [0, 1]
    bool interactable = true;
    bool blocksRaycasts = true;

private:
    friend class RectTransform;
    RectTransform* rect_;
};

}  // namespace engine::gui
