// RectTransform: where a UI element sits in its parent's rectangle. Anchors and pivot are
// fractions of the parent's and the element's own rectangle; positions and sizes are canvas units
// (the reference screen is 1080 x 1920 units, Canvas). Like the phone layouts the screens were
// drawn for, layout space is y-up: anchor (0, 0) is the parent's bottom-left corner, (1, 1) its
// top-right. The owning Canvas computes the results every layout pass: the rectangle in screen
// pixels (top-left origin, y down, as engine::Screen and the pointer count), the opacity,
// interactability, raycast blocking and clip inherited from the parents.
//
// It also owns the element's animated values (UiAnimationTarget): an animator's position keys set
// anchoredPosition, scale keys the scale, opacity keys the element's own alpha.
#pragma once

#include "engine/animation/UiAnimationTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"

namespace engine::gui {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;

class RectTransform : public Component, public UiAnimationTarget {
public:
    RectTransform() = default;
    ~RectTransform() override;

    // Layout inputs, all in the parent's layout space.
    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    Vector2 anchoredPosition{0.0f};  // pivot from the anchors' reference point [canvas units]
    Vector2 sizeDelta{100.0f};       // size minus the anchors' span [canvas units]
    Vector2 scale{1.0f};             // about the pivot, inherited by the children
    float alpha = 1.0f;              // own opacity [0, 1], multiplied into the children's

    // Shorthands for the common placements.
    void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min, anchorMax = max; }
    // Fills the parent, inset by `inset` units on every side.
    void Stretch(float inset = 0.0f);
    // Anchored at one point of the parent with this size and offset, pivot at the same point.
    void Place(Vector2 anchor, Vector2 size, Vector2 position = Vector2(0.0f));

    // Results of the last layout pass of the canvas this element lies under.
    const Rect& ScreenRect() const { return screenRect_; }
    Vector2 ScreenCenter() const { return {screenRect_.x + screenRect_.width * 0.5f, screenRect_.y + screenRect_.height * 0.5f}; }
    // The rectangle in the canvas's layout space (y-up, origin at the canvas's bottom-left).
    const Rect& CanvasRect() const { return canvasRect_; }
    // Screen pixels per own unit (canvas scale times every scale down to this element).
    Vector2 PixelScale() const { return pixelScale_; }
    float InheritedAlpha() const { return inheritedAlpha_; }
    bool GroupsAllowInteraction() const { return interactable_; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    bool IsClipped() const { return clipped_; }
    const Rect& ClipRect() const { return clip_; }
    // The canvas that laid this element out last, and that pass's number; null before any pass.
    Canvas* LaidOutBy() const { return canvas_; }
    uint64_t LayoutPass() const { return layoutPass_; }

    // The element's local rectangle for a parent rectangle (both in the parent's space).
    Rect LocalRectIn(const Rect& parent) const;

    // The components on the same object the layout pass needs, kept by those components.
    Graphic* GetGraphic() const { return graphic_; }
    CanvasGroup* GetGroup() const { return group_; }
    RectMask* GetMask() const { return mask_; }

    void SetAnimatedAlpha(float a) override { alpha = a; }
    void SetAnimatedScale(const Vector3& s) override { scale = Vector2(s.x, s.y); }
    void SetAnimatedPosition(const Vector3& p) override { anchoredPosition = Vector2(p.x, p.y); }

private:
    friend class Canvas;
    friend class Graphic;
    friend class CanvasGroup;
    friend class RectMask;

    Rect screenRect_;
    Rect canvasRect_;
    Vector2 pixelScale_{1.0f};
    float inheritedAlpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool clipped_ = false;
    Rect clip_;
    Canvas* canvas_ = nullptr;
    uint64_t layoutPass_ = 0;
    Graphic* graphic_ = nullptr;
    CanvasGroup* group_ = nullptr;
    RectMask* mask_ = nullptr;
};

// The RectTransform of `object`, added when it has none.
RectTransform& RequireRectTransform(GameObject& object);

}  // namespace engine::gui
