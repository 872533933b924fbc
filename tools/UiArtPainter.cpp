// pellimo_paint_ui: paints the interface's pictures from simple shapes (rounded panels and
// button bodies, icons, a hand, wave banners, the x2 badge, bars, the logo and
// the loading screen's backdrop) with anti-aliased edges and
// writes them as PNGs with alpha. Usage:
//   pellimo_paint_ui FONT.ttf OUTPUT_FOLDER
// The font draws the few letters baked into pictures (banners, the badge, the exclamation mark).
// The same run always paints the same pixels. (The coin, gift box and toggle pictures are the
// widget painter's.) Panels and buttons are drawn for nine-slicing: their
// corners lie within the border the layouts give them (kSlice pixels).
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/PngFile.h"

namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba Hex(uint32_t v, float a = 1.0f) {
    return {static_cast<float>((v >> 16) & 255) / 255.0f, static_cast<float>((v >> 8) & 255) / 255.0f,
            static_cast<float>(v & 255) / 255.0f, a};
}

Rgba Mix(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A picture in straight (not premultiplied) colour, painted back to front.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h)) {}
    int W() const { return w_; }
    int H() const { return h_; }

    // Paints `color(x, y)` over the picture with coverage from a signed distance (negative
    // inside, in pixels): a one-pixel soft edge.
    void Fill(const std::function<float(float, float)>& sdf, const std::function<Rgba(float, float)>& color) {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                const float cover = std::clamp(0.5f - sdf(fx, fy), 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                Rgba c = color(fx, fy);
                c.a *= cover;
                Over(x, y, c);
            }
        }
    }
    void Fill(const std::function<float(float, float)>& sdf, Rgba color) {
        Fill(sdf, [color](float, float) { return color; });
    }
    void Over(int x, int y, Rgba c) {
        Rgba& d = px_[static_cast<size_t>(y * w_ + x)];
        const float a = c.a + d.a * (1.0f - c.a);
        if (a <= 0.0f) return;
        d.r = (c.r * c.a + d.r * d.a * (1.0f - c.a)) / a;
        d.g = (c.g * c.a + d.g * d.a * (1.0f - c.a)) / a;
        d.b = (c.b * c.a + d.b * d.a * (1.0f - c.a)) / a;
        d.a = a;
    }
    engine::Image ToImage() const {
        engine::Image image(w_, h_);
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const Rgba& c = px_[static_cast<size_t>(y * w_ + x)];
                auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
                engine::SetScreenPixel(image, x, y, {b(c.r), b(c.g), b(c.b), b(c.a)});
            }
        }
        return image;
    }

private:
    int w_, h_;
    std::vector<Rgba> px_;
};

// ---- distances ---------------------------------------------------------------------------------

using Sdf = std::function<float(float, float)>;

Sdf RoundRect(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        const float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
        const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}
