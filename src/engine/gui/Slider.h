// Slider: a value between a minimum and a maximum, shown by its fill (stretched from the left to
// the value's fraction of the fill area) and an optional handle placed at it. A value is clamped
// into the range, and a new minimum or maximum clamps the value again: a bar given a new range and
// value takes the range first. An empty range (maximum equal to the minimum, as at start-up) draws
// the fill empty. onValueChanged(value) is raised on every change
// of the value except by SetValueWithoutNotify. Interactable sliders follow a press and drag.
#pragma once

#include "engine/core/Event.h"
#include "engine/gui/Selectable.h"

namespace engine::gui {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
public:
    RectTransform* fillRect = nullptr;    // anchored 0..fraction along x in its parent
    RectTransform* handleRect = nullptr;  // anchored at the fraction along x in its parent
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float Value() const { return value_; }
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    void SetMinValue(float min);
    void SetMaxValue(float max);
    // 0..1 along the range; 0 for an empty range.
    float NormalizedValue() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void Awake() override { RefreshVisuals(); }

private:
    void Set(float value, bool notify);
    void SetFromPointer(Vector2 screen);
    void RefreshVisuals();

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace engine::gui
