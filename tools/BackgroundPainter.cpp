// pellimo_paint_backgrounds: paints the game's level background pictures (portrait, 540 x 960)
// from simple shapes: sky gradients, clouds or stars, and rolling hills or dunes. Usage:
//   pellimo_paint_backgrounds OUTPUT_FOLDER
// writes meadow.png, sunset.png, night.png, dunes.png, snow.png and autumn.png there. The same run always paints the
// same pixels.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/render/PngFile.h"

namespace {

using engine::Color32;
using engine::Image;

// Hills and gradients are given as fractions of the picture, but stars and flakes are sized in
// pixels, so a new size changes how large those look.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Channels run from 0 to 1. Paint does not clamp them before the cast to a byte, so painters must
// stay in range: 1.01 would become 258 and wrap round to 2.
struct Rgb {
    float r, g, b;
};

// Takes 0xRRGGBB: 0x4A9FE3 has red 0x4A = 74, which gives 74 / 255 = 0.29.
Rgb Hex(uint32_t v) {
    return {static_cast<float>((v >> 16) & 255) / 255.0f, static_cast<float>((v >> 8) & 255) / 255.0f,
            static_cast<float>(v & 255) / 255.0f};
}

Rgb Mix(Rgb a, Rgb b, float t) {
    // Clamping lets painters pass a ramp that runs past its end: with y / 0.5 at y = 0.8, t is 1.6
    // and the result is plain b.
    t = std::fmin(1.0f, std::fmax(0.0f, t));
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Gives 0 up to edge0 and 1 from edge1, with a slope that levels out at both ends. The two edges
// must differ, as their distance is the divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::fmin(1.0f, std::fmax(0.0f, (x - edge0) / (edge1 - edge0)));
    return t * t * (3.0f - 2.0f * t);
}

// A fixed hash for star fields: the same value for the same cell every run.
uint32_t Hash(uint32_t x, uint32_t y) {
    // Unsigned products wrap round by definition, so the result is the same on each platform. The
    // shifts carry high bits down to the low ones, which the remainder tests in Night and Snow
    // depend on.
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Height (0 top .. 1 bottom) of a hill line at x in 0..1.
float Hills(float x, float base, float amplitude, float frequency, float phase) {
    // The weights 0.6 and 0.4 add up to 1, so the line stays within base plus or minus amplitude:
    // 0.52 and 0.03 give 0.49 to 0.55. As y runs down, a positive wave raises the hill.
    return base - amplitude * (0.6f * std::sin(x * frequency + phase) + 0.4f * std::sin(x * frequency * 2.3f + phase * 1.7f));
}

using Painter = std::function<Rgb(float x, float y)>;  // x, y in 0..1, y down

Image Paint(const Painter& painter) {
    Image image(kWidth, kHeight);  // painted top row first, as the picture is seen
    for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
            // Samples pixel centres: column 0 gives x = 0.5 / 540 and column 539 gives 539.5 /
            // 540, so x and y stay strictly between 0 and 1.
            const Rgb c = painter((static_cast<float>(px) + 0.5f) / kWidth, (static_cast<float>(py) + 0.5f) / kHeight);
            engine::SetScreenPixel(image, px, py, {static_cast<uint8_t>(std::lround(c.r * 255)), static_cast<uint8_t>(std::lround(c.g * 255)),
                               static_cast<uint8_t>(std::lround(c.b * 255)), 255});
        }
    }
    return image;
}

// Soft-edged ellipse coverage.
float Blob(float x, float y, float cx, float cy, float rx, float ry) {
    // Distances are measured in radii, so 1 is the ellipse's rim. Coverage is full out to 0.8 of
    // the radius and fades to nothing at the rim.
    const float dx = (x - cx) / rx;
    const float dy = (y - cy) / ry;
    return 1.0f - Smooth(0.8f, 1.0f, std::sqrt(dx * dx + dy * dy));
}

