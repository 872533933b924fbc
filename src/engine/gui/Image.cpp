// Image: stretched, aspect-fitted or nine-sliced quads.
#include "engine/gui/Image.h"

#include <algorithm>
#include <map>

#include "engine/gui/RectTransform.h"

namespace engine::gui {

TexturePtr Image::LoadTexture(const std::string& path) {
    static std::map<std::string, TexturePtr> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    TexturePtr texture = Texture::Load(path);
    cache.emplace(path, texture);
    return texture;
}

void Image::Draw(UiDrawList& list) {
    const Vector4 tint = DrawColor();
    if (tint.a <= 0.0f) return;  // a transparent target catches the pointer but draws nothing
    Rect r = rectTransform().ScreenRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    if (!texture) {
        list.AddQuad(r, tint);
        return;
    }
    const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    if (border == Vector4(0.0f)) {
        if (preserveAspect && tw > 0.0f && th > 0.0f) {
            const float s = std::min(r.width / tw, r.height / th);
            const float w = tw * s, h = th * s;
            r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
        }
        list.AddImage(r, texture, tint);
        return;
    }
    // Nine slices. Borders in texels to screen pixels; a rectangle smaller than its borders
    // shrinks them in proportion so the corners never overlap.
    const Vector2 px = rectTransform().PixelScale() * borderScale;
    float left = border.x * px.x, right = border.z * px.x;
    float bottom = border.y * px.y, top = border.w * px.y;
    if (left + right > r.width && left + right > 0.0f) {
        const float k = r.width / (left + right);
        left *= k, right *= k;
    }
    if (top + bottom > r.height && top + bottom > 0.0f) {
        const float k = r.height / (top + bottom);
        top *= k, bottom *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + top, r.y + r.height - bottom, r.y + r.height};
    const float us[4] = {0.0f, border.x / tw, 1.0f - border.z / tw, 1.0f};
    const float vs[4] = {0.0f, border.w / th, 1.0f - border.y / th, 1.0f};
    // The stretched middle slices sample half a texel inside their edges: bilinear filtering at
    // the exact edge would smear the border's colour across the whole stretch.
    const float hu = 0.5f / tw, hv = 0.5f / th;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
            if (w <= 0.0f || h <= 0.0f) continue;
            const float u0 = col == 1 ? us[1] + hu : us[col], u1 = col == 1 ? us[2] - hu : us[col + 1];
            const float v0 = row == 1 ? vs[1] + hv : vs[row], v1 = row == 1 ? vs[2] - hv : vs[row + 1];
            list.AddImage({xs[col], ys[row], w, h}, texture, tint, {u0, v0, u1 - u0, v1 - v0});
        }
    }
}

bool Image::DescribeBatching(Batching& out) {
    out.texture = texture;
    out.whiteUv = texture ? Vector2(-1.0f) : Vector2(0.5f);
    out.bounds = rectTransform().ScreenRect();  // slices and fitted pictures stay inside it
    return true;
}

}  // namespace engine::gui
