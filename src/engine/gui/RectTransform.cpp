// RectTransform: the anchor arithmetic; the layout pass itself is the Canvas's.
#include "engine/gui/RectTransform.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/RectMask.h"

namespace engine::gui {

// The components that point here may outlive it by a moment while their object is freed.
RectTransform::~RectTransform() {
    // Each of these components checks rect_ for null in its own destructor, so clearing it here
    // lets the two sides be destroyed in either order.
    if (graphic_) graphic_->rect_ = nullptr;
    if (group_) group_->rect_ = nullptr;
    if (mask_) mask_->rect_ = nullptr;
}

// The negative sizeDelta shrinks the anchors' span: an inset of 10 in a parent 300 wide gives 300
// - 20 = 280, and the centred pivot leaves 10 on each side.
void RectTransform::Stretch(float inset) {
    anchorMin = Vector2(0.0f);
    anchorMax = Vector2(1.0f);
    pivot = Vector2(0.5f);
    anchoredPosition = Vector2(0.0f);
    sizeDelta = Vector2(-2.0f * inset);
}

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 position) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

// Along x, with a parent at 0 of width 200, anchors and pivot 0.5, sizeDelta 100 and
// anchoredPosition 10: lo and hi are 100, the pivot point is 110 and the left edge 60. Scale is
// not applied here.
Rect RectTransform::LocalRectIn(const Rect& parent) const {
    const Vector2 parentMin(parent.x, parent.y);
    const Vector2 parentSize(parent.width, parent.height);
    const Vector2 lo = parentMin + anchorMin * parentSize;
    const Vector2 hi = parentMin + anchorMax * parentSize;
    const Vector2 size = (hi - lo) + sizeDelta;
    const Vector2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition;
    const Vector2 min = pivotPoint - pivot * size;
    return {min.x, min.y, size.x, size.y};
}

RectTransform& RequireRectTransform(GameObject& object) {
    if (RectTransform* rect = object.GetComponent<RectTransform>()) return *rect;
    return object.AddComponent<RectTransform>();
}

CanvasGroup::CanvasGroup() : rect_(&RequireRectTransform(gameObject())) {
    // Throwing before the slot is written keeps the first group registered.
    if (rect_->group_) throw InvalidOperationError("'" + gameObject().Name() + "' already has a CanvasGroup");
    rect_->group_ = this;
}

CanvasGroup::~CanvasGroup() {
    if (rect_ && rect_->group_ == this) rect_->group_ = nullptr;
}

RectMask::RectMask() : rect_(&RequireRectTransform(gameObject())) {
    if (rect_->mask_) throw InvalidOperationError("'" + gameObject().Name() + "' already has a RectMask");
    rect_->mask_ = this;
}

RectMask::~RectMask() {
    // A null rect_ means the RectTransform was destroyed first.
    if (rect_ && rect_->mask_ == this) rect_->mask_ = nullptr;
}

Graphic::Graphic() : rect_(&RequireRectTransform(gameObject())) {
    if (rect_->graphic_) {
        throw InvalidOperationError("'" + gameObject().Name() + "' already has a Graphic: one image or text per object");
    }
    rect_->graphic_ = this;
}

Graphic::~Graphic() {
    if (rect_ && rect_->graphic_ == this) rect_->graphic_ = nullptr;
}

Vector4 Graphic::DrawColor() const {
    Vector4 c = color * stateTint_;
    // InheritedAlpha comes from the last layout pass, so a later change of opacity shows only
    // after the next one.
    c.a *= rect_->InheritedAlpha();
    return c;
}

}  // namespace engine::gui
