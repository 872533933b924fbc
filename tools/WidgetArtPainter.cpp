// pellimo_paint_widget_art: paints the pictures of the interface's widgets and reward screens
// (coin, gift box, hourly bonus button, settings icons, panels and buttons) from simple shapes,
// anti-aliased, with transparent surroundings. Usage:
//   pellimo_paint_widget_art OUTPUT_FOLDER [SHEET.png]
// writes the PNGs listed in main() there (content/ui/art), and with SHEET.png all of them side by
// side over a slate background, to look at. The same run always paints the same pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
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

// `top` over `bottom`, both straight alpha.
Rgba Over(Rgba bottom, Rgba top) {
    const float a = top.a + bottom.a * (1.0f - top.a);
    if (a <= 0.0f) return {};
    auto ch = [&](float t, float b) { return (t * top.a + b * bottom.a * (1.0f - top.a)) / a; };
    return {ch(top.r, bottom.r), ch(top.g, bottom.g), ch(top.b, bottom.b), a};
}

Rgba WithCoverage(Rgba c, float coverage) {
    c.a *= std::clamp(coverage, 0.0f, 1.0f);
    return c;
}

// Coverage of a shape from its signed distance in pixels (negative inside), one pixel of soft edge.
float Fill(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float RoundBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::fabs(x - cx) - hw + r;
    const float qy = std::fabs(y - cy) - hh + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

// Inside a triangle: the largest of the three edge distances (negative inside).
float Triangle(float x, float y, const float p[6]) {
    // Either winding: the edge normals are turned to point outwards.
    const float area = (p[2] - p[0]) * (p[5] - p[1]) - (p[3] - p[1]) * (p[4] - p[0]);
    const float side = area > 0.0f ? 1.0f : -1.0f;
    float d = -1e9f;
    for (int i = 0; i < 3; ++i) {
        const float ax = p[i * 2], ay = p[i * 2 + 1];
        const float bx = p[((i + 1) % 3) * 2], by = p[((i + 1) % 3) * 2 + 1];
        const float ex = bx - ax, ey = by - ay;
        const float len = std::hypot(ex, ey);
        d = std::max(d, side * ((x - ax) * ey - (y - ay) * ex) / len);
    }
    return d;
}

using Painter = std::function<Rgba(float x, float y)>;  // pixel centres, y down

// Every picture painted, for the contact sheet.
std::vector<engine::Image>& Painted() {
    static std::vector<engine::Image> images;
    return images;
}

void Save(const std::string& folder, const std::string& name, int w, int h, const Painter& paint) {
    engine::Image image(w, h);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const Rgba c = paint(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f);
            auto u8 = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
            engine::SetScreenPixel(image, px, py, {u8(c.r), u8(c.g), u8(c.b), u8(c.a)});
        }
    }
    engine::WritePng(folder + "/" + name, image, 9);
    Painted().push_back(image);
    std::printf("%s/%s %dx%d\n", folder.c_str(), name.c_str(), w, h);
}

