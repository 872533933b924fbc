// Labels: lines at '\n', wrapping to the rectangle, alignment, and a size pulse.
#include <gtest/gtest.h>

#include "GuiTestKit.h"
#include "engine/gui/Text.h"

namespace {

using namespace engine::gui;

// Checks how a label breaks its text into lines, where it puts them and which baked font size it
// draws with. Each test makes a centred label of size 50, adjusts its fields and calls Layout()
// before reading lines or sizes, and again after every change. At the fixture's 1080 x 1920 one
// canvas unit is one pixel, so units and screen rectangles compare directly.
class TextTest : public guitest::GuiTest {
protected:
    Text& Label(std::string_view text, float width, float height = 400) {
        Text& label = CreateText(Root(), "Label", text, 50);
        label.rectTransform().Place({0.5f, 0.5f}, {width, height});
        return label;
    }
};

TEST_F(TextTest, LinesBreakAtNewlinesAndWrapAtSpacesInsideTheRectangle) {
    Text& label = Label("LEVEL 12\nCOMPLETE AND WELL DONE", 420);
    canvas->Layout();
    const engine::Rect& r = label.rectTransform().ScreenRect();
    // One line comes from the newline; the rest is too wide for 420 units and must wrap into at
    // least two more.
    ASSERT_GE(label.Lines().size(), 3u);
    EXPECT_EQ(label.LineText(label.Lines()[0]), "LEVEL 12");
    EXPECT_EQ(label.LineText(label.Lines()[1]).substr(0, 8), "COMPLETE");
    for (const Text::Line& line : label.Lines()) {
        EXPECT_LE(line.width, r.width);
        EXPECT_GE(line.x, r.x - 0.5f);
        EXPECT_LE(line.x + line.width, r.x + r.width + 0.5f);
        EXPECT_NE(label.LineText(line).front(), ' ');  // the space at a break vanishes
    }
    // Off, the second line stays whole (and overflows).
    label.wrap = false;
    canvas->Layout();
    EXPECT_EQ(label.Lines().size(), 2u);
    EXPECT_GT(label.Lines()[1].width, r.width);
}

TEST_F(TextTest, AlignmentPlacesTheBlockAndEachLine) {
    Text& label = Label("1\n22222", 800, 400);
    // Centred on the screen: x = (1080 - 800) / 2 = 140, y = (1920 - 400) / 2 = 760, with y
    // growing downwards.
    const engine::Rect expected{140, 760, 800, 400};
    struct Case {
        engine::TextAlign h;
        VerticalAlign v;
    };
    // Three pairs cover each horizontal and each vertical setting once, not all nine combinations.
    for (Case c : {Case{engine::TextAlign::LEFT, VerticalAlign::TOP}, Case{engine::TextAlign::CENTER, VerticalAlign::MIDDLE},
                   Case{engine::TextAlign::RIGHT, VerticalAlign::BOTTOM}}) {
        label.alignment = c.h;
        label.verticalAlignment = c.v;
        canvas->Layout();
        guitest::ExpectRect(label.rectTransform().ScreenRect(), expected.x, expected.y, expected.width, expected.height);
        const float lineHeight = 50 * label.lineSpacing;
        // Only the step from the first line to the second includes the spacing; the last line
        // counts its bare 50. With a spacing of 1.2 the block would be 60 + 50 = 110 high, and
        // MIDDLE would start it at 760 + 145 = 905.
        const float block = lineHeight + 50;
        const float top = c.v == VerticalAlign::TOP ? expected.y
                          : c.v == VerticalAlign::MIDDLE ? expected.y + (expected.height - block) / 2
                                                         : expected.y + expected.height - block;
        for (size_t i = 0; i < 2; ++i) {
            const Text::Line& line = label.Lines()[i];
            const float x = c.h == engine::TextAlign::LEFT     ? expected.x
                            : c.h == engine::TextAlign::CENTER ? expected.x + (expected.width - line.width) / 2
                                                                : expected.x + expected.width - line.width;
            EXPECT_NEAR(line.x, x, 0.5f);
            // The baseline lies between the line's top and the block's bottom.
            EXPECT_GT(line.baseline, top + lineHeight * static_cast<float>(i));
            EXPECT_LE(line.baseline, top + lineHeight * static_cast<float>(i) + 50 + 0.5f);
        }
    }
}

TEST_F(TextTest, TheDrawnSizeFollowsTheCanvasScaleAndPicksASharpBake) {
    // Half the fixture's size gives a scale of 0.5, so a font size of 120 is drawn at 60 pixels.
    engine::Screen::SetSize(540, 960);
    Text& label = Label("Score", 800);
    label.fontSize = 120;
    canvas->Layout();
    EXPECT_FLOAT_EQ(label.PixelSize(), 60.0f);
    EXPECT_GE(label.font->ForPixelSize(label.PixelSize()).BakedSize(), 60.0f);
    // A request above the bake sizes still gets a font, here the 128 one, which is then smaller
    // than the size asked for.
    EXPECT_EQ(label.font->ForPixelSize(200.0f).BakedSize(), 128.0f);
}

}  // namespace