Sdf Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
Sdf Ring(float cx, float cy, float r, float width) {
    return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width * 0.5f; };
}
// A convex polygon, corners in order (either direction).
Sdf Polygon(std::vector<std::pair<float, float>> pts) {
    return [pts](float x, float y) {
        float d = -1e9f;
        const size_t n = pts.size();
        float area = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            const auto& a = pts[i];
            const auto& b = pts[(i + 1) % n];
            area += a.first * b.second - b.first * a.second;
        }
        const float s = area > 0 ? 1.0f : -1.0f;
        for (size_t i = 0; i < n; ++i) {
            const auto& a = pts[i];
            const auto& b = pts[(i + 1) % n];
            const float ex = b.first - a.first, ey = b.second - a.second;
            const float len = std::hypot(ex, ey);
            // outward normal
            const float nx = s * ey / len, ny = -s * ex / len;
            d = std::max(d, (x - a.first) * nx + (y - a.second) * ny);
        }
        return d;
    };
}
Sdf Capsule(float ax, float ay, float bx, float by, float r) {
    return [=](float x, float y) {
        const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        const float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(px - dx * h, py - dy * h) - r;
    };
}
Sdf Union(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf Minus(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf Grow(Sdf a, float by) {
    return [=](float x, float y) { return a(x, y) - by; };
}

// A vertical gradient from `top` to `bottom` between rows y0 and y1.
std::function<Rgba(float, float)> Vertical(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](float, float y) { return Mix(top, bottom, (y - y0) / (y1 - y0)); };
}

// ---- text --------------------------------------------------------------------------------------

class TextPainter {
public:
    explicit TextPainter(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        data_.assign(std::istreambuf_iterator<char>(in), {});
        if (data_.empty() || !stbtt_InitFont(&font_, data_.data(), 0)) throw std::runtime_error("not a font: " + path);
    }
    // Paints `text` centred on (cx, cy) at pixel height `size`, in `color`, with an outline.
    void Draw(Canvas& c, const std::string& text, float cx, float cy, float size, Rgba color, Rgba outline, float outlineWidth) {
        const float scale = stbtt_ScaleForPixelHeight(&font_, size);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&font_, &ascent, &descent, &gap);
        float width = 0;
        for (char ch : text) {
            int adv = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&font_, ch, &adv, &lsb);
            width += static_cast<float>(adv) * scale;
        }
        // Coverage mask of the whole line, then painted twice (outline grown, then the letters).
        std::vector<float> mask(static_cast<size_t>(c.W() * c.H()), 0.0f);
        float pen = cx - width * 0.5f;
        const float baseline = cy + static_cast<float>(ascent + descent) * 0.5f * scale;
        for (char ch : text) {
            int adv = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&font_, ch, &adv, &lsb);
            int gw = 0, gh = 0, xo = 0, yo = 0;
            unsigned char* bmp = stbtt_GetCodepointBitmap(&font_, scale, scale, ch, &gw, &gh, &xo, &yo);
            const int ox = static_cast<int>(std::lround(pen)) + xo, oy = static_cast<int>(std::lround(baseline)) + yo;
            for (int y = 0; y < gh; ++y) {
                for (int x = 0; x < gw; ++x) {
                    const int px = ox + x, py = oy + y;
                    if (px < 0 || py < 0 || px >= c.W() || py >= c.H()) continue;
                    float& m = mask[static_cast<size_t>(py * c.W() + px)];
                    m = std::max(m, static_cast<float>(bmp[y * gw + x]) / 255.0f);
                }
            }
            stbtt_FreeBitmap(bmp, nullptr);
            pen += static_cast<float>(adv) * scale;
        }
        if (outlineWidth > 0) {
            const int r = static_cast<int>(std::ceil(outlineWidth));
            for (int y = 0; y < c.H(); ++y) {
                for (int x = 0; x < c.W(); ++x) {
                    float best = 0;
                    for (int dy = -r; dy <= r; ++dy) {
                        for (int dx = -r; dx <= r; ++dx) {
                            const int px = x + dx, py = y + dy;
                            if (px < 0 || py < 0 || px >= c.W() || py >= c.H()) continue;
                            if (static_cast<float>(dx * dx + dy * dy) > outlineWidth * outlineWidth) continue;
                            best = std::max(best, mask[static_cast<size_t>(py * c.W() + px)]);
                        }
                    }
                    if (best > 0) c.Over(x, y, {outline.r, outline.g, outline.b, outline.a * best});
                }
            }
        }
        for (int y = 0; y < c.H(); ++y) {
            for (int x = 0; x < c.W(); ++x) {
                const float m = mask[static_cast<size_t>(y * c.W() + x)];
                if (m > 0) c.Over(x, y, {color.r, color.g, color.b, color.a * m});
            }
        }
    }

private:
    std::vector<unsigned char> data_;
    stbtt_fontinfo font_{};
};

// ---- the pictures ------------------------------------------------------------------------------

constexpr float kSlice = 48;  // nine-slice border of panels and buttons [px]

Canvas Panel() {
    Canvas c(160, 160);
    c.Fill(RoundRect(4, 8, 156, 158, 40), Hex(0x000000, 0.25f));  // drop shadow
    c.Fill(RoundRect(2, 2, 158, 152, 40), Hex(0x2B3A67));
    c.Fill(RoundRect(10, 10, 150, 144, 32), Vertical(Hex(0xFFFFFF), Hex(0xE6EEFF), 10, 144));
    return c;
}