// A gold coin: rim, face with a soft light, and a raised star.
Rgba Coin(float x, float y) {
    const float c = 64.0f;
    Rgba out = WithCoverage(Hex(0xB9770E), Fill(Circle(x, y, c, c, 60.0f)));
    const float light = std::clamp(1.0f - std::hypot(x - 48.0f, y - 44.0f) / 80.0f, 0.0f, 1.0f);
    Rgba face = Hex(0xF5B921);
    face.r = std::min(1.0f, face.r + 0.1f * light);
    face.g = std::min(1.0f, face.g + 0.25f * light);
    face.b = std::min(1.0f, face.b + 0.2f * light);
    out = Over(out, WithCoverage(face, Fill(Circle(x, y, c, c, 50.0f))));
    out = Over(out, WithCoverage(Hex(0xD9961A), Fill(std::fabs(Circle(x, y, c, c, 40.0f)) - 2.5f)));
    // Five-pointed star as five triangles from the centre.
    float star = 1e9f;
    for (int i = 0; i < 5; ++i) {
        const float a0 = -1.5708f + static_cast<float>(i) * 1.2566f;
        const float tip[6] = {c + 28.0f * std::cos(a0), c + 28.0f * std::sin(a0),
                              c + 11.0f * std::cos(a0 + 0.6283f), c + 11.0f * std::sin(a0 + 0.6283f),
                              c + 11.0f * std::cos(a0 - 0.6283f), c + 11.0f * std::sin(a0 - 0.6283f)};
        star = std::min(star, Triangle(x, y, tip));
    }
    star = std::min(star, Circle(x, y, c, c, 11.5f));
    out = Over(out, WithCoverage(Hex(0xB9770E), Fill(star - 1.5f)));
    out = Over(out, WithCoverage(Hex(0xFFE27A), Fill(star + 1.0f)));
    return out;
}

// A gift box: red box and lid, a yellow ribbon and a bow.
Rgba GiftBox(float x, float y) {
    Rgba out;
    out = Over(out, WithCoverage(Hex(0xC62F3A), Fill(RoundBox(x, y, 128, 170, 88, 70, 10))));
    out = Over(out, WithCoverage(Hex(0x9E1F2B), Fill(RoundBox(x, y, 128, 108, 88, 6, 2))));
    out = Over(out, WithCoverage(Hex(0xE8414D), Fill(RoundBox(x, y, 128, 92, 100, 22, 10))));
    const float ribbon = std::min(RoundBox(x, y, 128, 165, 16, 76, 2), RoundBox(x, y, 128, 92, 16, 22, 2));
    out = Over(out, WithCoverage(Hex(0xFFD23F), Fill(ribbon)));
    // Bow: two loops and a knot.
    const float loopL = std::fabs(Circle(x, y, 100, 52, 22)) - 7.0f;
    const float loopR = std::fabs(Circle(x, y, 156, 52, 22)) - 7.0f;
    out = Over(out, WithCoverage(Hex(0xFFD23F), Fill(std::min(loopL, loopR))));
    out = Over(out, WithCoverage(Hex(0xF2B705), Fill(Circle(x, y, 128, 66, 15))));
    // A light stripe on the lid.
    out = Over(out, WithCoverage(Hex(0xFFFFFF, 0.25f), Fill(RoundBox(x, y, 80, 80, 30, 4, 4))));
    return out;
}

// The hourly bonus button: a round button with a small gift and a play mark.
Rgba BonusButton(float x, float y, bool active) {
    const float c = 96.0f;
    Rgba out = WithCoverage(Hex(active ? 0x1E7D32 : 0x5A5F66), Fill(Circle(x, y, c, c + 4, 88)));
    out = Over(out, WithCoverage(Hex(active ? 0x43B649 : 0x8E949C), Fill(Circle(x, y, c, c, 86))));
    out = Over(out, WithCoverage(Hex(0xFFFFFF, 0.18f), Fill(Circle(x, y, c - 20, c - 30, 44))));
    const Rgba box = Hex(active ? 0xFFD23F : 0xD6D9DD);
    out = Over(out, WithCoverage(box, Fill(RoundBox(x, y, 80, 112, 34, 28, 5))));
    out = Over(out, WithCoverage(box, Fill(RoundBox(x, y, 80, 78, 40, 10, 4))));
    const Rgba ribbon = Hex(active ? 0xC62F3A : 0x6B7178);
    out = Over(out, WithCoverage(ribbon, Fill(std::min(RoundBox(x, y, 80, 100, 6, 40, 1), RoundBox(x, y, 80, 112, 34, 5, 1)))));
    // The play mark of a rewarded video, bottom right.
    out = Over(out, WithCoverage(Hex(0xFFFFFF), Fill(Circle(x, y, 136, 132, 30))));
    const float play[6] = {126, 116, 126, 148, 152, 132};
    out = Over(out, WithCoverage(Hex(active ? 0x1E7D32 : 0x5A5F66), Fill(Triangle(x, y, play))));
    return out;
}

