// Slider: clamping, the fill and handle placement, pointer drags.
#include "engine/gui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/gui/RectTransform.h"

namespace engine::gui {

// Funnels each value change, whether from code, a moved bound or the pointer, through Set, which
// stores and draws the value before it raises the event. A pointer position becomes a fraction of
// the fill area and then a value; NormalizedValue turns the value back into the fraction that
// anchors the fill and handle.
void Slider::Set(float value, bool notify) {
    // std::clamp needs ordered bounds: with a minimum of 5 and a maximum of 1 both become 5.
    float v = std::clamp(value, min_, std::max(min_, max_));
    if (wholeNumbers) v = std::round(v);
    // The range may have moved under an unchanged value: 5 is half of 0..10 but a quarter of
    // 0..20, so the visuals refresh without an event.
    if (v == value_) {
        RefreshVisuals();
        return;
    }
    value_ = v;
    RefreshVisuals();
    if (notify) onValueChanged.Raise(value_);
}

void Slider::SetMinValue(float min) {
    min_ = wholeNumbers ? std::round(min) : min;
    Set(value_, true);
}

void Slider::SetMaxValue(float max) {
    max_ = wholeNumbers ? std::round(max) : max;
    Set(value_, true);
}

float Slider::NormalizedValue() const {
    if (!(max_ > min_)) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::RefreshVisuals() {
    const float t = NormalizedValue();
    if (fillRect) {
        fillRect->anchorMin = Vector2(0.0f, 0.0f);
        fillRect->anchorMax = Vector2(t, 1.0f);
        fillRect->anchoredPosition = Vector2(0.0f);
        fillRect->sizeDelta = Vector2(0.0f);  // an empty fill has no width: it draws nothing
    }
    if (handleRect) {
        handleRect->anchorMin = Vector2(t, handleRect->anchorMin.y);
        handleRect->anchorMax = Vector2(t, handleRect->anchorMax.y);
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    // Along the fill area (the fill's parent), else the slider's own rectangle.
    const RectTransform* area = nullptr;
    if (fillRect && fillRect->transform().Parent()) {
        area = fillRect->transform().Parent()->gameObject().GetComponent<RectTransform>();
    }
    if (!area) area = gameObject().GetComponent<RectTransform>();
    const Rect& r = area->ScreenRect();
    if (r.width <= 0.0f) return;
    const float t = std::clamp((screen.x - r.x) / r.width, 0.0f, 1.0f);
    // With a range of 10..20 and an area 400 wide starting at x 200, a press at 300 gives t 0.25
    // and 12.5, or 13 with wholeNumbers.
    Set(min_ + t * (max_ - min_), true);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine::gui
