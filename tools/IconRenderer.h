// A small software rasteriser for the shop's icons: textured, lit triangles into an RGBA picture
// with a transparent background, 4x supersampled. The packer draws every icon with it at build
// time, so no GPU is needed and the pictures are the same on every machine.
#pragma once

#include <vector>

#include "engine/core/Image.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace pellimo::tools {

struct IconItem {
    const engine::Mesh* mesh = nullptr;
    engine::Matrix4 world{1.0f};
    engine::Vector4 color{1.0f};
    const engine::Image* texture = nullptr;  // null: the plain colour
};

struct IconView {
    float yawDegrees = 35.0f;    // turn of the camera round the items' up axis
    float pitchDegrees = 30.0f;  // look down by this much
    int size = 128;              // [pixels] square
};

// Frames the items' bounds in the view and draws them.
engine::Image RenderIcon(const std::vector<IconItem>& items, const IconView& view);

}  // namespace pellimo::tools