// A white speaker, with sound waves when on and a red cross when off.
Rgba Speaker(float x, float y, bool on) {
    Rgba out;
    const Rgba white = Hex(0xFFFFFF);
    out = Over(out, WithCoverage(white, Fill(RoundBox(x, y, 38, 64, 12, 16, 3))));
    const float cone[6] = {30, 64, 70, 24, 70, 104};
    out = Over(out, WithCoverage(white, Fill(std::max(Triangle(x, y, cone), -(x - 44.0f)))));
    out = Over(out, WithCoverage(white, Fill(RoundBox(x, y, 64, 64, 7, 40, 3))));
    if (on) {
        for (float r : {22.0f, 40.0f}) {
            const float arc = std::max(std::fabs(Circle(x, y, 70, 64, r)) - 4.5f, 72.0f - x);
            out = Over(out, WithCoverage(white, Fill(std::max(arc, std::fabs(y - 64.0f) - r * 0.8f))));
        }
    } else {
        const float cross = std::min(Segment(x, y, 84, 46, 116, 82, 6), Segment(x, y, 84, 82, 116, 46, 6));
        out = Over(out, WithCoverage(Hex(0xFF5A5A), Fill(cross)));
    }
    return out;
}

// A white phone with shake lines when vibration is on, struck through when off.
Rgba Vibration(float x, float y, bool on) {
    Rgba out;
    const Rgba white = Hex(0xFFFFFF);
    const float body = RoundBox(x, y, 64, 64, 22, 40, 7);
    out = Over(out, WithCoverage(white, Fill(std::fabs(body + 4.0f) - 4.0f)));
    out = Over(out, WithCoverage(white, Fill(Circle(x, y, 64, 94, 4))));
    if (on) {
        for (float side : {-1.0f, 1.0f}) {
            for (float k : {0.0f, 1.0f}) {
                const float cx = 64.0f + side * (34.0f + 12.0f * k);
                out = Over(out, WithCoverage(white, Fill(Segment(x, y, cx, 48 + 6 * k, cx, 80 - 6 * k, 3.5f))));
            }
        }
    } else {
        out = Over(out, WithCoverage(Hex(0xFF5A5A), Fill(Segment(x, y, 28, 104, 100, 24, 6))));
    }
    return out;
}

// A round home button with a white house.
Rgba HomeButton(float x, float y) {
    Rgba out = WithCoverage(Hex(0x1F5FA8), Fill(Circle(x, y, 80, 84, 74)));
    out = Over(out, WithCoverage(Hex(0x3B8BE0), Fill(Circle(x, y, 80, 80, 72))));
    const float roof[6] = {80, 34, 124, 76, 36, 76};
    const float house = std::min(Triangle(x, y, roof), RoundBox(x, y, 80, 96, 30, 26, 3));
    const float door = RoundBox(x, y, 80, 108, 9, 14, 2);
    out = Over(out, WithCoverage(Hex(0xFFFFFF), Fill(std::max(house, -door))));
    return out;
}

// Sliced panel and button pictures: rounded rectangles with a darker lower edge (borders 24 px).
Rgba Panel(float x, float y, uint32_t face, uint32_t edge, float size) {
    const float h = size * 0.5f;
    Rgba out = WithCoverage(Hex(edge), Fill(RoundBox(x, y, h, h, h - 1.0f, h - 1.0f, 22)));
    return Over(out, WithCoverage(Hex(face), Fill(RoundBox(x, y, h, h - 3.0f, h - 3.0f, h - 6.0f, 20))));
}

