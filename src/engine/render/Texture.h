// A picture the renderer draws with (rows from the bottom, as OpenGL addresses them; texture
// coordinate v = 0 is the bottom row): the pixels stay on the CPU, the renderer uploads them once
// on first use (linear filtering, clamped edges). Shared between materials by pointer.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/PngFile.h"

namespace engine {

class Texture {
public:
    Texture(Image pixels, std::string name);
    // Throws FormatError naming the file.
    static std::shared_ptr<const Texture> Load(const std::string& path);

    const Image& Pixels() const { return pixels_; }
    int Width() const { return pixels_.Width(); }
    int Height() const { return pixels_.Height(); }
    const std::string& Name() const { return name_; }
    // Unique for the process's lifetime; the renderer keys its uploaded copy by it.
    uint64_t Id() const { return id_; }

private:
    Image pixels_;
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
