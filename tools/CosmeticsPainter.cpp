// pellimo_paint_cosmetics [CONTENT_DIR]: paints the cosmetic pictures under
// content/cosmetics/: one skin texture per human skin (in the figure's layout, HumanSkinLayout.h)
// and one tileable pattern per ladle skin. Deterministic; its output is committed, and the
// archive packer builds the archives from it. Run it again after changing a recipe here.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/PngFile.h"
#include "humans/HumanSkinLayout.h"
#include "storage/EnumNames.h"
#include "storage/HumanSkin.h"
#include "storage/LadleSkin.h"

namespace {

using pellimo::HumanPart;

// Recipes may leave the range 0 to 1, as both painters clamp the channels before turning them into
// bytes.
struct Rgb {
    float r, g, b;
};

// Does not clamp t: a value above 1 goes past b. Callers keep their factors in range themselves.
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb c, float s) { return {c.r * s, c.g * s, c.b * s}; }

constexpr Rgb kSkin{0.93f, 0.66f, 0.5f};
constexpr Rgb kBlack{0.08f, 0.08f, 0.1f};
constexpr Rgb kWhite{0.96f, 0.96f, 0.94f};

// Small deterministic hash noise in 0..1.
float Hash(int x, int y, int seed) {
    // The casts make the arithmetic unsigned, so it wraps round instead of overflowing. Different
    // seeds give different fields for the same cells.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps the low 16 bits, so the result takes one of 65536 steps, with both 0 and 1 possible.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Smooth value noise over a period (tileable), `cells` per period.
float Noise(float u, float v, int cells, int seed) {
    const float x = u * cells, y = v * cells;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    // The remainder of a negative number is negative in C++, hence the second step. With 6 cells,
    // -1 becomes 5 and 6 becomes 0, so the right edge of the tile uses the corners of the left
    // one.
    auto at = [&](int i, int j) { return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    auto s = [](float t) { return t * t * (3 - 2 * t); };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    // Blends the four corner values. With both weights 0 it gives a, and with both 1 the terms
    // cancel down to d. The result stays between the smallest and largest corner, so it keeps to 0
    // to 1.
    return a + (b - a) * s(fx) + (c - a) * s(fy) + (a - b - c + d) * s(fx) * s(fy);
}

// Distance round the part from its front (u = 0.25), in turns (0..0.5).
float FromFront(float u) {
    // The part wraps round at u = 1, so the shorter way counts: u = 0.95 is 0.7 from the front one
    // way and 0.3 the other. The back, u = 0.75, gives 0.5.
    float d = std::fabs(u - 0.25f);
    return std::min(d, 1.0f - d);
}

// The head's face: eyes, a mouth; `skin` around. v from the bottom of the head to its top.
Rgb Face(float u, float v, Rgb skin, Rgb eyes) {
    const float f = FromFront(u);
    const float side = u - 0.25f;
    // Taking the size of the signed offset mirrors one test into two eyes, centred at u = 0.205
    // and 0.295.
    if (v > 0.5f && v < 0.62f && f < 0.09f && std::fabs(std::fabs(side) - 0.045f) < 0.022f) return eyes;
    if (v > 0.3f && v < 0.35f && f < 0.04f) return Scale(skin, 0.6f);
    return skin;
}

using SkinRecipe = std::function<Rgb(HumanPart, float u, float v)>;

// A plain outfit: shirt on chest and upper arms, trousers on hips and legs, shoes at the bottom.
SkinRecipe Outfit(Rgb shirt, Rgb trousers, Rgb shoes, Rgb hair, Rgb skin = kSkin) {
    // The lambda copies the colours, which it must, since it is called after this function has
    // returned.
    return [=](HumanPart part, float u, float v) -> Rgb {
        switch (part) {
        // The condition covers both tests before the question mark: hair fills the top of the
        // head, and reaches down to 0.55 beyond 0.2 turns from the front. What is left goes to
        // Face.
        case HumanPart::HEAD: return v > 0.74f || (v > 0.55f && FromFront(u) > 0.2f) ? hair : Face(u, v, skin, kBlack);
        case HumanPart::CHEST: return shirt;
        // v grows upward, so the sleeve covers the upper part of the arm.
        case HumanPart::UPPER_ARM: return v > 0.45f ? shirt : skin;
        case HumanPart::LOWER_ARM: return skin;
        case HumanPart::HIPS:
        case HumanPart::UPPER_LEG: return trousers;
        case HumanPart::LOWER_LEG: return v < 0.22f ? shoes : trousers;
        }
        // A part with no case of its own gets the shirt's colour.
        return shirt;
    };
}

// Picks the function that colours one skin. Within a recipe the first matching test wins, so small
// details stand before the larger areas they lie on, and several recipes end by asking a plain
// Outfit. Lambdas that name no return type need Rgb written out in their results, because a bare
// brace list has no type to deduce.
SkinRecipe HumanSkinRecipe(pellimo::HumanSkin skin) {
    using pellimo::HumanSkin;
    switch (skin) {
    case HumanSkin::DEFAULT: return Outfit({0.2f, 0.45f, 0.85f}, {0.22f, 0.3f, 0.5f}, {0.25f, 0.15f, 0.1f}, {0.3f, 0.18f, 0.1f});
    case HumanSkin::AGENT: {
        // A charcoal suit with a white collar all round the neck (seen from behind as well).
        auto base = Outfit({0.24f, 0.25f, 0.3f}, {0.24f, 0.25f, 0.3f}, kBlack, kBlack);
        return [base](HumanPart p, float u, float v) {
            // Tested before the tie, so the collar also covers the top of the tie.
            if (p == HumanPart::CHEST && v > 0.84f) return kWhite;
            // A white strip 0.07 turns to either side of the front, with a dark tie of 0.018 down
            // its middle.
            if (p == HumanPart::CHEST && FromFront(u) < 0.07f) return FromFront(u) < 0.018f ? Rgb{0.1f, 0.1f, 0.1f} : kWhite;
            if (p == HumanPart::HEAD && v > 0.5f && v < 0.64f && FromFront(u) < 0.13f) return kBlack;  // dark glasses
            return base(p, u, v);
        };
    }
    case HumanSkin::CAPTAIN: {  // a ship's captain in whites: white jacket and cap, navy trousers
        const Rgb navy{0.1f, 0.15f, 0.38f};
        // The white passed as hair serves as the cap, which begins at 0.74; the visor band below
        // overlaps its lower edge.
        auto base = Outfit(kWhite, navy, kBlack, kWhite);
        return [base, navy](HumanPart p, float u, float v) {
            const Rgb gold{0.95f, 0.78f, 0.2f};
            if (p == HumanPart::HEAD && v > 0.7f && v < 0.76f) return kBlack;  // the cap's visor band
            if (p == HumanPart::UPPER_ARM && v > 0.85f) return navy;  // shoulder boards
            // The hand is bare below 0.3. Above it the sleeve has a gold ring at the start of each
            // tenth: v = 0.41 leaves 0.1 and is gold, v = 0.45 leaves 0.5 and is white. That makes
            // seven rings.
            if (p == HumanPart::LOWER_ARM) return v < 0.3f ? kSkin : (std::fmod(v * 10.0f, 1.0f) < 0.25f ? gold : kWhite);
            // Five buttons, one at the bottom of each fifth of the chest.
            if (p == HumanPart::CHEST && FromFront(u) < 0.03f && std::fmod(v * 5.0f, 1.0f) < 0.3f) return gold;  // buttons
            if (p == HumanPart::HIPS && std::fabs(v - 0.75f) < 0.12f) return navy;  // belt
            return base(p, u, v);
        };
    }
    case HumanSkin::DEVIL: {
        const Rgb red{0.8f, 0.1f, 0.08f};
        return [red](HumanPart p, float u, float v) {
            if (p == HumanPart::HEAD) {
                // The distance from the front is the same on both sides, so one test draws two
                // horns, around u = 0.17 and 0.33.
                if (v > 0.82f && std::fabs(FromFront(u) - 0.08f) < 0.035f) return Rgb{0.2f, 0.05f, 0.05f};  // horns
                return Face(u, v, red, Rgb{1.0f, 0.85f, 0.1f});
            }
            if (p == HumanPart::LOWER_LEG && v < 0.2f) return kBlack;
            return p == HumanPart::HIPS ? Scale(red, 0.7f) : red;
        };
    }
    case HumanSkin::IRON_MAN: {  // a steel suit of armour
        return [](HumanPart p, float u, float v) {
            const Rgb steel{0.6f, 0.63f, 0.7f};
            // Polished front and back, darker at the sides, so the armour shines seen from behind too.
            const float sheen = 0.75f + 0.4f * std::fabs(std::cos((u - 0.25f) * 6.2832f));
            // 6.2832 is a full turn in radians. At u = 0.25 and 0.75 the cosine has size 1 and the
            // factor is 1.15; at u = 0.5 it is 0 and the factor is 0.75.
            Rgb c = Scale(steel, std::clamp(sheen, 0.6f, 1.15f));
            // Seams start at v = 0, 0.25, 0.5 and 0.75, each 0.015 high. The glowing details are
            // tested afterwards, so a seam does not cut through them.
            if (std::fmod(v * 4.0f, 1.0f) < 0.06f) c = Scale(steel, 0.45f);  // plate seams
            if (p == HumanPart::CHEST && FromFront(u) < 0.05f && std::fabs(v - 0.6f) < 0.12f) return Rgb{0.3f, 0.85f, 1.0f};
            if (p == HumanPart::HEAD && v > 0.52f && v < 0.6f && FromFront(u) < 0.12f) return Rgb{0.2f, 0.75f, 1.0f};  // visor
            if (p == HumanPart::HIPS && std::fabs(v - 0.7f) < 0.12f) return Rgb{0.3f, 0.85f, 1.0f};  // a glowing belt
            return c;
        };
    }
    case HumanSkin::MINER: {
        // Coal-dusted brown overalls with pale reflective bands and a white helmet: nothing of it
        // reads as a gold human's yellow, nor as the default's blue.
        auto base = Outfit({0.4f, 0.25f, 0.14f}, {0.33f, 0.2f, 0.11f}, kBlack, {0.92f, 0.92f, 0.9f});
        return [base](HumanPart p, float u, float v) {
            const Rgb band{0.75f, 0.9f, 0.95f};
            // The band runs from v = 0.42 to 0.58 and goes right round, as u is not tested.
            if ((p == HumanPart::CHEST || p == HumanPart::UPPER_LEG) && std::fabs(v - 0.5f) < 0.08f) return band;
            if (p == HumanPart::HEAD && v > 0.74f && FromFront(u) < 0.05f && v < 0.86f) return kWhite;  // lamp
            return base(p, u, v);
        };
    }
    case HumanSkin::NINJA: {
        return [](HumanPart p, float u, float v) {
            const Rgb cloth{0.07f, 0.07f, 0.09f};
            if (p == HumanPart::HEAD) {
                if (v > 0.66f && v < 0.8f) return Rgb{0.85f, 0.1f, 0.1f};  // headband
                // The opening shows Face, whose eyes lie between 0.5 and 0.62 and so fall inside
                // it. The mouth, at 0.3 to 0.35, stays under the cloth.
                if (v > 0.49f && v < 0.65f && FromFront(u) < 0.11f) return Face(u, v, kSkin, kBlack);
                return cloth;
            }
            if (p == HumanPart::HIPS && std::fabs(v - 0.6f) < 0.18f) return Rgb{0.85f, 0.1f, 0.1f};  // sash
            if ((p == HumanPart::LOWER_ARM || p == HumanPart::LOWER_LEG) && v < 0.25f) return Rgb{0.85f, 0.1f, 0.1f};  // wraps
            return cloth;
        };
    }
    case HumanSkin::SANTA: {
        const Rgb red{0.85f, 0.08f, 0.1f};
        return [red](HumanPart p, float u, float v) {
            if (p == HumanPart::HEAD) {
                if (v > 0.82f) return red;
                if (v > 0.74f) return kWhite;  // the hat's band
                // Ends above the mouth's place at 0.35, so Face adds just the eyes here.
                if (v < 0.42f && FromFront(u) < 0.2f) return kWhite;  // beard
                return Face(u, v, kSkin, kBlack);
            }
            if (p == HumanPart::HIPS) return std::fabs(v - 0.6f) < 0.15f ? kBlack : red;  // belt
            if (p == HumanPart::CHEST && FromFront(u) < 0.04f) return kWhite;
            if (p == HumanPart::LOWER_ARM) return v < 0.3f ? kWhite : red;
            if (p == HumanPart::LOWER_LEG) return v < 0.3f ? kBlack : red;
            return red;
        };
    }
    case HumanSkin::SKELETON: {
        return [](HumanPart p, float u, float v) {
            const Rgb bone{0.92f, 0.9f, 0.82f};
            if (p == HumanPart::HEAD) {
                const float f = FromFront(u);
                if (v > 0.45f && v < 0.65f && f < 0.1f && std::fabs(std::fabs(u - 0.25f) - 0.05f) < 0.03f) return kBlack;
                // One dark gap in each sixtieth of a turn. The mouth spans u = 0.19 to 0.31, which
                // holds seven of them.
                if (v > 0.25f && v < 0.33f && f < 0.06f && std::fmod(u * 60.0f, 1.0f) < 0.4f) return kBlack;  // teeth
                return bone;
            }
            if (p == HumanPart::CHEST) {
                // Five ribs up the chest, front and back. The flanks, from 0.2 to 0.3 turns, get
                // none and stay black.
                if (FromFront(u) < 0.2f && std::fmod(v * 5.0f, 1.0f) < 0.45f) return bone;  // ribs
                if (FromFront(u) > 0.3f && std::fmod(v * 5.0f, 1.0f) < 0.45f) return bone;  // the ribs' backs
                return FromFront(u) < 0.02f || FromFront(u) > 0.47f ? bone : kBlack;  // breastbone, spine
            }
            // Each limb's bone down its front and its back, wider at the joints.
            const float f = std::min(FromFront(u), 0.5f - FromFront(u));
            // f is the distance to the nearer of the front and back lines, so 0.45 turns from the
            // front counts as 0.05. The bone reaches 0.1 along the shaft and 0.16 in the outer 15
            // percent at either end.
            const bool knob = v < 0.15f || v > 0.85f;
            return (f < 0.1f || (knob && f < 0.16f)) ? bone : kBlack;
        };
    }
    case HumanSkin::SPIDER: {  // a climber's suit with a web of lines
        return [](HumanPart p, float u, float v) {
            const Rgb suit{0.55f, 0.14f, 0.78f};
            const Rgb web{0.55f, 0.95f, 0.25f};
            if (p == HumanPart::HEAD && v > 0.5f && v < 0.64f && FromFront(u) < 0.1f &&
                std::fabs(std::fabs(u - 0.25f) - 0.05f) < 0.03f) return kWhite;
            // Twelve lines round the part and six up it. Twelve is a whole number, so the web
            // joins up where u passes from 1 to 0. The grid starts anew on each part, since u and
            // v are measured per part.
            const bool line = std::fmod(u * 12.0f, 1.0f) < 0.08f || std::fmod(v * 6.0f, 1.0f) < 0.08f;
            return line ? web : suit;
        };
    }
    case HumanSkin::UFO: {
        const Rgb green{0.45f, 0.85f, 0.35f};
        return [green](HumanPart p, float u, float v) {
            const Rgb suit{0.82f, 0.76f, 0.98f};
            if (p == HumanPart::HEAD) {
                const float d = std::fabs(std::fabs(u - 0.25f) - 0.05f);
                if (v > 0.45f && v < 0.68f && FromFront(u) < 0.12f && d < 0.035f) return kBlack;  // big eyes
                return green;
            }
            if (p == HumanPart::LOWER_ARM) return green;
            if (p == HumanPart::CHEST && FromFront(u) < 0.06f && std::fabs(v - 0.55f) < 0.1f) return Rgb{0.9f, 0.2f, 0.6f};
            return suit;
        };
    }
    case HumanSkin::ZEK: {  // black-and-white striped prison overalls
        return [](HumanPart p, float u, float v) {
            const Rgb stripeA = kWhite;
            const Rgb stripeB{0.1f, 0.1f, 0.12f};
            if (p == HumanPart::HEAD) return v > 0.78f ? Scale(kSkin, 0.8f) : Face(u, v, kSkin, kBlack);  // shaved
            if (p == HumanPart::LOWER_ARM) return kSkin;
            if (p == HumanPart::LOWER_LEG && v < 0.2f) return kBlack;
            // White for v from 0 to 0.25 and from 0.5 to 0.75, dark in between, so each part with
            // stripes has two of either colour.
            return std::fmod(v * 2.0f, 1.0f) < 0.5f ? stripeA : stripeB;
        };
    }
    }
    // A skin with no case above still gets a picture: a plain white outfit with black hair and
    // shoes.
    return Outfit(kWhite, kWhite, kBlack, kBlack);
}

void PaintHumanSkin(pellimo::HumanSkin skin, const std::filesystem::path& file) {
    const int size = pellimo::kHumanSkinTextureSize;
    engine::Image image(size, size);
    const SkinRecipe recipe = HumanSkinRecipe(skin);
    // Each cell is painted with a margin so filtering at its inset edge sees the part's colours.
    for (int i = 0; i < pellimo::kHumanPartCount; ++i) {
        const auto part = static_cast<HumanPart>(i);
        const pellimo::SkinRegion r = pellimo::HumanPartRegion(part);
        // Rounds outward and then adds two pixels: a left edge at 10.4 starts painting at 8. Parts
        // painted later overwrite what is there, so neighbouring cells need a gap at least as wide
        // as the margin.
        const int x0 = static_cast<int>(std::floor(r.u0 * size)) - 2, x1 = static_cast<int>(std::ceil(r.u1 * size)) + 2;
        const int y0 = static_cast<int>(std::floor(r.v0 * size)) - 2, y1 = static_cast<int>(std::ceil(r.v1 * size)) + 2;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Turns the pixel's centre into a position within the part. A margin pixel falls
                // outside 0 to 1 and the clamp brings it back, so the margin repeats the colour of
                // the part's edge.
                const float u = std::clamp(((x + 0.5f) / size - r.u0) / (r.u1 - r.u0), 0.0f, 1.0f);
                const float v = std::clamp(((y + 0.5f) / size - r.v0) / (r.v1 - r.v0), 0.0f, 1.0f);
                const Rgb c = recipe(part, u, v);
                // The clamp comes first because casting an out-of-range float to a byte is
                // undefined. Adding 0.5 rounds to the nearest step: 0.5 becomes 128.
                auto byte = [](float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
                image.SetPixel(x, y, byte(c.r), byte(c.g), byte(c.b));
            }
        }
    }
    engine::WritePng(file.string(), image, 9);
}

// Tileable ladle patterns, u and v in 0..1 over one tile.
Rgb LadlePattern(pellimo::LadleSkin skin, float u, float v) {
    using pellimo::LadleSkin;
    // A full turn in radians. Waves that fit a whole number of times into the tile meet at its
    // edges, as in DEFAULT and GOLD.
    const float tau = 6.2832f;
    switch (skin) {
    case LadleSkin::DEFAULT: return Mix({0.85f, 0.2f, 0.7f}, {0.7f, 0.12f, 0.6f}, 0.5f + 0.5f * std::sin(v * tau));
    case LadleSkin::ABSTRACT: {
        const Rgb colors[] = {{0.95f, 0.3f, 0.3f}, {0.2f, 0.6f, 0.95f}, {1.0f, 0.85f, 0.2f}, {0.3f, 0.85f, 0.5f}};
        Rgb c{0.97f, 0.95f, 0.9f};
        // Each row holds a disc's centre in u and v and its radius; its colour is the entry with
        // the same index in colors.
        const float centers[4][3] = {{0.25f, 0.3f, 0.22f}, {0.7f, 0.65f, 0.25f}, {0.75f, 0.15f, 0.14f}, {0.2f, 0.8f, 0.16f}};
        for (int i = 0; i < 4; ++i) {
            float du = std::fabs(u - centers[i][0]), dv = std::fabs(v - centers[i][1]);
            // Measures across the tile's edge when that is shorter: 0.75 becomes 0.25. The present
            // discs lie inside the tile, but one moved over an edge would come in again on the
            // other side.
            du = std::min(du, 1 - du), dv = std::min(dv, 1 - dv);
            // Compares squares, which saves the root. Where discs overlap, the later one covers
            // the earlier.
            if (du * du + dv * dv < centers[i][2] * centers[i][2]) c = colors[i];
        }
        return c;
    }
    case LadleSkin::ABSTRACT_NOISE: {
        // A coarse field and one twice as fine, with weights that add up to 1, so n stays in 0 to
        // 1.
        const float n = Noise(u, v, 6, 3) * 0.7f + Noise(u, v, 12, 5) * 0.3f;
        // Yellow begins above n = 0.6 and reaches at most (1 - 0.6) * 2 = 0.8, so the outer Mix
        // stays in range.
        return Mix(Mix({0.1f, 0.2f, 0.6f}, {0.9f, 0.3f, 0.5f}, n), {1.0f, 0.9f, 0.4f}, std::max(0.0f, n - 0.6f) * 2.0f);
    }
    // Crossing the tile in u or in v adds exactly 6, so the diagonal stripes continue into the
    // next tile.
    case LadleSkin::CANDY: return std::fmod((u + v) * 6.0f, 1.0f) < 0.5f ? Rgb{1.0f, 0.45f, 0.65f} : kWhite;
    case LadleSkin::COSMO: {  // a violet nebula with pink and cyan clouds and white stars
        const float n = Noise(u, v, 5, 9), m = Noise(u, v, 7, 13);
        Rgb c = Mix({0.3f, 0.12f, 0.62f}, {0.92f, 0.35f, 0.85f}, n * n);
        // Cyan starts above 0.62 and its share peaks at 0.38 * 2.5 = 0.95.
        c = Mix(c, {0.3f, 0.85f, 0.95f}, std::max(0.0f, m - 0.62f) * 2.5f);
        // Stars sit on a grid of 64 x 64, so one covers 2 x 2 pixels of the 128-pixel picture.
        // About one cell in 25 passes the test.
        if (Hash(static_cast<int>(u * 64), static_cast<int>(v * 64), 11) > 0.96f) c = kWhite;
        return c;
    }
    case LadleSkin::COW: return Noise(u, v, 4, 21) > 0.62f ? kBlack : kWhite;
    case LadleSkin::LEO: {  // bold rosettes: a black ring round a dark brown heart on golden fur
        const float n = Noise(u, v, 8, 31);
        // The noise changes smoothly, so going from above 0.62 to below 0.48 passes through the
        // range between. That is what closes the black ring round each brown heart. The higher
        // test must come first.
        if (n > 0.62f) return {0.42f, 0.22f, 0.07f};
        if (n > 0.48f) return {0.1f, 0.07f, 0.04f};
        return {0.98f, 0.72f, 0.3f};
    }
    case LadleSkin::MAGNIT: {
        if (v > 0.86f) return {0.8f, 0.82f, 0.85f};  // the poles' silver
        return u < 0.5f ? Rgb{0.9f, 0.12f, 0.1f} : Rgb{0.15f, 0.3f, 0.9f};
    }
    case LadleSkin::MINECRAFT: {  // chunky blocks: lime grass over soil over stone with ore
        // A tile has 8 x 8 blocks of 16 pixels. The pixels of a block share its hash and so its
        // colour. Row 0 is at the bottom: two rows of stone, three of soil, three of grass.
        const int bx = static_cast<int>(u * 8), by = static_cast<int>(v * 8);
        const float h = Hash(bx, by, 41);
        if (by >= 5) return Mix({0.55f, 0.85f, 0.15f}, {0.68f, 0.92f, 0.25f}, h);
        if (by >= 2) return Mix({0.45f, 0.28f, 0.13f}, {0.58f, 0.38f, 0.2f}, h);
        if (h > 0.8f) return {0.2f, 0.85f, 0.9f};  // a block of ore
        return Mix({0.48f, 0.48f, 0.5f}, {0.6f, 0.6f, 0.62f}, h);
    }
    case LadleSkin::STARS: {
        // Repeats the star on a 4 x 4 grid, with cu and cv measured from the middle of the cell.
        const float cu = std::fmod(u * 4.0f, 1.0f) - 0.5f, cv = std::fmod(v * 4.0f, 1.0f) - 0.5f;
        const float r = std::sqrt(cu * cu + cv * cv), a = std::atan2(cv, cu);
        // The edge's distance varies with the angle, from 0.36 at the five tips down to 0.072
        // between them. The tips stay within the half-cell of 0.5. The shift of 0.314 radians, 18
        // degrees, turns one tip to 90 degrees, straight along v.
        const float edge = 0.36f * (0.6f + 0.4f * std::cos(5.0f * (a - 0.314f)));  // a five-pointed star
        return r < edge ? Rgb{1.0f, 0.88f, 0.2f} : Rgb{0.16f, 0.3f, 0.85f};
    }
    case LadleSkin::USA: {
        if (u < 0.45f && v > 0.55f) {
            const float cu = std::fmod(u * 10.0f, 1.0f) - 0.5f, cv = std::fmod(v * 10.0f, 1.0f) - 0.5f;
            // The spots are round, with a radius of about 0.24 of their cell.
            return cu * cu + cv * cv < 0.06f ? kWhite : Rgb{0.12f, 0.2f, 0.5f};
        }
        // 6.5 periods make thirteen bands of equal height, so both the lowest and the highest are
        // red.
        return std::fmod(v * 6.5f, 1.0f) < 0.5f ? Rgb{0.8f, 0.1f, 0.15f} : kWhite;
    }
    case LadleSkin::GOLD: {
        // Across the tile the wave runs twice in u and once in v, so its ends match. Squaring the
        // shine below narrows the bright streaks: a half becomes a quarter.
        const float shine = 0.5f + 0.5f * std::sin((u * 2.0f + v) * tau);
        return Mix({0.95f, 0.74f, 0.18f}, {1.0f, 0.97f, 0.7f}, shine * shine);
    }
    }
    // Reached by a skin with no case above, which becomes plain white.
    return kWhite;
}

void PaintLadleSkin(pellimo::LadleSkin skin, const std::filesystem::path& file) {
    constexpr int kSize = 128;
    engine::Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Pixel centres keep u and v below 1, so the block and star indices in LadlePattern
            // stay within their grids.
            const Rgb c = LadlePattern(skin, (x + 0.5f) / kSize, (y + 0.5f) / kSize);
            auto byte = [](float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
            image.SetPixel(x, y, byte(c.r), byte(c.g), byte(c.b));
        }
    }
    engine::WritePng(file.string(), image, 9);
}

}  // namespace

