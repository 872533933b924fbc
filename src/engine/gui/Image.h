// Image: a picture (PNG through the render module's texture loader) or a plain colour, tinted by
// its colour, stretched over its rectangle or drawn sliced: with `border` set (texels of the
// picture: left, bottom, right, top) the corners keep their size and the edges and centre
// stretch, so one small panel picture makes panels and buttons of any size. `borderScale` turns
// texels into canvas units (1: a texel is a unit).
#pragma once

#include <string>

#include "engine/gui/Graphic.h"
#include "engine/render/Texture.h"

namespace engine::gui {

class Image : public Graphic {
public:
    Image() = default;

    TexturePtr texture;          // null: a plain rectangle of `color`
    Vector4 border{0.0f};        // left, bottom, right, top, in texels; all 0: not sliced
    float borderScale = 1.0f;    // canvas units per border texel
    bool preserveAspect = false; // fit the picture inside the rectangle, centred

    // Loads a PNG (FormatError naming the file), cached by path for the process.
    static TexturePtr LoadTexture(const std::string& path);

    void Draw(UiDrawList& list) override;
    bool DescribeBatching(Batching& out) override;
};

}  // namespace engine::gui