// A glossy pill button in one colour; the caption is the layout's text.
Canvas Button(uint32_t light, uint32_t dark, uint32_t edge) {
    Canvas c(160, 160);
    c.Fill(RoundRect(2, 14, 158, 158, 44), Hex(edge));  // the button's thick lower lip
    c.Fill(RoundRect(2, 2, 158, 146, 44), Vertical(Hex(light), Hex(dark), 2, 146));
    c.Fill(RoundRect(16, 10, 144, 60, 26), Hex(0xFFFFFF, 0.28f));  // gloss
    return c;
}



// A pointing hand seen from the back: palm, index finger up, three folded fingers and a thumb.
Canvas Hand() {
    Canvas c(160, 200);
    const Rgba skin = Hex(0xFFD7B5), edge = Hex(0x6B3F2A);
    auto shape = Union(Union(Capsule(70, 30, 70, 110, 17), RoundRect(40, 90, 132, 180, 34)),
                       Union(Capsule(100, 104, 100, 118, 16), Capsule(124, 112, 124, 126, 14)));
    shape = Union(shape, Capsule(44, 130, 22, 104, 14));  // thumb
    c.Fill(Grow(shape, 6), edge);
    c.Fill(shape, Vertical(Hex(0xFFE6D0), skin, 20, 180));
    c.Fill(Capsule(62, 36, 62, 70, 4), Hex(0xFFFFFF, 0.5f));
    // the folded fingers' knuckles and the thumb's edge, so the hand reads as pointing
    c.Fill(Capsule(88, 96, 88, 122, 2.5f), Hex(0x6B3F2A, 0.7f));
    c.Fill(Capsule(112, 104, 112, 128, 2.5f), Hex(0x6B3F2A, 0.7f));
    c.Fill(Capsule(50, 136, 62, 150, 2.5f), Hex(0x6B3F2A, 0.7f));
    return c;
}

Canvas Gear() {
    Canvas c(128, 128);
    Sdf teeth = Circle(64, 64, 40);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
        teeth = Union(teeth, Capsule(64 + std::cos(a) * 36, 64 + std::sin(a) * 36, 64 + std::cos(a) * 50,
                                     64 + std::sin(a) * 50, 9));
    }
    c.Fill(Grow(Minus(teeth, Circle(64, 64, 17)), 4), Hex(0x2B3A67));
    c.Fill(Minus(teeth, Circle(64, 64, 17)), Vertical(Hex(0xFFFFFF), Hex(0xC9D6F0), 10, 118));
    return c;
}

// A shopping bag.
Canvas Shop() {
    Canvas c(128, 128);
    c.Fill(Grow(Ring(64, 44, 20, 8), 3), Hex(0x2B3A67));
    c.Fill(Ring(64, 44, 20, 8), Hex(0xFFFFFF));
    c.Fill(Grow(RoundRect(22, 44, 106, 118, 12), 4), Hex(0x2B3A67));
    c.Fill(RoundRect(22, 44, 106, 118, 12), Vertical(Hex(0xFFFFFF), Hex(0xC9D6F0), 44, 118));
    c.Fill(Circle(48, 62, 6), Hex(0x2B3A67));
    c.Fill(Circle(80, 62, 6), Hex(0x2B3A67));
    return c;
}

// A film frame with a play mark: "watch a video".
Canvas Video() {
    Canvas c(128, 128);
    c.Fill(Grow(RoundRect(14, 26, 114, 102, 16), 4), Hex(0x2B3A67));
    c.Fill(RoundRect(14, 26, 114, 102, 16), Vertical(Hex(0xFFFFFF), Hex(0xC9D6F0), 26, 102));
    c.Fill(Polygon({{52, 44}, {52, 84}, {86, 64}}), Hex(0xE8434F));
    return c;
}

