// PNG reading and writing through stb_image and stb_image_write (the implementations come with
// the system's stb library). Files store the top row first; images the bottom row first.
#include "engine/render/PngFile.h"

#include <filesystem>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Errors.h"

namespace engine {
namespace {
size_t Offset(const Image& image, int x, int yFromTop) {
    if (x < 0 || yFromTop < 0 || x >= image.Width() || yFromTop >= image.Height()) {
        throw ArgumentOutOfRangeError("x", "pixel (" + std::to_string(x) + ", " + std::to_string(yFromTop) +
                                               ") is outside a " + std::to_string(image.Width()) + "x" +
                                               std::to_string(image.Height()) + " image");
    }
    const int row = image.Height() - 1 - yFromTop;
    return (static_cast<size_t>(row) * static_cast<size_t>(image.Width()) + static_cast<size_t>(x)) * 4;
}

// Copies rows in reverse order: between top-first files and bottom-first images.
void CopyFlipped(const uint8_t* from, uint8_t* to, int width, int height) {
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::copy(from + static_cast<size_t>(y) * row, from + static_cast<size_t>(y + 1) * row,
                  to + static_cast<size_t>(height - 1 - y) * row);
    }
}
// Chunk lengths are checked against the file, and a PNG's pixel data inflates to at most one filter byte and 8 bytes a pixel per row (16-bit
// RGBA), plus a filter byte per row of each of the 7 interlace passes. The reader inflates the
// data into a buffer it keeps growing, so a few hundred bytes of compressed zeros behind a small
// header would take gigabytes: the data is inflated once into a buffer of that bound, and
// refused when it does not fit.
template <class Fail>
void CheckPngData(std::string_view bytes, int w, int h, Fail fail) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 8 || bytes.compare(0, 8, std::string_view(kSignature, 8)) != 0) throw fail("not a PNG file");
    std::string data;
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const size_t length = (size_t{p[0]} << 24) | (size_t{p[1]} << 16) | (size_t{p[2]} << 8) | p[3];
        // The reader would reserve a chunk's whole length before finding the file too short.
        if (length > bytes.size() - at - 12) throw fail("a chunk runs past the end of the file");
        if (bytes.compare(at + 4, 4, "IDAT") == 0) data.append(bytes.substr(at + 8, length));
        const bool end = bytes.compare(at + 4, 4, "IEND") == 0;
        at += 12 + length;
        if (end) break;
    }
    if (at < bytes.size() && bytes.size() - at < 12) throw fail("a chunk runs past the end of the file");
    const size_t rowBytes = 1 + static_cast<size_t>(w) * 8;
    const size_t bound = static_cast<size_t>(h) * rowBytes + 7 * (static_cast<size_t>(h) + 1);
    std::vector<char> out(bound);
    if (data.empty() || data.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return;
    if (stbi_zlib_decode_buffer(out.data(), static_cast<int>(out.size()), data.data(), static_cast<int>(data.size())) < 0) {
        throw fail("its pixel data is damaged or larger than a " + std::to_string(w) + "x" + std::to_string(h) +
                   " picture holds");
    }
}

}  // namespace

Image FilledImage(int width, int height, Color32 fill) {
    if (width < 0 || height < 0) throw ArgumentOutOfRangeError("width", "an image cannot have a negative size");
    Image image(width, height);
    auto& px = image.Rgba();
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = fill.r;
        px[i + 1] = fill.g;
        px[i + 2] = fill.b;
        px[i + 3] = fill.a;
    }
    return image;
}

Color32 ScreenPixel(const Image& image, int x, int yFromTop) {
    const uint8_t* p = image.Rgba().data() + Offset(image, x, yFromTop);
    return {p[0], p[1], p[2], p[3]};
}

void SetScreenPixel(Image& image, int x, int yFromTop, Color32 c) {
    uint8_t* p = image.Rgba().data() + Offset(image, x, yFromTop);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Image LoadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(path.c_str(), &w, &h, &channels, 4), stbi_image_free);
    if (!data) {
        const char* why = stbi_failure_reason();
        throw FormatError("cannot read picture '" + path + "': " + (why ? why : "unknown reason"));
    }
    Image image(w, h);
    CopyFlipped(data.get(), image.Rgba().data(), w, h);
    return image;
}

void WritePng(const std::string& path, const Image& image, int compression) {
    if (image.Width() <= 0 || image.Height() <= 0) throw InvalidOperationError("cannot write an empty picture to '" + path + "'");
    namespace fs = std::filesystem;
    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const fs::path temp = target.string() + ".tmp";
    std::vector<uint8_t> topFirst(image.Rgba().size());
    CopyFlipped(image.Rgba().data(), topFirst.data(), image.Width(), image.Height());
    // stb's writer has one global compression level; the main thread alone writes pictures.
    stbi_write_png_compression_level = compression;
    const int ok = stbi_write_png(temp.c_str(), image.Width(), image.Height(), 4, topFirst.data(), image.Width() * 4);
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

Image DecodePng(std::string_view bytes, const std::string& name, int maxSide) {
    auto fail = [&](const std::string& why) { return FormatError("cannot read picture '" + name + "': " + why); };
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) throw fail("the file is too large");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The size is read from the header first: a few bytes can claim a picture of gigabytes.
    if (!stbi_info_from_memory(data, length, &w, &h, &channels) || w <= 0 || h <= 0) {
        const char* why = stbi_failure_reason();
        throw fail(why ? why : "not a picture");
    }
    if (w > maxSide || h > maxSide) {
        throw fail(std::to_string(w) + "x" + std::to_string(h) + " pixels, above the " + std::to_string(maxSide) +
                   " a side this reader takes");
    }
    CheckPngData(bytes, w, h, fail);
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(data, length, &w, &h, &channels, 4),
                                                     stbi_image_free);
    if (!pixels || w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        const char* why = stbi_failure_reason();
        throw fail(why ? why : "not a picture");
    }
    Image image(w, h);
    CopyFlipped(pixels.get(), image.Rgba().data(), w, h);
    return image;
}

bool IsReadablePicture(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    return stbi_info(path.c_str(), &w, &h, &channels) != 0 && w > 0 && h > 0;
}

}  // namespace engine
