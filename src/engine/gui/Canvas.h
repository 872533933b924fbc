// Canvas: a screen-overlay UI layer over the game's screen (engine::Screen: in a window the
// letterboxed game viewport). Its object's RectTransform is the whole screen; the elements below
// it are laid out, hit and drawn by it, parents before children, siblings in order. Canvases stack
// by `sortOrder` (higher on top; equal orders in the order they were enabled), the same for
// drawing and for the pointer. A disabled canvas (or one whose object is inactive) is neither
// drawn nor hit.
//
// The scaler: canvas units are screen pixels divided by scale = min(W / 1080, H / 1920) for a
// screen of W x H pixels (reference 1080 x 1920), so a 1080 x 1920 layout always fits and the
// canvas grows along the longer side (1080 x 2340 units on a 1080 x 2340 screen). Every layout
// pass reads the screen size, so the canvas follows resizes.
//
// Layout needs no drawing: the EventSystem lays every canvas out at the start of each frame to
// dispatch the pointer; drawing lays out again with the frame's changes and builds the
// renderer's UiDrawList.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace engine::gui {

class RectTransform;

class Canvas : public Component, public UiDrawSource {
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    Canvas();
    ~Canvas() override;

    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order);

    // The scaler's result for the current screen: screen pixels per canvas unit, and the canvas's
    // size in units.
    float ScaleFactor() const;
    Vector2 Size() const;
    // Conversions between screen pixels (top-left origin, y down) and canvas layout space (y-up,
    // origin bottom-left); CanvasCenterToScreen takes positions relative to the canvas's centre.
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvas) const;
    Vector2 CanvasCenterToScreen(Vector2 fromCenter) const { return CanvasToScreen(fromCenter + Size() * 0.5f); }

    // Lays every active element out for the current screen size.
    void Layout();
    // The topmost raycast target at a screen point, from the last layout; null when none.
    RectTransform* HitTest(Vector2 screen) const;
    // Every element the last layout reached, in draw order.
    const std::vector<RectTransform*>& Elements() const { return elements_; }

    // Lays out and draws (the renderer calls it every drawn frame). Elements are drawn in tree
    // order, except that one may join an earlier batch of its texture (and clip) when nothing
    // drawn in between overlaps it: the picture is the same, the draw calls fewer.
    void DrawUi(UiDrawList& list) override;
    // Off: strictly in tree order (to compare).
    static void SetBatching(bool on);
    // Enabled, with its object active: drawn and hit.
    bool IsShown() const { return IsActiveAndEnabled(); }

    // The shown canvases from bottom to top.
    static const std::vector<Canvas*>& ShownCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Target {
        Rect rect;
        Rect clip;
        bool clipped;
        RectTransform* element;
    };
    struct Frame {
        Vector2 offset;  // canvas = offset + scale * local
        Vector2 scale;
        float alpha;
        bool interactable;
        bool blocksRaycasts;
        bool clipped;
        Rect clip;  // screen pixels
    };
    struct Batch {
        TexturePtr texture;  // null: plain quads so far
        Vector2 whiteUv;
        bool clipped;
        Rect clip;
        Rect bounds;   // union of its elements' bounds
        bool barrier;  // an element that cannot be batched: nothing moves past it
        uint32_t first, count;  // its elements in drawOrder_, after sorting
    };
    void Visit(RectTransform& element, const Rect& parentLocal, const Frame& parent);
    void AssignBatches();
    void DrawBatched(UiDrawList& list);
    void Register();
    void Unregister();

    int sortOrder_ = 0;
    RectTransform* root_;
    std::vector<RectTransform*> elements_;
    std::vector<Target> targets_;
    std::vector<Batch> batches_;
    std::vector<uint32_t> elementBatch_;  // per drawn element (drawn_), its batch
    std::vector<RectTransform*> drawn_;   // elements that draw, in tree order
    std::vector<RectTransform*> drawOrder_;
    uint64_t pass_ = 0;
    float scale_ = 1.0f;
    float screenHeight_ = 1.0f;
};

}  // namespace engine::gui