// Layers are painted from back to front, sky, clouds, far hill, near hill, and each later one
// covers what lies below it. The other scenes follow the same order.
Rgb Meadow(float x, float y) {
    Rgb c = Mix(Hex(0x4A9FE3), Hex(0xD3EEFB), y / 0.5f);
    // Multiplying y by 960 / 540 = 1.78 measures both axes in picture widths; without it circles
    // would come out as tall ovals.
    const float aspect = static_cast<float>(kHeight) / kWidth;
    float cloud = 0.0f;
    const float clouds[][3] = {{0.25f, 0.12f, 1.0f}, {0.72f, 0.2f, 0.8f}, {0.45f, 0.32f, 0.6f}};
    for (const auto& k : clouds) {
        for (int i = -1; i <= 1; ++i) {
            // A cloud is three blobs in a row, the middle one a little higher. The first has its
            // centres at x = 0.18, 0.25 and 0.32. Taking the largest coverage instead of the sum
            // keeps overlaps at 1 or below.
            cloud = std::fmax(cloud, Blob(x, y * aspect, k[0] + 0.07f * static_cast<float>(i) * k[2],
                                          k[1] * aspect - (i == 0 ? 0.02f : 0.0f), 0.08f * k[2], 0.05f * k[2]));
        }
    }
    c = Mix(c, Hex(0xFFFFFF), cloud * 0.9f);
    if (y > Hills(x, 0.52f, 0.03f, 7.0f, 0.5f)) c = Mix(Hex(0x7CC46A), Hex(0x5DAA4F), (y - 0.5f) * 4.0f);
    if (y > Hills(x, 0.6f, 0.025f, 11.0f, 2.0f)) c = Mix(Hex(0x58A449), Hex(0x3F8A3B), (y - 0.6f) * 2.0f);
    return c;
}

Rgb Sunset(float x, float y) {
    // The two gradients share the colour at y = 0.3, so no seam shows there. The second one ends
    // at 0.55.
    Rgb c = y < 0.3f ? Mix(Hex(0x2E1A5C), Hex(0xB3477A), y / 0.3f) : Mix(Hex(0xB3477A), Hex(0xFFB65C), (y - 0.3f) / 0.25f);
    const float aspect = static_cast<float>(kHeight) / kWidth;
    const float dx = x - 0.62f;
    const float dy = (y - 0.5f) * aspect;
    const float d = std::sqrt(dx * dx + dy * dy);
    // The disc is solid to a tenth of the width, 54 pixels, with a soft rim. The glow on the next
    // line reaches 0.3 and adds at most 35 percent.
    c = Mix(c, Hex(0xFFE7A0), 1.0f - Smooth(0.1f, 0.115f, d));
    c = Mix(c, Hex(0xFFD27F), 0.35f * (1.0f - Smooth(0.1f, 0.3f, d)));
    if (y > Hills(x, 0.55f, 0.035f, 6.0f, 1.0f)) c = Mix(Hex(0x5A2E5E), Hex(0x3A1F45), (y - 0.55f) * 3.0f);
    if (y > Hills(x, 0.63f, 0.03f, 9.5f, 3.0f)) c = Mix(Hex(0x2C1838), Hex(0x1C1026), (y - 0.63f) * 2.0f);
    return c;
}

Rgb Night(float x, float y) {
    Rgb c = Mix(Hex(0x070B26), Hex(0x27397A), y / 0.6f);
    // Stars: one cell in 40 of 6 x 6 pixels holds a star.
    const auto cx = static_cast<uint32_t>(x * kWidth / 6.0f);
    const auto cy = static_cast<uint32_t>(y * kHeight / 6.0f);
    // The pixels of a cell share one hash, so they agree on whether there is a star and how bright
    // it is.
    const uint32_t h = Hash(cx, cy);
    if (y < 0.5f && h % 40 == 0) {
        const float sx = (static_cast<float>(cx) + 0.5f) * 6.0f / kWidth;
        const float sy = (static_cast<float>(cy) + 0.5f) * 6.0f / kHeight;
        // Measured in pixels from the cell's centre. The star fades out at 1.8, inside the cell's
        // half-width of 3, so cell borders do not cut it.
        const float dist = std::hypot((x - sx) * kWidth, (y - sy) * kHeight);
        // The remainder 0 to 6 sets the brightness from 0.5 to 1; a 3 gives 0.75. Since 40 and 7
        // share no factor, hashes that are multiples of 40 still vary here.
        c = Mix(c, Hex(0xFFF6D8), (1.0f - Smooth(0.5f, 1.8f, dist)) * (0.5f + 0.5f * static_cast<float>(h % 7) / 6.0f));
    }
    const float aspect = static_cast<float>(kHeight) / kWidth;
    const float moon = Blob(x, y * aspect, 0.76f, 0.14f * aspect, 0.075f, 0.075f);
    const float bite = Blob(x, y * aspect, 0.80f, 0.125f * aspect, 0.07f, 0.07f);
    // The second disc is cut out of the first and leaves a crescent. It comes after the stars, so
    // its lit part hides them.
    c = Mix(c, Hex(0xF4F1D0), moon * (1.0f - bite));
    if (y > Hills(x, 0.56f, 0.03f, 5.0f, 2.5f)) c = Mix(Hex(0x1F3A4A), Hex(0x14262F), (y - 0.56f) * 3.0f);
    if (y > Hills(x, 0.64f, 0.025f, 8.0f, 0.2f)) c = Mix(Hex(0x132A22), Hex(0x0C1A15), (y - 0.64f) * 2.0f);
    return c;
}

