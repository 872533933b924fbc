// The loading bar: its label, and a fill that completes once loading has begun.
#include <gtest/gtest.h>

#include "../gui/GuiTestKit.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "ui/AnimatedProgressBar.h"

namespace pellimo {
namespace {

// Checks how the percent label rounds and how the bar runs from empty to full in simulated frames
// of 1/60 s. The bar stays at 0% until SetMaxAvailableValue lets it fill, then takes its
// AnimationTime and reports the end once.
TEST(PercentageText, ShowsTheWholePercentCutOff) {
    EXPECT_EQ(PercentageText(0.99f), "99%");
    // Rounding to the nearest percent would already show 100% here, before loading is complete.
    EXPECT_EQ(PercentageText(0.995f), "99%");
    EXPECT_EQ(PercentageText(0.99999f), "99%");
    EXPECT_EQ(PercentageText(1.0f), "100%");
    EXPECT_EQ(PercentageText(0.0f), "0%");
}

class AnimatedProgressBarTest : public guitest::GuiTest {};

TEST_F(AnimatedProgressBarTest, FillsInItsTimeOnceLoadingHasBegunAndThenRests) {
    engine::gui::Slider& slider = engine::gui::CreateSlider(Root(), "Loading");
    auto& bar = slider.gameObject().AddComponent<AnimatedProgressBar>();
    bar.slider = &slider;
    bar.percentage = &engine::gui::CreateText(Root(), "Percent", "");
    int ends = 0;
    bar.OnProgressAnimationEnd.Add([&] { ++ends; });
    runtime.Frame(1.0 / 60.0);
    EXPECT_GE(bar.AnimationTime(), 1.0f);
    EXPECT_LE(bar.AnimationTime(), 1.5f);
    EXPECT_EQ(bar.percentage->GetText(), "0%") << "nothing loaded, nothing filled";
    bar.SetMaxAvailableValue(1.0f);
    int frames = 0;
    // The cap of 200 frames is about 3.3 s, over twice the longest allowed 1.5 s, so a bar that
    // never ends fails instead of hanging.
    while (ends == 0 && frames < 200) {
        runtime.Frame(1.0 / 60.0);
        ++frames;
    }
    // The tolerance is slightly more than one frame (0.0167 s), since the end can only be noticed
    // on a frame.
    EXPECT_NEAR(frames / 60.0, bar.AnimationTime(), 0.02);
    EXPECT_EQ(bar.percentage->GetText(), "100%");
    for (int i = 0; i < 30; ++i) runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(ends, 1) << "at 1 with loading done the bar rests";
}

}  // namespace
}  // namespace pellimo
