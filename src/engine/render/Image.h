// RGBA pictures in memory (8 bits a channel, rows from the top), read from and written to PNG
// files. Writing goes to a temporary file beside the target and is renamed over it, so a crash
// leaves the old picture or the new one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
};

class Image {
public:
    Image() = default;
    // Filled with `fill`.
    Image(int width, int height, Color32 fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    // x from the left, y from the top; out of range is an ArgumentOutOfRangeError.
    Color32 At(int x, int y) const;
    void Set(int x, int y, Color32 c);
    const uint8_t* Data() const { return pixels_.data(); }
    uint8_t* Data() { return pixels_.data(); }
    // Turns rows upside down (OpenGL reads from the bottom row up).
    void FlipRows();

private:
    size_t Offset(int x, int y) const;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

// Throws FormatError naming the file when it is missing or not a picture stb_image reads.
Image LoadPng(const std::string& path);
// PNG at compression level `compression` (0 fast .. 9 small). Throws InvalidOperationError naming
// the file when it cannot be written.
void WritePng(const std::string& path, const Image& image, int compression = 6);
// True when `path` names a picture file that can be read (its header is checked, not decoded).
bool IsReadablePicture(const std::string& path);

}  // namespace engine
