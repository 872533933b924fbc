// Toggles and sliders: silent sets, notifications, clamping and the empty range.
#include <vector>

#include <gtest/gtest.h>

#include "GuiTestKit.h"
#include "engine/gui/Image.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Toggle.h"

namespace {

using engine::Vector2;
using namespace engine::gui;

class ControlsTest : public guitest::GuiTest {};

TEST_F(ControlsTest, ToggleSetWithoutNotifyIsSilentAndAClickFlipsIt) {
    Toggle& toggle = CreateToggle(Root(), "Sound");
    toggle.gameObject().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {200, 100});
    std::vector<bool> changes;
    toggle.onValueChanged.Add([&](bool on) { changes.push_back(on); });
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(changes.empty());
    // The on-picture is shown, the off-picture not.
    EXPECT_TRUE(toggle.graphic->Enabled());
    EXPECT_FALSE(toggle.offGraphic->Enabled());
    toggle.SetIsOn(true);  // no change, no news
    EXPECT_TRUE(changes.empty());
    canvas->Layout();
    Click({540, 960});  // the first click after a silent set flips it
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_FALSE(toggle.graphic->Enabled());
    EXPECT_TRUE(toggle.offGraphic->Enabled());
}

TEST_F(ControlsTest, SliderClampsAndReclampsAndAnEmptyRangeIsEmpty) {
    Slider& slider = CreateSlider(Root(), "Gift");
    slider.gameObject().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {1000, 50});
    slider.SetInteractable(false);
    std::vector<float> changes;
    slider.onValueChanged.Add([&](float v) { changes.push_back(v); });

    // At start-up the range is empty: nothing filled.
    slider.SetMaxValue(0.0f);
    EXPECT_EQ(slider.NormalizedValue(), 0.0f);
    canvas->Layout();
    EXPECT_EQ(slider.fillRect->ScreenRect().width, 0.0f);

    struct Step {
        float max, value;  // a new maximum first, then a value
        float shown;
        float fill;        // fraction of the bar's width
    };
    const Step steps[] = {
        {10, 3, 3, 0.3f},    // the maximum first: 3 of 10
        {10, 12, 10, 1.0f},  // clamped to the maximum
        {4, 4, 4, 1.0f},     // a smaller maximum re-clamps 10 to 4
        {4, -1, 0, 0.0f},    // clamped to the minimum
    };
    for (const Step& s : steps) {
        slider.SetMaxValue(s.max);
        slider.SetValue(s.value);
        EXPECT_EQ(slider.Value(), s.shown);
        canvas->Layout();
        EXPECT_NEAR(slider.fillRect->ScreenRect().width, 1000.0f * s.fill, 0.01f);
    }
    slider.SetMaxValue(10);
    slider.SetValue(7);
    slider.SetMaxValue(5);  // the re-clamp is a change
    EXPECT_EQ(changes, (std::vector<float>{3, 10, 4, 0, 7, 5}));
    slider.SetValueWithoutNotify(1);
    EXPECT_EQ(changes.size(), 6u);
    EXPECT_EQ(slider.Value(), 1.0f);
}

TEST_F(ControlsTest, AnInteractableSliderFollowsThePointer) {
    Slider& slider = CreateSlider(Root(), "Volume");
    slider.gameObject().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {1000, 50});
    slider.SetMaxValue(100);
    canvas->Layout();
    Press({40 + 250, 960});
    EXPECT_NEAR(slider.Value(), 25.0f, 0.01f);
    Move({40 + 900, 960});  // a drag begins past 10 px and moves the value
    EXPECT_NEAR(slider.Value(), 90.0f, 0.01f);
    Release({40 + 900, 960});
}

}  // namespace
