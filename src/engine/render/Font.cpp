// Font: baking the atlas with stb_truetype's packer and looking glyphs up.
#include "engine/render/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "engine/core/Errors.h"

namespace engine {
namespace {
// Glyphs baked above 64 px (titles on a 1080 x 1920 screen) need four times the room.
int AtlasSizeFor(float bakePixelHeight) { return bakePixelHeight > 64.0f ? 2048 : 1024; }

// Consecutive code points from `first` to `first + count - 1`: {32, 95} covers 32 to 126. The Font
// constructor packs one run at a time and stores its glyphs in the same order.
struct Range {
    int first;
    int count;
};
// ASCII, Latin-1, the euro sign, the check mark, the replacement box.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x20AC, 1}, {0x2713, 1}, {0x25A1, 1}};
}  // namespace

// The lead byte is consumed before any check, so a loop over the text moves forward even through
// malformed bytes. `i` must be below text.size() on entry.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) > text.size()) return 0xFFFD;
    // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 following bytes. For the bytes
    // E2 82 AC, cp goes 0x2, 0x82, 0x20AC, the euro sign.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const unsigned char next = byte(i);
        // `i` stays on the offending byte, so the next call reads it as the start of a new
        // character and a damaged sequence does not swallow valid text after it.
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (next & 0x3F);
        ++i;
    }
    return cp;
}

Font::Font(std::vector<unsigned char> fileData, float bakePixelHeight, const std::string& name)
    : file_(std::move(fileData)), bakeSize_(bakePixelHeight) {
    const int atlasWidth = AtlasSizeFor(bakePixelHeight);
    const int packHeight = atlasWidth - 4;  // room for the white patch below the glyphs
    stbtt_fontinfo info;
    if (file_.empty() || !stbtt_InitFont(&info, file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), 0))) {
        throw FormatError("'" + name + "' is not a TrueType font");
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Font units become pixels at the baked size; Ascent() rescales from there.
    ascent_ = static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&info, bakeSize_);

    std::vector<unsigned char> coverage(static_cast<size_t>(atlasWidth) * packHeight, 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, coverage.data(), atlasWidth, packHeight, atlasWidth, 1, nullptr)) {
        throw FormatError("cannot bake font '" + name + "'");
    }
    std::vector<std::vector<stbtt_packedchar>> packed;
    for (const Range& r : kRanges) {
        packed.emplace_back(static_cast<size_t>(r.count));
        stbtt_PackFontRange(&pack, file_.data(), 0, bakeSize_, r.first, r.count, packed.back().data());
    }
    stbtt_PackEnd(&pack);

    // The atlas keeps only the rows the glyphs use (a few letters' worth, not the whole square the
    // packer was given), then four rows of the white patch for untextured quads.
    int usedRows = 0;
    // y1 is the row just past a glyph, so the extra 1 leaves a blank row between the lowest glyph
    // and the white patch, and filtering does not mix the two.
    for (const auto& range : packed) {
        for (const stbtt_packedchar& pc : range) usedRows = std::max(usedRows, static_cast<int>(pc.y1) + 1);
    }
    usedRows = std::min(usedRows, packHeight);
    const int atlasHeight = usedRows + 4;
    // The row width is unchanged, so the baked rows keep their places and only the height differs.
    coverage.resize(static_cast<size_t>(atlasWidth) * atlasHeight, 0);
    for (int y = usedRows; y < atlasHeight; ++y) {
        for (int x = 0; x < 4; ++x) coverage[static_cast<size_t>(y) * atlasWidth + x] = 255;
    }
    // The middle of the 4x4 patch, two texels from each of its edges, so a linear filter reads
    // only white. With 300 used rows, v is 302 / 304.
    whiteUv_ = {2.0f / atlasWidth, (usedRows + 2.0f) / atlasHeight};

    // Coverage rows run from the top, the texture's from the bottom; glyph coordinates stay top-down
    // as the UI counts them.
    std::vector<uint8_t> rows(coverage.size());
    for (int y = 0; y < atlasHeight; ++y) {
        std::copy_n(coverage.begin() + static_cast<ptrdiff_t>(y) * atlasWidth, atlasWidth,
                    rows.begin() + static_cast<ptrdiff_t>(atlasHeight - 1 - y) * atlasWidth);
    }
    atlas_ = std::make_shared<Texture>(atlasWidth, atlasHeight, std::move(rows), name + " atlas");

    for (size_t ri = 0; ri < std::size(kRanges); ++ri) {
        for (int k = 0; k < kRanges[ri].count; ++k) {
            const stbtt_packedchar& pc = packed[ri][static_cast<size_t>(k)];
            Glyph g{};
            g.u0 = pc.x0 / static_cast<float>(atlasWidth);
            g.v0 = pc.y0 / static_cast<float>(atlasHeight);
            g.u1 = pc.x1 / static_cast<float>(atlasWidth);
            g.v1 = pc.y1 / static_cast<float>(atlasHeight);
            g.x0 = pc.xoff;
            g.y0 = pc.yoff;
            g.x1 = pc.xoff2;
            g.y1 = pc.yoff2;
            g.advance = pc.xadvance;
            glyphs_[static_cast<uint32_t>(kRanges[ri].first + k)] = g;
        }
    }
    // `at` throws if 0x25A1 is not among the baked glyphs, so kRanges must keep it.
    missing_ = glyphs_.at(0x25A1);
}

std::shared_ptr<const Font> Font::Load(const std::string& path, float bakePixelHeight) {
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(bakePixelHeight >= 8.0f && bakePixelHeight <= 128.0f)) {
        throw ArgumentOutOfRangeError("bakePixelHeight", "a font bakes at 8 to 128 pixels");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FormatError("cannot open font '" + path + "'");
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::make_shared<Font>(std::move(data), bakePixelHeight, path);
}

std::shared_ptr<const Font> Font::Default() {
    // If Load throws, the static stays uninitialised and the next call tries again.
    static std::shared_ptr<const Font> font = Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return font;
}

// U+FFFD is not baked, so malformed text shows the box as well. The reference lives as long as the
// Font.
const Font::Glyph& Font::GetGlyph(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? missing_ : it->second;
}

// Adds the advances at the baked size and scales the sum once: 96 at a bake of 48 becomes 48 at 24
// pixels. No kerning is applied.
float Font::MeasureWidth(std::string_view utf8, float pixelSize) const {
    float width = 0.0f;
    for (size_t i = 0; i < utf8.size();) width += GetGlyph(NextCodepoint(utf8, i)).advance;
    return width * pixelSize / bakeSize_;
}

}  // namespace engine
