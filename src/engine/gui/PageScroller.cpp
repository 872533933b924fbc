// PageScroller: drag, flick, snap and the page steps of the keys and wheel.
#include "engine/gui/PageScroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/Input.h"

namespace engine::gui {
namespace {
// The release speed is measured over about this much of the drag's end.
constexpr double kVelocityWindowSeconds = 0.1;
}  // namespace

int PageScroller::Clamp(int page) const { return std::clamp(page, 0, std::max(0, pageCount - 1)); }

float PageScroller::PageWidth() const {
    if (pageWidth > 0.0f) return pageWidth;
    const RectTransform* own = gameObject().GetComponent<RectTransform>();
    const float w = own ? own->CanvasRect().width : 0.0f;
    return w > 0.0f ? w : 1.0f;
}

float PageScroller::PixelsToUnits(float pixels) const {
    const RectTransform* own = gameObject().GetComponent<RectTransform>();
    const float scale = own ? own->PixelScale().x : 1.0f;
    return scale > 0.0f ? pixels / scale : pixels;
}

float PageScroller::Position() const { return content ? -content->anchoredPosition.x / PageWidth() : 0.0f; }

void PageScroller::SetPosition(float pages) {
    if (content) content->anchoredPosition.x = -pages * PageWidth();
}

void PageScroller::Settle() {
    settling_ = false;
    SetPosition(static_cast<float>(target_));
    if (target_ != rested_) {
        rested_ = target_;
        onPageChanged(target_);
    }
}

void PageScroller::GoToPage(int page, bool animated) {
    target_ = Clamp(page);
    if (dragging_) return;  // the release snaps to it
    if (!animated) {
        Settle();
        return;
    }
    snapFrom_ = Position();
    snapElapsed_ = 0.0f;
    settling_ = true;
}

void PageScroller::Update() {
    Input* input = Input::Current();
    if (keysEnabled && input && !dragging_) {
        int step = 0;
        if (input->GetKeyDown(Key::RIGHT)) ++step;
        if (input->GetKeyDown(Key::LEFT)) --step;
        // Wheel away from the player shows the previous page, towards the next.
        if (input->WheelDelta() > 0.0f) --step;
        if (input->WheelDelta() < 0.0f) ++step;
        if (step != 0 && Clamp(target_ + step) != target_) GoToPage(target_ + step, true);
    }
    if (!settling_) return;
    snapElapsed_ += Time::UnscaledDeltaTime();
    const float t = snapSeconds > 0.0f ? std::min(1.0f, snapElapsed_ / snapSeconds) : 1.0f;
    if (t >= 1.0f) {
        Settle();
        return;
    }
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);  // ease out
    SetPosition(snapFrom_ + (static_cast<float>(target_) - snapFrom_) * eased);
}

void PageScroller::OnBeginDrag(const PointerEventData& e) {
    dragging_ = true;
    settling_ = false;
    dragStartPosition_ = Position();
    // The drag began at the press: the row follows the finger from there.
    dragStartPixels_ = e.pressPosition.x;
    sampleX_ = e.pressPosition.x;
    sampleTime_ = Time::UnscaledTime();
    velocity_ = 0.0f;
    OnDrag(e);
}

void PageScroller::OnDrag(const PointerEventData& e) {
    if (!dragging_) return;
    const float moved = PixelsToUnits(e.position.x - dragStartPixels_);
    const float last = static_cast<float>(std::max(0, pageCount - 1));
    SetPosition(std::clamp(dragStartPosition_ - moved / PageWidth(), 0.0f, last));
    const double now = Time::UnscaledTime();
    const double span = now - sampleTime_;
    if (span > 0.0) {
        velocity_ = PixelsToUnits(e.position.x - sampleX_) / static_cast<float>(span);
        if (span >= kVelocityWindowSeconds) {
            sampleX_ = e.position.x;
            sampleTime_ = now;
        }
    }
}

void PageScroller::OnEndDrag(const PointerEventData& e) {
    if (!dragging_) return;
    OnDrag(e);
    dragging_ = false;
    const int start = static_cast<int>(std::lround(dragStartPosition_));
    int page = static_cast<int>(std::lround(Position()));
    // A flick goes one page on from where the drag began, whatever distance it covered.
    if (velocity_ <= -flickSpeed) page = std::max(page, start + 1);
    else if (velocity_ >= flickSpeed) page = std::min(page, start - 1);
    GoToPage(page, true);
}

}  // namespace engine::gui