Rgb Dunes(float x, float y) {
    Rgb c = Mix(Hex(0x6EC6F0), Hex(0xFCE9BD), y / 0.52f);
    if (y > Hills(x, 0.53f, 0.04f, 4.0f, 0.3f)) c = Mix(Hex(0xF0C27A), Hex(0xE0A95E), (y - 0.5f) * 4.0f);
    if (y > Hills(x, 0.61f, 0.035f, 6.5f, 2.2f)) c = Mix(Hex(0xD99B50), Hex(0xC4843E), (y - 0.6f) * 2.0f);
    return c;
}

Rgb Snow(float x, float y) {
    Rgb c = Mix(Hex(0x8FB4D9), Hex(0xE6EEF6), y / 0.55f);
    // Flakes: one cell in 30 of 8 x 8 pixels holds a soft white dot.
    const auto cx = static_cast<uint32_t>(x * kWidth / 8.0f);
    const auto cy = static_cast<uint32_t>(y * kHeight / 8.0f);
    // The shift keeps the flakes from reusing the hashes that Night gives to the same cell
    // numbers.
    const uint32_t h = Hash(cx + 91u, cy + 17u);
    if (y < 0.55f && h % 30 == 0) {
        const float sx = (static_cast<float>(cx) + 0.5f) * 8.0f / kWidth;
        const float sy = (static_cast<float>(cy) + 0.5f) * 8.0f / kHeight;
        const float dist = std::hypot((x - sx) * kWidth, (y - sy) * kHeight);
        // The flake ends at 2.2 pixels, within the half-cell of 4, and lets 30 percent of the sky
        // through at its brightest.
        c = Mix(c, Hex(0xFFFFFF), (1.0f - Smooth(0.8f, 2.2f, dist)) * 0.7f);
    }
    if (y > Hills(x, 0.54f, 0.035f, 5.5f, 1.4f)) c = Mix(Hex(0xDCE6F0), Hex(0xC4D3E2), (y - 0.52f) * 4.0f);
    // Here the nearer hill is the lighter one, the reverse of the other scenes.
    if (y > Hills(x, 0.62f, 0.03f, 9.0f, 0.7f)) c = Mix(Hex(0xF4F8FB), Hex(0xD5E1EC), (y - 0.62f) * 2.0f);
    return c;
}

Rgb Autumn(float x, float y) {
    Rgb c = Mix(Hex(0x7FB8C8), Hex(0xF6D9B0), y / 0.52f);
    const float aspect = static_cast<float>(kHeight) / kWidth;
    float cloud = 0.0f;
    const float clouds[][3] = {{0.3f, 0.16f, 0.9f}, {0.78f, 0.26f, 0.7f}};
    for (const auto& k : clouds) {
        for (int i = -1; i <= 1; ++i) {
            cloud = std::fmax(cloud, Blob(x, y * aspect, k[0] + 0.07f * static_cast<float>(i) * k[2],
                                          k[1] * aspect - (i == 0 ? 0.02f : 0.0f), 0.08f * k[2], 0.05f * k[2]));
        }
    }
    // The clouds are built as in Meadow but blended at 0.8, so a little more sky shows through.
    c = Mix(c, Hex(0xFFF4E4), cloud * 0.8f);
    if (y > Hills(x, 0.53f, 0.035f, 6.0f, 2.8f)) c = Mix(Hex(0xD98A45), Hex(0xC2703A), (y - 0.52f) * 4.0f);
    if (y > Hills(x, 0.61f, 0.03f, 10.0f, 1.1f)) c = Mix(Hex(0xA9552F), Hex(0x8A4426), (y - 0.61f) * 2.0f);
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pellimo_paint_backgrounds OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        const char* name;
        Painter painter;
    } pictures[] = {{"meadow", Meadow}, {"sunset", Sunset}, {"night", Night}, {"dunes", Dunes},
                      {"snow", Snow}, {"autumn", Autumn}};
    // A failed write ends the run with code 1 and the remaining pictures are skipped; those
    // already written stay.
    try {
        for (const auto& p : pictures) {
            const std::string path = folder + "/" + p.name + ".png";
            engine::WritePng(path, Paint(p.painter), 9);
            std::printf("wrote %s\n", path.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pellimo_paint_backgrounds: %s\n", e.what());
        return 1;
    }
    return 0;
}
