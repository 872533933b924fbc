// Image storage and PNG files through stb_image and stb_image_write (the implementations come
// with the system's stb library).
#include "engine/render/Image.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Errors.h"

namespace engine {

// Keeps pixels in one tightly packed byte array, four bytes each, and moves such arrays to and
// from files. At and Set reach it through the bounds check in Offset, while users of the raw Data
// pointer must keep in range themselves. LoadPng sizes an image from the decoded file and fills it
// whole. A zero width or height is accepted and gives an empty image, which WritePng refuses.
Image::Image(int width, int height, Color32 fill) {
    if (width < 0 || height < 0) throw ArgumentOutOfRangeError("width", "an image cannot have a negative size");
    width_ = width;
    height_ = height;
    pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

size_t Image::Offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw ArgumentOutOfRangeError("x", "pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                               ") is outside a " + std::to_string(width_) + "x" +
                                               std::to_string(height_) + " image");
    }
    // Widened before multiplying, so a large picture does not overflow int. In an image 5 wide,
    // pixel (2, 1) is at (1 * 5 + 2) * 4 = 28.
    return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
}

Color32 Image::At(int x, int y) const {
    const uint8_t* p = pixels_.data() + Offset(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Color32 c) {
    uint8_t* p = pixels_.data() + Offset(x, y);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::FlipRows() {
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows in pairs from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, and the
    // middle row stays put.
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = pixels_.data() + static_cast<size_t>(y) * row;
        uint8_t* b = pixels_.data() + static_cast<size_t>(height_ - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
}

Image LoadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, matching Image's layout.
    // The unique_ptr frees the buffer even if allocating the image throws.
    std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(path.c_str(), &w, &h, &channels, 4), stbi_image_free);
    if (!data) {
        const char* why = stbi_failure_reason();
        throw FormatError("cannot read picture '" + path + "': " + (why ? why : "unknown reason"));
    }
    Image image(w, h);
    std::copy(data.get(), data.get() + static_cast<size_t>(w) * static_cast<size_t>(h) * 4, image.Data());
    return image;
}

void WritePng(const std::string& path, const Image& image, int compression) {
    if (image.Empty()) throw InvalidOperationError("cannot write an empty picture to '" + path + "'");
    namespace fs = std::filesystem;
    const fs::path target(path);
    std::error_code ec;
    // The error code is not looked at here: without the directory the write below fails, and that
    // is reported.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Beside the target, so the rename stays within one file system.
    const fs::path temp = target.string() + ".tmp";
    // stb's writer has one global compression level; the main thread alone writes pictures.
    stbi_write_png_compression_level = compression;
    const int ok = stbi_write_png(temp.c_str(), image.Width(), image.Height(), 4, image.Data(), image.Width() * 4);
    if (!ok) {
        fs::remove(temp, ec);
        throw InvalidOperationError("cannot write picture '" + path + "'");
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw InvalidOperationError("cannot write picture '" + path + "': " + ec.message());
    }
}

// A file cut short after its header can pass here and still make LoadPng throw.
bool IsReadablePicture(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    return stbi_info(path.c_str(), &w, &h, &channels) != 0 && w > 0 && h > 0;
}

}  // namespace engine
