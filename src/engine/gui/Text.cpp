// Text: breaking lines at the drawn size and placing them in the rectangle.
#include "engine/gui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/RectTransform.h"

namespace engine::gui {

Text::Text() {
    raycastTarget = false;
    lines_.reserve(8);
}

void Text::SetText(std::string_view text) { text_.assign(text.data(), text.size()); }

const Font& Text::CurrentFont() {
    if (!font) font = UiFont::Default();
    return font->ForPixelSize(pixelSize_);
}

// Greedy breaking: a line takes words while they fit; '\n' always ends a line.
void Text::BreakLines(const Font& face, float maxWidth) {
    lines_.clear();
    const std::string_view all(text_);
    size_t lineStart = 0;
    while (lineStart <= all.size()) {
        size_t hardEnd = all.find('\n', lineStart);
        if (hardEnd == std::string_view::npos) hardEnd = all.size();
        size_t begin = lineStart;
        while (true) {
            // Take words from `begin` up to the hard end while they fit.
            size_t end = begin;
            float width = 0.0f;
            size_t scan = begin;
            while (scan < hardEnd) {
                size_t wordEnd = all.find(' ', scan);
                if (wordEnd == std::string_view::npos || wordEnd > hardEnd) wordEnd = hardEnd;
                const float w = face.MeasureWidth(all.substr(begin, wordEnd - begin), pixelSize_);
                if (wrap && end > begin && w > maxWidth) break;
                end = wordEnd;
                width = w;
                scan = wordEnd + 1;
            }
            if (end == begin && begin < hardEnd) {  // nothing fitted: the text up to the end is one line
                end = hardEnd;
                width = face.MeasureWidth(all.substr(begin, end - begin), pixelSize_);
            }
            lines_.push_back({begin, end - begin, 0.0f, 0.0f, width});
            if (end >= hardEnd) break;
            begin = end;
            while (begin < hardEnd && all[begin] == ' ') ++begin;  // spaces at a break vanish
            if (begin >= hardEnd) break;
        }
        if (hardEnd >= all.size()) break;
        lineStart = hardEnd + 1;
    }
}

void Text::OnLayout() {
    const RectTransform& rt = rectTransform();
    const engine::Rect& r = rt.ScreenRect();
    pixelSize_ = fontSize * rt.PixelScale().y;
    if (text_.empty() || pixelSize_ <= 0.0f) {
        lines_.clear();
        return;
    }
    const Font& face = CurrentFont();
    BreakLines(face, r.width);
    // Vertical placement of the block, then each line's horizontal one, on whole pixels.
    const float lineHeight = pixelSize_ * lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines_.size() - 1) + pixelSize_;
    float top = r.y;
    if (verticalAlignment == VerticalAlign::MIDDLE) top += (r.height - blockHeight) * 0.5f;
    if (verticalAlignment == VerticalAlign::BOTTOM) top += r.height - blockHeight;
    const float ascent = face.Ascent(pixelSize_);
    for (size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        float x = r.x;
        if (alignment == TextAlign::CENTER) x += (r.width - line.width) * 0.5f;
        if (alignment == TextAlign::RIGHT) x += r.width - line.width;
        line.x = std::round(x);
        line.baseline = std::round(top + lineHeight * static_cast<float>(i) + ascent);
    }
}

void Text::Draw(UiDrawList& list) {
    const Vector4 c = DrawColor();
    if (c.a <= 0.0f || lines_.empty()) return;
    const Font& face = CurrentFont();
    for (const Line& line : lines_) list.AddTextLine(face, LineText(line), line.x, line.baseline, pixelSize_, c);
}

bool Text::DescribeBatching(Batching& out) {
    const Font& face = CurrentFont();
    out.texture = face.Atlas();
    out.whiteUv = face.WhiteUv();
    // The lines may overflow the rectangle (a long word, more lines than fit): all of them count,
    // with room for accents above and descenders below.
    Rect b = rectTransform().ScreenRect();
    float x0 = b.x, y0 = b.y, x1 = b.x + b.width, y1 = b.y + b.height;
    for (const Line& line : lines_) {
        x0 = std::min(x0, line.x - pixelSize_ * 0.25f);
        x1 = std::max(x1, line.x + line.width + pixelSize_ * 0.25f);
        y0 = std::min(y0, line.baseline - pixelSize_ * 1.25f);
        y1 = std::max(y1, line.baseline + pixelSize_ * 0.5f);
    }
    out.bounds = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace engine::gui
