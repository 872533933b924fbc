// The icon rasteriser: orthographic view, depth buffer, Lambert light with an ambient floor.
#include "IconRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

namespace pellimo::tools {
namespace {

// Draws a list of meshes into one square RGBA picture on the CPU. A first pass over the vertices
// finds their bounds in view space, which fix the scale and centre that the second pass uses to
// place the same vertices on an enlarged pixel grid. Triangles then compete for each sample
// through the depth buffer, and the nearest leaves its lit, tinted colour there. Finally each 4 x
// 4 block of samples is averaged into one icon pixel, which smooths the edges.
constexpr int kSupersample = 4;

struct ScreenVertex {
    engine::Vector3 p;  // x, y in pixels, z depth (larger is nearer)
    engine::Vector3 n;  // world normal
    engine::Vector2 uv;
};

// Nearest-texel lookup that repeats outside 0..1: a u of -0.25 wraps to 0.75. Without a texture it
// returns white, so the item's own colour comes through the later multiplication unchanged.
engine::Vector4 Sample(const engine::Image* texture, engine::Vector2 uv) {
    if (!texture) return engine::Vector4(1.0f);
    const float u = uv.x - std::floor(uv.x), v = uv.y - std::floor(uv.y);
    const engine::Color c = texture->GetPixel(static_cast<int>(u * texture->Width()), static_cast<int>(v * texture->Height()));
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

// Every item needs a mesh, since the pointer is followed unchecked. Without vertices no sample is
// written and the icon stays fully transparent.
engine::Image RenderIcon(const std::vector<IconItem>& items, const IconView& view) {
    const engine::Matrix4 viewRotation =
        glm::rotate(engine::Matrix4(1.0f), glm::radians(view.pitchDegrees), engine::Vector3(1, 0, 0)) *
        glm::rotate(engine::Matrix4(1.0f), glm::radians(view.yawDegrees), engine::Vector3(0, 1, 0));
    // Bounds in view space, to frame the items with a margin.
    engine::Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& item : items) {
        for (const auto& v : item.mesh->Vertices()) {
            const engine::Vector3 p = engine::Vector3(viewRotation * item.world * engine::Vector4(v.position, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    const int size = view.size * kSupersample;
    // The factor leaves a border: at 512 samples the longer side covers about 457, some 27 free at
    // each end.
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y) * 1.12f;
    const engine::Vector2 center((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    // The floor keeps the division finite when the bounds have no width or height.
    const float scale = size / std::max(extent, 1e-4f);
    // The light comes from above the viewer's left shoulder, whichever way the view turns, so the
    // side an icon shows is the lit one.
    const engine::Vector3 light =
        glm::normalize(glm::transpose(glm::mat3(viewRotation)) * engine::Vector3(-0.4f, 0.8f, 0.6f));

    std::vector<float> depth(static_cast<size_t>(size) * size, -std::numeric_limits<float>::max());
    std::vector<engine::Vector4> color(static_cast<size_t>(size) * size, engine::Vector4(0.0f));
    for (const auto& item : items) {
        // The inverse transpose keeps normals perpendicular to their surfaces under uneven
        // scaling. They stay in world space, where the light direction has been brought too.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.world)));
        std::vector<ScreenVertex> sv;
        sv.reserve(item.mesh->Vertices().size());
        for (const auto& v : item.mesh->Vertices()) {
            const engine::Vector3 p = engine::Vector3(viewRotation * item.world * engine::Vector4(v.position, 1.0f));
            // Screen y grows downwards in the buffer; the viewer looks down -z, so a larger z is nearer.
            sv.push_back({{(p.x - center.x) * scale + size * 0.5f, (center.y - p.y) * scale + size * 0.5f, p.z},
                          glm::normalize(normalMatrix * v.normal), v.uv});
        }
        const auto& indices = item.mesh->Indices();
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            const ScreenVertex& a = sv[indices[t]];
            const ScreenVertex& b = sv[indices[t + 1]];
            const ScreenVertex& c = sv[indices[t + 2]];
            const float area = (b.p.x - a.p.x) * (c.p.y - a.p.y) - (b.p.y - a.p.y) * (c.p.x - a.p.x);
            // Edge-on or collapsed triangles cover nothing, and their area is a divisor below.
            if (std::fabs(area) < 1e-6f) continue;
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.p.x, b.p.x, c.p.x}))));
            const int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.p.x, b.p.x, c.p.x}))));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.p.y, b.p.y, c.p.y}))));
            const int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.p.y, b.p.y, c.p.y}))));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const float px = x + 0.5f, py = y + 0.5f;
                    // Each weight is the signed area opposite its corner over the whole. Dividing
                    // by the signed area makes inside weights positive for either winding, so back
                    // faces are drawn too. With a (0,0), b (4,0), c (0,4), the sample at (0.5,0.5)
                    // gets 0.75, 0.125 and 0.125.
                    const float w0 = ((b.p.x - px) * (c.p.y - py) - (b.p.y - py) * (c.p.x - px)) / area;
                    const float w1 = ((c.p.x - px) * (a.p.y - py) - (c.p.y - py) * (a.p.x - px)) / area;
                    const float w2 = 1.0f - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    // Plain linear weights are exact here because the projection is orthographic.
                    const float z = w0 * a.p.z + w1 * b.p.z + w2 * c.p.z;
                    const size_t i = static_cast<size_t>(y) * size + x;
                    // On equal depth the triangle drawn first stays.
                    if (z <= depth[i]) continue;
                    depth[i] = z;
                    engine::Vector3 n = glm::normalize(w0 * a.n + w1 * b.n + w2 * c.n);
                    const float lit = 0.45f + 0.55f * std::max(0.0f, glm::dot(n, light));
                    const engine::Vector4 tex = Sample(item.texture, w0 * a.uv + w1 * b.uv + w2 * c.uv);
                    const engine::Vector4 base = tex * item.color;
                    color[i] = {base.r * lit, base.g * lit, base.b * lit, 1.0f};
                }
            }
        }
    }
    // Down to the icon's size; rows flipped so row 0 is the bottom, as pictures are addressed.
    engine::Image icon(view.size, view.size);
    for (int y = 0; y < view.size; ++y) {
        for (int x = 0; x < view.size; ++x) {
            engine::Vector4 sum(0.0f);
            for (int sy = 0; sy < kSupersample; ++sy) {
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const engine::Vector4 c = color[static_cast<size_t>(y * kSupersample + sy) * size + x * kSupersample + sx];
                    sum += engine::Vector4(engine::Vector3(c) * c.a, c.a);
                }
            }
            sum /= static_cast<float>(kSupersample * kSupersample);
            // The sum is weighted by alpha, so dividing it out keeps empty samples from darkening
            // edges: 4 red samples of 16 give full red at alpha 0.25, stored as 64.
            const engine::Vector3 rgb = sum.a > 0 ? engine::Vector3(sum) / sum.a : engine::Vector3(0.0f);
            auto byte = [](float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
            icon.SetPixel(x, view.size - 1 - y, byte(rgb.r), byte(rgb.g), byte(rgb.b), byte(sum.a));
        }
    }
    return icon;
}

}  // namespace pellimo::tools
