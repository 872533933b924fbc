// PageScroller: a row of equal-width pages seen through the scroller's own rectangle. The row
// (`content`) follows a horizontal drag and snaps to the nearest page on release; a quick flick
// goes one page in its direction. The arrow keys and the mouse wheel step a page. It runs on the
// real clock, so it works while the game is paused (time scale 0, as under the shop).
//
// `onPageChanged` is raised once each time the row comes to rest on a page other than the one it
// last rested on. A press that turns into a drag on the pages is cancelled (the EventSystem gives
// the drag to the scroller and the pressed button gets no click).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/gui/PointerEvents.h"

namespace engine::gui {

class RectTransform;

class PageScroller : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // The row of pages, moved along x; page i sits at anchoredPosition.x = -i * page width.
    RectTransform* content = nullptr;
    int pageCount = 1;
    // A page's width in canvas units; the scroller's own width when 0.
    float pageWidth = 0.0f;
    // Seconds of real time a snap takes.
    float snapSeconds = 0.25f;
    // A release faster than this (canvas units per second) goes one page in its direction.
    float flickSpeed = 1200.0f;
    // The arrow keys and wheel step the pages while this is set.
    bool keysEnabled = true;

    Event<int> onPageChanged;

    // The page the row rests on, or heads for while it snaps.
    int CurrentPage() const { return target_; }
    bool IsDragging() const { return dragging_; }
    bool IsSettling() const { return settling_; }
    // Goes to page i (clamped); at once, or by a snap.
    void GoToPage(int page, bool animated);
    // The row's offset in pages (0 = page 0 in view; 1.5 = halfway between pages 1 and 2).
    float Position() const;

    void Update() override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    float PageWidth() const;
    float PixelsToUnits(float pixels) const;
    void SetPosition(float pages);
    void Settle();
    int Clamp(int page) const;

    int target_ = 0;
    int rested_ = 0;
    bool dragging_ = false;
    bool settling_ = false;
    float snapFrom_ = 0.0f;
    float snapElapsed_ = 0.0f;
    float dragStartPosition_ = 0.0f;
    float dragStartPixels_ = 0.0f;
    // The pointer's x a short while back, for the release speed.
    float sampleX_ = 0.0f;
    double sampleTime_ = 0.0;
    float velocity_ = 0.0f;  // canvas units per second, positive to the right
};

}  // namespace engine::gui
