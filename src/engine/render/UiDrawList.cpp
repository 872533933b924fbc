// UiDrawList: batching quads and laying out text.
#include "engine/render/UiDrawList.h"

#include <cmath>
#include <unordered_map>

#include "engine/render/RenderRegistry.h"

namespace engine {

// Turns rectangles, images and lines of text into one vertex list, one index list and a row of
// commands, each a run of indices with one texture and one clip. The adding methods pick a
// command, through CommandFor or by staying in the last one, and PushQuad appends to it. The lists
// grow until Clear, so a new frame's primitives need it first. The functions at the end keep the
// registered UI sources sorted, with their order values in a separate map that must cover each
// listed source.
void UiDrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clipped_ = false;
}

void UiDrawList::SetClip(const Rect& clip) {
    clipped_ = true;
    clip_ = clip;
}

void UiDrawList::ClearClip() { clipped_ = false; }

// The command is opened at once, with no indices; it stays empty if nothing joins it.
void UiDrawList::BeginBatch(const TexturePtr& texture, Vector2 whiteUv) { CommandFor(texture, whiteUv); }

UiDrawList::Command& UiDrawList::CommandFor(const TexturePtr& texture, const Vector2& whiteUv) {
    const auto sameClip = [&](const Command& c) {
        // The rectangles matter only while clipping is on; after ClearClip, clip_ still holds its
        // old values.
        return c.clipped == clipped_ && (!clipped_ || (c.clip.x == clip_.x && c.clip.y == clip_.y &&
                                                       c.clip.width == clip_.width && c.clip.height == clip_.height));
    };
    // Just the last command may be reused: joining an earlier one would draw the new primitive
    // beneath those added since.
    if (commands_.empty() || commands_.back().texture != texture || !sameClip(commands_.back())) {
        Command cmd;
        cmd.texture = texture;
        cmd.whiteUv = whiteUv;
        cmd.clipped = clipped_;
        cmd.clip = clip_;
        cmd.firstIndex = static_cast<uint32_t>(indices_.size());
        commands_.push_back(cmd);
    }
    // The reference lasts until the next command is pushed, which may move the vector's storage.
    return commands_.back();
}

void UiDrawList::PushQuad(Command& cmd, const Vector2& p0, const Vector2& p1, const Vector2& uv0, const Vector2& uv1,
                          const Vector4& color) {
    // Indices count from the start of the shared vertex list: the second quad has base 4 and adds
    // 4, 5, 6, 4, 6, 7.
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({p0, uv0, color});
    vertices_.push_back({{p1.x, p0.y}, {uv1.x, uv0.y}, color});
    vertices_.push_back({p1, uv1, color});
    vertices_.push_back({{p0.x, p1.y}, {uv0.x, uv1.y}, color});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    cmd.indexCount += 6;
}

void UiDrawList::AddQuad(const Rect& rect, const Vector4& color) {
    // Stay in the current batch: every command's texture has a white texel at its whiteUv.
    Command* current = commands_.empty() ? nullptr : &commands_.back();
    const bool sameClip = current && current->clipped == clipped_ &&
                          (!clipped_ || (current->clip.x == clip_.x && current->clip.y == clip_.y &&
                                         current->clip.width == clip_.width && current->clip.height == clip_.height));
    Command& cmd = current && sameClip && current->whiteUv.x >= 0.0f ? *current
                                                                        : CommandFor(nullptr, Vector2(0.5f));
    // Both corners get the same coordinate, so the whole quad samples one white texel and shows
    // the plain colour.
    PushQuad(cmd, {rect.x, rect.y}, {rect.x + rect.width, rect.y + rect.height}, cmd.whiteUv, cmd.whiteUv, color);
}

void UiDrawList::AddImage(const Rect& rect, const TexturePtr& texture, const Vector4& tint, const Rect& uv) {
    // An image has no white patch of its own: a plain quad after it starts a new batch.
    Command& cmd = texture ? CommandFor(texture, Vector2(-1.0f)) : CommandFor(nullptr, Vector2(0.5f));
    PushQuad(cmd, {rect.x, rect.y}, {rect.x + rect.width, rect.y + rect.height}, {uv.x, uv.y},
             {uv.x + uv.width, uv.y + uv.height}, tint);
}