Canvas Clock() {
    Canvas c(128, 128);
    c.Fill(Circle(64, 66, 52), Hex(0x2B3A67));
    c.Fill(Circle(64, 66, 44), Hex(0xFFFFFF));
    c.Fill(Capsule(64, 66, 64, 34, 5), Hex(0x2B3A67));
    c.Fill(Capsule(64, 66, 86, 66, 5), Hex(0x2B3A67));
    c.Fill(RoundRect(52, 4, 76, 16, 4), Hex(0x2B3A67));
    return c;
}

Canvas Person() {
    Canvas c(128, 128);
    c.Fill(Grow(Union(Circle(64, 36, 22), RoundRect(30, 64, 98, 124, 30)), 4), Hex(0x2B3A67));
    c.Fill(Union(Circle(64, 36, 22), RoundRect(30, 64, 98, 124, 30)), Vertical(Hex(0xFFFFFF), Hex(0xC9D6F0), 10, 124));
    return c;
}

Canvas Exclamation(TextPainter& text) {
    Canvas c(96, 96);
    c.Fill(Circle(48, 48, 44), Hex(0xFFFFFF));
    c.Fill(Circle(48, 48, 38), Hex(0xE8434F));
    text.Draw(c, "!", 48, 50, 72, Hex(0xFFFFFF), Hex(0, 0), 0);
    return c;
}

Canvas Badge(TextPainter& text) {
    Canvas c(256, 256);
    std::vector<std::pair<float, float>> star;
    Sdf burst = Circle(128, 128, 92);
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 6.0f;
        burst = Union(burst, Polygon({{128 + std::cos(a - 0.2f) * 88, 128 + std::sin(a - 0.2f) * 88},
                                      {128 + std::cos(a) * 122, 128 + std::sin(a) * 122},
                                      {128 + std::cos(a + 0.2f) * 88, 128 + std::sin(a + 0.2f) * 88}}));
    }
    c.Fill(burst, Hex(0xB22A36));
    c.Fill(Grow(Circle(128, 128, 80), 0), Vertical(Hex(0xFFE066), Hex(0xF5A623), 48, 208));
    text.Draw(c, "x2", 128, 128, 120, Hex(0xFFFFFF), Hex(0xB22A36), 7);
    return c;
}

// A ribbon banner with its words.
Canvas Banner(TextPainter& text, const std::string& words, uint32_t light, uint32_t dark) {
    Canvas c(640, 200);
    c.Fill(Polygon({{10, 60}, {120, 60}, {120, 170}, {10, 170}, {50, 115}}), Hex(dark));
    c.Fill(Polygon({{630, 60}, {520, 60}, {520, 170}, {630, 170}, {590, 115}}), Hex(dark));
    c.Fill(RoundRect(70, 30, 570, 160, 18), Vertical(Hex(light), Hex(dark), 30, 160));
    c.Fill(RoundRect(84, 40, 556, 80, 14), Hex(0xFFFFFF, 0.22f));
    text.Draw(c, words, 320, 96, 104, Hex(0xFFFFFF), Hex(0x2B3A67), 6);
    return c;
}

// The bars of sliders: the empty track and the fill, both nine-sliced.
Canvas Track() {
    Canvas c(96, 64);
    c.Fill(RoundRect(0, 0, 96, 64, 32), Hex(0x2B3A67, 0.85f));
    return c;
}
Canvas Fill(uint32_t light, uint32_t dark) {
    Canvas c(96, 64);
    c.Fill(RoundRect(6, 6, 90, 58, 26), Vertical(Hex(light), Hex(dark), 6, 58));
    c.Fill(RoundRect(14, 12, 82, 26, 7), Hex(0xFFFFFF, 0.35f));
    return c;
}


Canvas Sparkle() {
    Canvas c(64, 64);
    c.Fill(Polygon({{32, 2}, {40, 24}, {62, 32}, {40, 40}, {32, 62}, {24, 40}, {2, 32}, {24, 24}}), Hex(0xFFF3B0));
    return c;
}

