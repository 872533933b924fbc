// A picture the renderer draws with (rows from the bottom, as OpenGL addresses them; texture
// coordinate v = 0 is the bottom row): the pixels stay on the CPU, the renderer uploads them once
// on first use (linear filtering; clamped edges, or repeating for a pattern that tiles a mesh).
// Shared between materials by pointer.
//
// A coverage texture (glyph atlases) holds one byte a pixel instead of four: it samples as white
// with that byte as its alpha, a quarter of the memory of the same picture in RGBA.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PngFile.h"

namespace engine {

class Texture {
public:
    // `repeat`: texture coordinates past 0..1 wrap round (a tiling pattern); else they clamp.
    Texture(Image pixels, std::string name, bool repeat = false);
    // A coverage texture: `coverage` holds width x height bytes, rows from the bottom.
    Texture(int width, int height, std::vector<uint8_t> coverage, std::string name);
    // Throws FormatError naming the file.
    static std::shared_ptr<const Texture> Load(const std::string& path);

    // Empty for a coverage texture.
    const Image& Pixels() const { return pixels_; }
    bool IsCoverage() const { return !coverage_.empty(); }
    // One byte a pixel, rows from the bottom; empty for an RGBA texture.
    const std::vector<uint8_t>& Coverage() const { return coverage_; }
    bool Repeats() const { return repeat_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Name() const { return name_; }
    // Unique for the process's lifetime; the renderer keys its uploaded copy by it.
    uint64_t Id() const { return id_; }

private:
    Image pixels_;
    std::vector<uint8_t> coverage_;
    int width_ = 0, height_ = 0;
    bool repeat_ = false;
    std::string name_;
    uint64_t id_;
};

using TexturePtr = std::shared_ptr<const Texture>;

// How a surface looks: its colour (RGBA, each 0..1), multiplied by its texture when it has one.
// Unlit surfaces ignore the light (markers, emissive bits); translucent ones (alpha < 1) are drawn
// after the opaque ones, blended, without writing depth.
struct Material {
    Vector4 color{1.0f};
    TexturePtr texture;
    bool unlit = false;
};

}  // namespace engine
