// PNG files for engine::Image (engine/core/Image.h: RGBA, row 0 at the bottom), and reading
// pixels the way the screen counts them (row 0 at the top). Writing goes to a temporary file
// beside the target and is renamed over it, so a crash leaves the old picture or the new one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Image.h"

namespace engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
};

// An image of one colour.
Image FilledImage(int width, int height, Color32 fill);
// The pixel at x from the left and y from the top; out of range is an ArgumentOutOfRangeError.
Color32 ScreenPixel(const Image& image, int x, int yFromTop);
void SetScreenPixel(Image& image, int x, int yFromTop, Color32 c);

// Throws FormatError naming the file when it is missing or not a picture stb_image reads.
Image LoadPng(const std::string& path);
// PNG at compression level `compression` (0 fast .. 9 small). Throws InvalidOperationError naming
// the file when it cannot be written or the image is empty.
void WritePng(const std::string& path, const Image& image, int compression = 6);
// A PNG (or another picture stb_image reads) from its bytes, at most `maxSide` pixels a side, the
// size checked from the header before anything is decoded. Throws FormatError naming `name`.
Image DecodePng(std::string_view bytes, const std::string& name, int maxSide);
// True when `path` names a picture file that can be read (its header is checked, not decoded).
bool IsReadablePicture(const std::string& path);

}  // namespace engine
