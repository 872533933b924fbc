// Graphic: the base of the UI elements that draw (Image, Text) and of what the pointer can hit.
// One per object. Its colour is multiplied by the inherited opacity and by the tint a Selectable
// sets for its pressed or disabled look. `raycastTarget` decides whether the pointer stops on it:
// on by default for images (a fully transparent image still catches: a drag panel), off for text.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"

namespace engine::gui {

class RectTransform;

class Graphic : public Component {
public:
    Graphic();
    ~Graphic() override;

    Vector4 color{1.0f};
    bool raycastTarget = true;

    RectTransform& rectTransform() const { return *rect_; }
    // Set by a Selectable for its state's look (white: as it is).
    void SetStateTint(const Vector4& tint) { stateTint_ = tint; }
    // color × state tint × inherited opacity.
    Vector4 DrawColor() const;

    // Called by the canvas's layout pass once the rectangle is known (text wraps here).
    virtual void OnLayout() {}
    // Adds the element's primitives; the clip is already set.
    virtual void Draw(UiDrawList& list) = 0;

    // What the canvas needs to batch draws: the one texture Draw uses (null: plain quads only)
    // and whether that texture has a white texel plain quads can use (a font atlas), and where the
    // element draws (screen pixels). False: unknown, and the element keeps its place among all.
    struct Batching {
        TexturePtr texture;
        Vector2 whiteUv{-1.0f};  // x < 0: none
        Rect bounds;
    };
    virtual bool DescribeBatching(Batching& out) { (void)out; return false; }

private:
    friend class RectTransform;
    RectTransform* rect_;
    Vector4 stateTint_{1.0f};
};

}  // namespace engine::gui
