// A TTF font baked once into a texture atlas with stb_truetype (Latin-1, the euro sign and a few
// symbols), drawn at any size by scaling the baked glyphs. A size is a line height in pixels
// (ascent minus descent: at 40 px a capital letter is about 26 px tall). The atlas carries a small
// white patch so plain quads batch with text.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class Font {
public:
    struct Glyph {
        float u0, v0, u1, v1;     // atlas coordinates 0..1
        float x0, y0, x1, y1;     // quad relative to the pen on the baseline, at the baked size
        float advance;            // at the baked size
    };

    // Throws FormatError naming the file when it is missing or not a font.
    static std::shared_ptr<const Font> Load(const std::string& path, float bakePixelHeight = 48.0f);
    // DejaVu Sans from the system's fonts (cached); throws FormatError when it is not installed.
    static std::shared_ptr<const Font> Default();

    const TexturePtr& Atlas() const { return atlas_; }
    Vector2 WhiteUv() const { return whiteUv_; }
    float BakedSize() const { return bakeSize_; }
    // Distance from the top of a line to its baseline, at `pixelSize`.
    float Ascent(float pixelSize) const { return ascent_ * pixelSize / bakeSize_; }
    float MeasureWidth(std::string_view utf8, float pixelSize) const;
    // The glyph of a code point, or the replacement box when the font lacks it.
    const Glyph& GetGlyph(uint32_t codepoint) const;

    Font(std::vector<unsigned char> fileData, float bakePixelHeight, const std::string& name);

private:
    std::vector<unsigned char> file_;
    float bakeSize_;
    float ascent_ = 0.0f;
    TexturePtr atlas_;
    Vector2 whiteUv_{0.0f};
    std::unordered_map<uint32_t, Glyph> glyphs_;
    Glyph missing_{};
};

using FontPtr = std::shared_ptr<const Font>;

// Decodes one UTF-8 sequence at `i`, advancing it; malformed bytes decode as U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace engine
