// An RGBA image in memory, 8 bits a channel, row 0 at the bottom (as textures are addressed).
// Reads outside the image are clamped to the nearest edge pixel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;  // each in [0, 1]
};

class Image {
public:
    Image() = default;
    Image(int width, int height) : width_(width), height_(height), rgba_(static_cast<size_t>(width * height) * 4, 0) {}

    int Width() const { return width_; }
    int Height() const { return height_; }

    Color GetPixel(int x, int y) const {
        if (width_ <= 0 || height_ <= 0) return {};
        x = std::clamp(x, 0, width_ - 1);
        y = std::clamp(y, 0, height_ - 1);
        const uint8_t* p = &rgba_[Index(x, y)];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        uint8_t* p = &rgba_[Index(x, y)];
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = a;
    }
    std::vector<uint8_t>& Rgba() { return rgba_; }
    const std::vector<uint8_t>& Rgba() const { return rgba_; }

private:
    size_t Index(int x, int y) const { return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4; }
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgba_;
};

}  // namespace engine
