// UiAtlas: packing the interface's textures into two shared pages.
#include "engine/render/UiAtlas.h"

#include <algorithm>
#include <vector>

namespace engine::gl {
namespace {

// Packs the interface's textures into two GL pages, so that quads with different pictures or fonts
// can share one bound texture. Create makes the pages and the white patch; it needs a current GL
// context and must run before Find. Find looks a texture up by its id and, the first time, has
// Copy reserve room and upload the texels with padding. Both outcomes are remembered, in places_
// or refused_, and room in a page is not given back until Destroy drops everything.
GLuint MakePage(int size, bool coverage) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Left unwritten: nothing samples between the places (each has its padding), and a software
    // driver then keeps resident only the parts that hold pictures.
    glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, size, size, 0, coverage ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps; these pages have level 0 alone and would
    // count as incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

bool UiAtlas::Page::Reserve(int w, int h, int& outX, int& outY) {
    if (w > size || h > size) return false;
    // With size 1024, x = 1000 and w = 100 the row is closed: y rises by the tallest rectangle in
    // it and the next row starts at x = 0.
    if (x + w > size) {
        y += rowHeight;
        x = 0;
        rowHeight = 0;
    }
    if (y + h > size) return false;
    outX = x;
    outY = y;
    x += w;
    rowHeight = std::max(rowHeight, h);
    return true;
}

void UiAtlas::Create() {
    pictures_.size = kPictureSize;
    pictures_.texture = MakePage(kPictureSize, false);
    coverage_.size = kCoverageSize;
    coverage_.texture = MakePage(kCoverageSize, true);
    // The white patch: plain quads sample its middle.
    constexpr int kWhite = 4;
    int x = 0, y = 0;
    pictures_.Reserve(kWhite, kWhite, x, y);
    const std::vector<uint8_t> white(kWhite * kWhite * 4, 255);
    glBindTexture(GL_TEXTURE_2D, pictures_.texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, kWhite, kWhite, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    // The patch is the page's first reservation, so it sits at (0, 0) and its middle is 2 / 1024
    // on both axes. Linear filtering there blends four white texels.
    const float centre = (static_cast<float>(kWhite) * 0.5f) / static_cast<float>(kPictureSize);
    white_ = {false, centre, centre, 0.0f, 0.0f};
}

void UiAtlas::Destroy() {
    const GLuint pages[] = {pictures_.texture, coverage_.texture};
    glDeleteTextures(2, pages);
    pictures_ = Page{};
    coverage_ = Page{};
    places_.clear();
    refused_.clear();
}

const UiAtlas::Place* UiAtlas::Find(const Texture* texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return &white_;
    if (auto it = places_.find(texture->Id()); it != places_.end()) return &it->second;
    // Without this memory a texture that did not fit would try to reserve room again on each
    // lookup.
    if (refused_.count(texture->Id()) != 0) return nullptr;
    Place place;
    // A tiling pattern wraps its coordinates round, which a place in a page cannot.
    const bool fits = texture->IsCoverage() ? Copy(coverage_, *texture, place)
                                            : !texture->Repeats() && texture->Width() <= kLargestPicture &&
                                                  texture->Height() <= kLargestPicture && Copy(pictures_, *texture, place);
    if (!fits) {
        refused_.insert(texture->Id());
        return nullptr;
    }
    // Pointers to map values survive later insertions, so a returned place stays valid until
    // Destroy clears the map.
    return &places_.emplace(texture->Id(), place).first->second;
}

bool UiAtlas::Copy(Page& page, const Texture& texture, Place& place) {
    const int w = texture.Width(), h = texture.Height();
    const int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
    int x = 0, y = 0;
    if (!page.Reserve(pw, ph, x, y)) return false;
    // The texels with their edge rows and columns repeated into the padding: linear filtering at
    // a picture's edge then reads what clamping to its own edge would.
    const bool coverage = texture.IsCoverage();
    const size_t channels = coverage ? 1 : 4;
    const uint8_t* source = coverage ? texture.Coverage().data() : texture.Pixels().Rgba().data();
    std::vector<uint8_t> padded(static_cast<size_t>(pw) * static_cast<size_t>(ph) * channels);
    for (int row = 0; row < ph; ++row) {
        // Clamping does the repeating: for h = 10, padded rows 0 to 2 read source row 0 and rows
        // 11 to 13 read row 9.
        const int sy = std::clamp(row - kPadding, 0, h - 1);
        for (int col = 0; col < pw; ++col) {
            const int sx = std::clamp(col - kPadding, 0, w - 1);
            const uint8_t* from = source + (static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)) * channels;
            std::copy(from, from + channels, padded.data() + (static_cast<size_t>(row) * static_cast<size_t>(pw) + static_cast<size_t>(col)) * channels);
        }
    }
    glBindTexture(GL_TEXTURE_2D, page.texture);
    // Rows are packed tightly; GL's default alignment of 4 would misread coverage rows such as 13
    // bytes wide.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, pw, ph, coverage ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
    const float size = static_cast<float>(page.size);
    // The place leaves the padding out: a picture reserved at x = 4 in the 1024 page starts at u0
    // = 6 / 1024.
    place = {coverage, static_cast<float>(x + kPadding) / size, static_cast<float>(y + kPadding) / size,
             static_cast<float>(w) / size, static_cast<float>(h) / size};
    return true;
}

}  // namespace engine::gl
