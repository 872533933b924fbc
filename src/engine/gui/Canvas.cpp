// Canvas: the scaler, the layout pass over the element tree, the hit test and drawing.
#include "engine/gui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/RectMask.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/Screen.h"

namespace engine::gui {
namespace {

// Lays out, hit-tests and draws a tree of UI elements, and keeps the shown canvases in one shared
// list sorted from bottom to top. Layout walks the tree from root_, writes each element's
// rectangles and inherited state into it, and collects elements_ in draw order and targets_ for
// the pointer. HitTest only reads targets_, so it answers for the last Layout. DrawUi runs Layout
// again, filters what can be seen, groups it into batches and issues the draws.
std::vector<Canvas*>& Shown() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet get size zero instead of a negative one: spans 0 to 10 and 20 to
    // 30 give a start of 20 and a width of 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

Canvas::Canvas() : root_(&RequireRectTransform(gameObject())) {
    // Layout clears these vectors without releasing their storage, so later passes reuse the
    // capacity.
    elements_.reserve(64);
    targets_.reserve(32);
}

// The shared list holds plain pointers, so a canvas has to leave it before it dies.
Canvas::~Canvas() { Unregister(); }

const std::vector<Canvas*>& Canvas::ShownCanvases() { return Shown(); }

void Canvas::Register() {
    // Leaving first prevents duplicates and also moves a canvas whose order has just changed. The
    // removal is by pointer, so it works while the list is briefly out of order, and the binary
    // search below then sees a sorted list.
    Unregister();
    auto& list = Shown();
    // Equal orders stack in the order they were shown, as the renderer stacks its sources.
    auto it = std::upper_bound(list.begin(), list.end(), sortOrder_,
                               [](int order, const Canvas* c) { return order < c->sortOrder_; });
    // Inserting order 5 into 0, 5, 5, 9 puts it just before the 9, above the older fives.
    list.insert(it, this);
    AddUiSource(*this, sortOrder_);
}

void Canvas::Unregister() {
    std::erase(Shown(), this);
    RemoveUiSource(*this);
}

void Canvas::OnEnable() { Register(); }
void Canvas::OnDisable() { Unregister(); }

void Canvas::SetSortOrder(int order) {
    sortOrder_ = order;
    // A hidden canvas only stores the number; OnEnable registers it with that order later.
    if (IsShown()) Register();
}

float Canvas::ScaleFactor() const {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // The smaller ratio wins so that the reference area fits both ways: a 540 x 1170 screen gives
    // min(0.5, 0.61) = 0.5, and Size then reports 1080 x 2340.
    return std::min(w / kReferenceWidth, h / kReferenceHeight);
}

Vector2 Canvas::Size() const {
    const float s = ScaleFactor();
    return Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / s;
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
    const float s = ScaleFactor();
    // Flips y as well as scaling: at scale 0.5 on a screen 1170 high, screen point (270, 1170) on
    // the bottom edge becomes (540, 0).
    return {screen.x / s, (static_cast<float>(Screen::Height()) - screen.y) / s};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvas) const {
    const float s = ScaleFactor();
    return {canvas.x * s, static_cast<float>(Screen::Height()) - canvas.y * s};
}

void Canvas::Layout() {
    // Stamped into each element visited, so one left out of this pass keeps an older number along
    // with its older rectangles.
    ++pass_;
    elements_.clear();
    targets_.clear();
    scale_ = ScaleFactor();
    screenHeight_ = static_cast<float>(Screen::Height());
    const Vector2 size = Size();
    // The canvas's own rectangle is the screen, whatever its anchors say.
    Frame frame{Vector2(0.0f), Vector2(1.0f), 1.0f, true, true, false, {}};
    const Rect whole{0.0f, 0.0f, size.x, size.y};
    RectTransform& root = *root_;
    root.canvasRect_ = whole;
    Visit(root, whole, frame);
}

// Places one element, records its state, then recurses. `parentLocal` is the parent's rectangle
// before scaling, and `parent` carries the scaling, opacity, flags and clip gathered so far. The
// frame is copied for each element, so nothing a subtree changes reaches its siblings.
void Canvas::Visit(RectTransform& element, const Rect& parentLocal, const Frame& parent) {
    // 1. The rectangle in the parent's space, then the element's own frame (scaled about its pivot).
    const bool isRoot = &element == root_;
    const Rect local = isRoot ? parentLocal : element.LocalRectIn(parentLocal);
    Frame frame = parent;
    if (!isRoot) {
        const Vector2 pivotPoint(local.x + element.pivot.x * local.width, local.y + element.pivot.y * local.height);
        // Chosen so that the pivot stays put under scaling. With an unscaled parent, a pivot at x
        // = 100 and scale 0.5, the offset is 50: x = 100 maps to 50 + 50 = 100, and x = 120 to
        // 110.
        frame.offset = parent.offset + parent.scale * (pivotPoint * (Vector2(1.0f) - element.scale));
        frame.scale = parent.scale * element.scale;
    }
    Vector2 lo = frame.offset + frame.scale * Vector2(local.x, local.y);
    Vector2 hi = frame.offset + frame.scale * Vector2(local.x + local.width, local.y + local.height);
    // A negative scale swaps the corners, so they are sorted before a width and height are taken.
    const Vector2 cmin = glm::min(lo, hi), cmax = glm::max(lo, hi);
    element.canvasRect_ = {cmin.x, cmin.y, cmax.x - cmin.x, cmax.y - cmin.y};
    // Canvas y grows upwards and screen y downwards, so the upper edge (cmax.y) gives the screen
    // rectangle's y.
    element.screenRect_ = {cmin.x * scale_, screenHeight_ - cmax.y * scale_, (cmax.x - cmin.x) * scale_,
                           (cmax.y - cmin.y) * scale_};
    element.pixelScale_ = glm::abs(frame.scale) * scale_;

    // 2. What the groups and masks above and on it say.
    frame.alpha *= element.alpha;
    if (const CanvasGroup* group = element.group_; group && group->Enabled()) {
        frame.alpha *= group->alpha;
        // Flags are combined with AND: a group deeper down can switch them off but cannot switch
        // them back on.
        frame.interactable = frame.interactable && group->interactable;
        frame.blocksRaycasts = frame.blocksRaycasts && group->blocksRaycasts;
    }
    element.inheritedAlpha_ = frame.alpha;
    element.interactable_ = frame.interactable;
    element.blocksRaycasts_ = frame.blocksRaycasts;
    element.clipped_ = frame.clipped;
    element.clip_ = frame.clip;
    element.canvas_ = this;
    element.layoutPass_ = pass_;
    // Added before the children are visited, so parents are drawn beneath them.
    elements_.push_back(&element);

    if (Graphic* graphic = element.graphic_; graphic && graphic->Enabled()) {
        // Called once the rectangles, opacity and clip above are stored, so the graphic can read
        // this pass's values.
        graphic->OnLayout();
        // Opacity is not considered: a fully transparent element that is a raycast target still
        // takes the pointer.
        if (graphic->raycastTarget && frame.blocksRaycasts) {
            targets_.push_back({element.screenRect_, frame.clip, frame.clipped, &element});
        }
    }
    // A mask clips what lies below it, not itself.
    if (const RectMask* mask = element.mask_; mask && mask->Enabled()) {
        // Nested masks narrow one another. The element's own clip was stored earlier, so this
        // change reaches only its children.
        frame.clip = frame.clipped ? Intersect(frame.clip, element.screenRect_) : element.screenRect_;
        frame.clipped = true;
    }

    // 3. The children, in order; a nested canvas lays itself out.
    for (Transform* child : element.transform().Children()) {
        GameObject& object = child->gameObject();
        // Checking the object's own flag is enough, because the walk does not enter an inactive
        // parent. Skipping a child skips its whole subtree.
        if (!object.ActiveSelf() || object.IsDestroyQueued()) continue;
        RectTransform* rect = object.GetComponent<RectTransform>();
        if (!rect || object.GetComponent<Canvas>()) continue;
        Visit(*rect, local, frame);
    }
}

RectTransform* Canvas::HitTest(Vector2 screen) const {
    // Targets were added in draw order, so the search from the back meets the topmost first. A
    // point outside an element's clip falls through to what lies below.
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        if (!it->rect.Contains(screen)) continue;
        if (it->clipped && !it->clip.Contains(screen)) continue;
        return it->element;
    }
    return nullptr;
}

namespace {
bool& BatchingOn() {
    static bool on = true;
    return on;
}
bool Overlaps(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap and can
    // still be reordered.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
bool SameClip(bool ca, const Rect& a, bool cb, const Rect& b) {
    // The rectangles matter only when both sides are clipped; an unclipped element's clip is
    // ignored.
    return ca == cb && (!ca || (a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height));
}
Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

void Canvas::SetBatching(bool on) { BatchingOn() = on; }

void Canvas::DrawUi(UiDrawList& list) {
    Layout();
    drawn_.clear();
    for (RectTransform* element : elements_) {
        Graphic* graphic = element->GetGraphic();
        // Invisible elements are dropped here rather than in Layout, so they stay available for
        // hit tests and lookups.
        if (!graphic || !graphic->Enabled() || element->InheritedAlpha() <= 0.0f) continue;
        if (element->IsClipped() && (element->ClipRect().width <= 0.0f || element->ClipRect().height <= 0.0f)) continue;
        drawn_.push_back(element);
    }
    AssignBatches();
    DrawBatched(list);
    list.ClearClip();
}

// Each element joins the latest batch it can use, searching back until a batch it overlaps (it
// must stay above that one) or a barrier; else it starts a batch of its own.
void Canvas::AssignBatches() {
    batches_.clear();
    elementBatch_.clear();
    Graphic::Batching info;
    for (RectTransform* element : drawn_) {
        Graphic& graphic = *element->GetGraphic();
        // With batching off, or for a graphic that cannot describe itself, the element becomes a
        // barrier with a batch of its own. `info` is read only when this is true.
        const bool known = BatchingOn() && graphic.DescribeBatching(info);
        const bool clipped = element->IsClipped();
        const Rect& clip = element->ClipRect();
        int target = -1;
        if (known) {
            for (int b = static_cast<int>(batches_.size()) - 1; b >= 0; --b) {
                const Batch& batch = batches_[static_cast<size_t>(b)];
                if (batch.barrier) break;
                // Plain quads can share a textured batch when that texture has a white texel to
                // sample; a negative whiteUv.x means it has none.
                const bool texture = batch.texture == info.texture || (!info.texture && batch.whiteUv.x >= 0.0f) ||
                                     (!batch.texture && info.whiteUv.x >= 0.0f);
                if (texture && SameClip(batch.clipped, batch.clip, clipped, clip)) {
                    target = b;
                    break;
                }
                // Tested after the join, since joining a batch it overlaps still draws the element
                // later. For A and C sharing a texture with B between them, C joins A if it is
                // clear of B; if it overlaps B, it starts a third batch.
                if (Overlaps(batch.bounds, info.bounds)) break;
            }
        }
        if (target < 0) {
            Batch batch{};
            batch.texture = known ? info.texture : nullptr;
            batch.whiteUv = known ? info.whiteUv : Vector2(-1.0f);
            batch.clipped = clipped;
            batch.clip = clip;
            batch.bounds = known ? info.bounds : element->ScreenRect();
            batch.barrier = !known;
            batches_.push_back(batch);
            target = static_cast<int>(batches_.size()) - 1;
        } else {
            Batch& batch = batches_[static_cast<size_t>(target)];
            if (!batch.texture && info.texture) {  // plain quads so far: they can use the atlas's white
                batch.texture = info.texture;
                batch.whiteUv = info.whiteUv;
            }
            // The union may cover gaps between elements. That can cost an extra batch but cannot
            // put an element under something it overlaps.
            batch.bounds = Union(batch.bounds, info.bounds);
        }
        elementBatch_.push_back(static_cast<uint32_t>(target));
    }
    // Elements grouped by batch, each group in tree order (a stable counting sort).
    for (Batch& batch : batches_) batch.count = 0;
    // For batch numbers 0, 1, 0 the counts are 2 and 1, the starts 0 and 2, and the draw order
    // becomes elements 0, 2, 1.
    for (uint32_t b : elementBatch_) ++batches_[b].count;
    uint32_t first = 0;
    for (Batch& batch : batches_) {
        batch.first = first;
        first += batch.count;
        // Reset to act as the write position in the loop below, which brings it back to the full
        // count.
        batch.count = 0;
    }
    drawOrder_.resize(drawn_.size());
    for (size_t i = 0; i < drawn_.size(); ++i) {
        Batch& batch = batches_[elementBatch_[i]];
        drawOrder_[batch.first + batch.count++] = drawn_[i];
    }
}

void Canvas::DrawBatched(UiDrawList& list) {
    for (const Batch& batch : batches_) {
        if (batch.clipped) {
            list.SetClip(batch.clip);
        } else {
            list.ClearClip();
        }
        // A barrier's graphic draws without a shared batch being opened for it.
        if (!batch.barrier) list.BeginBatch(batch.texture, batch.whiteUv);
        for (uint32_t i = 0; i < batch.count; ++i) drawOrder_[batch.first + i]->GetGraphic()->Draw(list);
    }
}

}  // namespace engine::gui