// The game's logo for the loading screen: a ladle carrying three little figures over the name.
Canvas Logo(TextPainter& text) {
    Canvas c(720, 520);
    const Rgba ink = Hex(0x2B3A67);
    // The handle, then the bowl with its rim.
    c.Fill(Grow(Capsule(470, 150, 660, 40, 26), 8), ink);
    c.Fill(Capsule(470, 150, 660, 40, 26), Vertical(Hex(0xFFC25A), Hex(0xF28C1E), 20, 170));
    const Sdf bowl = Minus(Circle(330, 150, 190), RoundRect(100, -80, 560, 150, 0));
    c.Fill(Grow(bowl, 8), ink);
    // Three figures riding in the bowl (heads and bodies), each its own colour.
    const struct {
        float x;
        uint32_t color;
    } riders[] = {{250, 0xE8434F}, {330, 0x3C8DEB}, {410, 0x2FAE4A}};
    for (const auto& r : riders) {
        const Sdf figure = Union(Circle(r.x, 82, 26), RoundRect(r.x - 30, 112, r.x + 30, 190, 24));
        c.Fill(Grow(figure, 6), ink);
        c.Fill(figure, Vertical(Hex(r.color), Mix(Hex(r.color), Hex(0x000000), 0.25f), 56, 190));
    }
    c.Fill(bowl, Vertical(Hex(0xFFE066), Hex(0xF5A623), 150, 340));
    c.Fill(RoundRect(150, 150, 510, 170, 10), Hex(0xFFFFFF, 0.35f));
    text.Draw(c, "PELLIMO", 360, 440, 150, Hex(0xFFFFFF), ink, 9);
    return c;
}

// The loading screen's backdrop: a sky from deep blue at the top to warm orange at the bottom,
// with soft rounded hills; stretched over the whole screen.
Canvas LoadingBackground() {
    Canvas c(270, 480);
    c.Fill([](float, float) { return -1.0f; }, Vertical(Hex(0x3C5FC8), Hex(0xFFB36B), 0, 480));
    c.Fill(Circle(40, 560, 170), Hex(0x7DD181, 0.9f));
    c.Fill(Circle(250, 590, 190), Hex(0x4FB86A, 0.9f));
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pellimo_paint_ui FONT.ttf OUTPUT_FOLDER\n");
        return 2;
    }
    try {
        TextPainter text(argv[1]);
        const std::string folder = argv[2];
        const struct {
            const char* name;
            std::function<Canvas()> paint;
        } pictures[] = {
            {"Panel", Panel},
            {"PillGreen", [] { return Button(0x6EE27F, 0x2FAE4A, 0x1F7A33); }},
            {"PillOrange", [] { return Button(0xFFC25A, 0xF28C1E, 0xB8600B); }},
            {"PillBlue", [] { return Button(0x7CC8FF, 0x3C8DEB, 0x2457A8); }},
            {"PillRed", [] { return Button(0xFF8A80, 0xE8434F, 0xA3202B); }},
            {"Hand", Hand},
            {"IconSettings", Gear},
            {"IconShop", Shop},
            {"IconVideo", Video},
            {"IconClock", Clock},
            {"IconPerson", Person},
            {"Exclamation", [&] { return Exclamation(text); }},
            {"BadgeX2", [&] { return Badge(text); }},
            {"BannerWave1", [&] { return Banner(text, "WAVE 1", 0x7CC8FF, 0x3C8DEB); }},
            {"BannerWave2", [&] { return Banner(text, "WAVE 2", 0xFFC25A, 0xF28C1E); }},
            {"BarTrack", Track},
            {"BarFillGreen", [] { return Fill(0x8CF29A, 0x2FAE4A); }},
            {"BarFillGold", [] { return Fill(0xFFE066, 0xF5A623); }},
            {"Sparkle", Sparkle},
            {"Logo", [&] { return Logo(text); }},
            {"LoadingBackground", LoadingBackground},
        };
        for (const auto& p : pictures) {
            const std::string path = folder + "/" + p.name + ".png";
            engine::WritePng(path, p.paint().ToImage(), 9);
            std::printf("wrote %s\n", path.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pellimo_paint_ui: %s\n", e.what());
        return 1;
    }
    return 0;
}
