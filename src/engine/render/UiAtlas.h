// Internal to the render module: the interface's pictures and glyph atlases copied into two shared
// GL textures, one of colour pictures and one of glyph coverage, so that a screen's quads draw in
// one call instead of one per picture and per font size (a software GL driver spends about as
// much on each extra draw as on a hundred figures' parts). Include only after <epoxy/gl.h>.
// Pictures too large for their page, and tiling patterns, keep their own texture and a draw of
// their own.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include <epoxy/gl.h>

#include "engine/render/Texture.h"

namespace engine::gl {

class UiAtlas {
public:
    // Where a texture's texels sit in its page, in the page's texture coordinates (v = 0 at the
    // bottom row, as the texture's own rows are stored).
    struct Place {
        bool coverage = false;
        float u0 = 0.0f, v0 = 0.0f, du = 0.0f, dv = 0.0f;
    };
    static constexpr int kPictureSize = 1024;   // RGBA
    static constexpr int kCoverageSize = 2048;  // one byte a texel
    static constexpr int kLargestPicture = 512;
    static constexpr int kPadding = 2;  // edge texels repeated around each, for linear filtering

    void Create();
    void Destroy();
    // The texture's place, copied into its page on first use; null when it has no room there. A
    // null texture is the page's white patch.
    const Place* Find(const Texture* texture);
    GLuint PicturePage() const { return pictures_.texture; }
    GLuint CoveragePage() const { return coverage_.texture; }

private:
    // Rows of rectangles filled left to right, a new row above the tallest of the last.
    struct Page {
        GLuint texture = 0;
        int size = 0;
        int x = 0, y = 0, rowHeight = 0;
        // The bottom-left corner of a free w x h rectangle, false when the page is full.
        bool Reserve(int w, int h, int& outX, int& outY);
    };
    bool Copy(Page& page, const Texture& texture, Place& place);

    Page pictures_, coverage_;
    Place white_;
    std::unordered_map<uint64_t, Place> places_;
    std::unordered_set<uint64_t> refused_;
};

}  // namespace engine::gl