// Light rays behind a reward, fading out from the centre.
Rgba Rays(float x, float y) {
    const float dx = x - 256.0f, dy = y - 256.0f;
    const float r = std::hypot(dx, dy);
    const float angle = std::atan2(dy, dx);
    const float ray = 0.5f + 0.5f * std::cos(angle * 12.0f);
    const float fade = std::clamp(1.0f - r / 250.0f, 0.0f, 1.0f);
    return Hex(0xFFF3B0, (0.15f + 0.5f * ray * ray) * fade * fade);
}

// A small soft dot for sparkles.
Rgba Spark(float x, float y) {
    const float r = std::hypot(x - 16.0f, y - 16.0f) / 15.0f;
    return Hex(0xFFFFFF, std::clamp(1.0f - r * r, 0.0f, 1.0f));
}

// The pictures in rows over a slate background, alpha blended.
void WriteSheet(const std::string& path) {
    const int width = 1100;
    int x = 8, y = 8, rowHeight = 0;
    std::vector<std::pair<int, int>> places;
    for (const engine::Image& img : Painted()) {
        if (x + img.Width() > width - 8) {
            x = 8;
            y += rowHeight + 8;
            rowHeight = 0;
        }
        places.emplace_back(x, y);
        x += img.Width() + 8;
        rowHeight = std::max(rowHeight, img.Height());
    }
    engine::Image sheet = engine::FilledImage(width, y + rowHeight + 8, {70, 84, 100, 255});
    for (size_t i = 0; i < places.size(); ++i) {
        const engine::Image& img = Painted()[i];
        for (int py = 0; py < img.Height(); ++py) {
            for (int px = 0; px < img.Width(); ++px) {
                const engine::Color32 s = engine::ScreenPixel(img, px, py);
                const engine::Color32 d = engine::ScreenPixel(sheet, places[i].first + px, places[i].second + py);
                auto mix = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * s.a + b * (255 - s.a)) / 255); };
                engine::SetScreenPixel(sheet, places[i].first + px, places[i].second + py,
                                       {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), 255});
            }
        }
    }
    engine::WritePng(path, sheet, 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: pellimo_paint_widget_art OUTPUT_FOLDER [SHEET.png]\n");
        return 2;
    }
    const std::string out = argv[1];
    Save(out, "Coin.png", 128, 128, Coin);
    Save(out, "GiftBox.png", 256, 256, GiftBox);
    Save(out, "BonusButtonActive.png", 192, 192, [](float x, float y) { return BonusButton(x, y, true); });
    Save(out, "BonusButtonInactive.png", 192, 192, [](float x, float y) { return BonusButton(x, y, false); });
    Save(out, "SoundOn.png", 128, 128, [](float x, float y) { return Speaker(x, y, true); });
    Save(out, "SoundOff.png", 128, 128, [](float x, float y) { return Speaker(x, y, false); });
    Save(out, "VibrationOn.png", 128, 128, [](float x, float y) { return Vibration(x, y, true); });
    Save(out, "VibrationOff.png", 128, 128, [](float x, float y) { return Vibration(x, y, false); });
    Save(out, "HomeButton.png", 160, 160, HomeButton);
    Save(out, "PanelDark.png", 64, 64, [](float x, float y) { return Panel(x, y, 0x2B3A55, 0x1B253A, 64); });
    Save(out, "ButtonGreen.png", 64, 64, [](float x, float y) { return Panel(x, y, 0x43B649, 0x1E7D32, 64); });
    Save(out, "ButtonBlue.png", 64, 64, [](float x, float y) { return Panel(x, y, 0x3B8BE0, 0x1F5FA8, 64); });
    Save(out, "ToggleTrack.png", 64, 64, [](float x, float y) { return Panel(x, y, 0x44516B, 0x2B3448, 64); });
    Save(out, "Rays.png", 512, 512, Rays);
    Save(out, "Spark.png", 32, 32, Spark);
    if (argc == 3) WriteSheet(argv[2]);
    return 0;
}
