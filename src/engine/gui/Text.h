// Text: a label. UTF-8 text, several lines at '\n', wrapped at spaces to its rectangle's width
// when `wrap` is on (a word longer than the line stays whole and overflows), aligned horizontally
// and vertically in its rectangle. `fontSize` is a line's height in canvas units (ascent minus
// descent, Font); lines are `lineSpacing` sizes apart. The layout pass breaks the lines at the
// pixel size the text is drawn at; changing the size every frame (a pulse) re-breaks into the same
// storage and allocates nothing once the font's bake for that size exists.
//
// Not a raycast target by default: a label never takes the pointer from what lies below it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/Graphic.h"
#include "engine/gui/UiFont.h"

namespace engine::gui {

enum class VerticalAlign { TOP, MIDDLE, BOTTOM };

class Text : public Graphic {
public:
    Text();

    UiFontPtr font;  // null: UiFont::Default()
    float fontSize = 48.0f;
    TextAlign alignment = TextAlign::CENTER;
    VerticalAlign verticalAlignment = VerticalAlign::MIDDLE;
    bool wrap = true;
    float lineSpacing = 1.15f;

    const std::string& GetText() const { return text_; }
    // Keeps the storage: a text no longer than any before it allocates nothing.
    void SetText(std::string_view text);

    // One broken line of the last layout: a range of the text and its place in screen pixels.
    struct Line {
        size_t begin = 0;
        size_t length = 0;
        float x = 0.0f;         // left end of the line
        float baseline = 0.0f;  // pen's y
        float width = 0.0f;
    };
    const std::vector<Line>& Lines() const { return lines_; }
    float PixelSize() const { return pixelSize_; }
    std::string_view LineText(const Line& line) const { return std::string_view(text_).substr(line.begin, line.length); }

    void OnLayout() override;
    void Draw(UiDrawList& list) override;
    bool DescribeBatching(Batching& out) override;

private:
    const Font& CurrentFont();
    void BreakLines(const Font& font, float maxWidth);

    std::string text_;
    std::vector<Line> lines_;
    float pixelSize_ = 0.0f;
};

}  // namespace engine::gui