int main(int argc, char** argv) {
    // Without an argument the path is relative, so the tool must be started from the folder that
    // holds content.
    const std::filesystem::path content = argc > 1 ? argv[1] : "content";
    const auto humans = content / "cosmetics" / "human_skins";
    const auto ladles = content / "cosmetics" / "ladle_skins";
    std::filesystem::create_directories(humans);
    std::filesystem::create_directories(ladles);
    // The index serves as both the enum value and the place in the name table, so the two must
    // keep the same order. The packer looks for its pictures under these same names.
    for (size_t i = 0; i < pellimo::EnumNames<pellimo::HumanSkin>::names.size(); ++i) {
        PaintHumanSkin(static_cast<pellimo::HumanSkin>(i), humans / (std::string(pellimo::EnumNames<pellimo::HumanSkin>::names[i]) + ".png"));
    }
    for (size_t i = 0; i < pellimo::EnumNames<pellimo::LadleSkin>::names.size(); ++i) {
        PaintLadleSkin(static_cast<pellimo::LadleSkin>(i), ladles / (std::string(pellimo::EnumNames<pellimo::LadleSkin>::names[i]) + ".png"));
    }
    std::printf("pellimo_paint_cosmetics: painted %zu human skins and %zu ladle skins under %s\n",
                pellimo::EnumNames<pellimo::HumanSkin>::names.size(), pellimo::EnumNames<pellimo::LadleSkin>::names.size(),
                (content / "cosmetics").string().c_str());
    return 0;
}