void UiDrawList::AddText(const Font& font, std::string_view utf8, const Rect& rect, float pixelSize,
                         const Vector4& color, TextAlign align) {
    if (utf8.empty() || pixelSize <= 0.0f) return;
    Command& cmd = CommandFor(font.Atlas(), font.WhiteUv());
    // Glyph boxes and advances are in baked pixels: a font baked at 32 and drawn at 16 has scale
    // 0.5.
    const float scale = pixelSize / font.BakedSize();
    const float width = font.MeasureWidth(utf8, pixelSize);
    float penX = rect.x;
    // For a rect at x = 100, 200 wide, and text 80 wide, the pen starts at 160; right alignment
    // gives 220.
    if (align == TextAlign::CENTER) penX += (rect.width - width) * 0.5f;
    if (align == TextAlign::RIGHT) penX += rect.width - width;
    // Whole pixels keep small text crisp.
    penX = std::round(penX);
    // Centres a box pixelSize high, then goes down by the ascent: y = 10, height 40, size 20 and
    // ascent 15 give 35.
    const float baseline = std::round(rect.y + (rect.height - pixelSize) * 0.5f + font.Ascent(pixelSize));
    for (size_t i = 0; i < utf8.size();) {
        const Font::Glyph& g = font.GetGlyph(NextCodepoint(utf8, i));
        // A glyph without width, such as a space, makes no quad but still moves the pen.
        if (g.x1 > g.x0) {
            PushQuad(cmd, {penX + g.x0 * scale, baseline + g.y0 * scale}, {penX + g.x1 * scale, baseline + g.y1 * scale},
                     {g.u0, g.v0}, {g.u1, g.v1}, color);
        }
        penX += g.advance * scale;
    }
}

void UiDrawList::AddTextLine(const Font& font, std::string_view utf8, float penX, float baseline, float pixelSize,
                             const Vector4& color) {
    // Unlike AddText this neither measures nor rounds: the caller's pen and baseline are used as
    // given.
    if (utf8.empty() || pixelSize <= 0.0f) return;
    Command& cmd = CommandFor(font.Atlas(), font.WhiteUv());
    const float scale = pixelSize / font.BakedSize();
    for (size_t i = 0; i < utf8.size();) {
        const Font::Glyph& g = font.GetGlyph(NextCodepoint(utf8, i));
        if (g.x1 > g.x0) {
            PushQuad(cmd, {penX + g.x0 * scale, baseline + g.y0 * scale}, {penX + g.x1 * scale, baseline + g.y1 * scale},
                     {g.u0, g.v0}, {g.u1, g.v1}, color);
        }
        penX += g.advance * scale;
    }
}

namespace {
std::unordered_map<const UiDrawSource*, int>& SourceOrders() {
    // Built on first use, so a source registered during static initialisation finds the map ready.
    static std::unordered_map<const UiDrawSource*, int> orders;
    return orders;
}
}  // namespace

void AddUiSource(UiDrawSource& source, int order) {
    // Adding a source again moves it to its new order instead of listing it twice.
    RemoveUiSource(source);
    auto& list = RenderRegistry::Get().uiSources;
    auto& orders = SourceOrders();
    orders[&source] = order;
    // Finds the first source with a greater order, so equals keep the order they were added in: 0
    // added to 0, 0, 5 goes third.
    auto it = std::upper_bound(list.begin(), list.end(), order,
                               [&](int o, const UiDrawSource* s) { return o < orders.at(s); });
    list.insert(it, &source);
}

void RemoveUiSource(UiDrawSource& source) {
    RenderRegistry::Get().Remove(RenderRegistry::Get().uiSources, &source);
    SourceOrders().erase(&source);
}

}  // namespace engine
