// The gift bar on its slider: the label, fills on real time while the game is paused, and the two
// faults of a bar that read its fill back from the clamped slider or waited for a change that
// never came.
#include <gtest/gtest.h>

#include "ShopKit.h"
#include "engine/core/Time.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "shop/GiftProgressBar.h"

namespace pellimo {
namespace {

class GiftProgressBarTest : public shoptest::ShopTest {
  protected:
    GiftProgressBarTest() {
        engine::gui::Slider& slider = engine::gui::CreateSlider(Root(), "GiftBar");
        bar = &slider.gameObject().AddComponent<GiftProgressBar>();
        bar->giftProgressBar = &slider;
        bar->giftProgressLabel = &engine::gui::CreateText(slider.gameObject(), "GiftLabel", "");
        bar->maxGiftProgress = 3;
        bar->animationTime = 2.0f;
        bar->OnProgressAnimationEnd.Add([this](int32_t v) { ends.push_back(v); });
        bar->Init();
        engine::Time::SetTimeScale(0.0f);  // the level complete screen pauses the game
    }
    GiftProgressBar* bar = nullptr;
    std::vector<int32_t> ends;
};

TEST_F(GiftProgressBarTest, FillsWhilePausedInHalfASecondAndReportsItsTarget) {
    EXPECT_EQ(bar->giftProgressBar->MaxValue(), 3.0f);
    EXPECT_EQ(bar->giftProgressBar->Value(), 0.0f);
    bar->SetValue(2, true);
    EXPECT_EQ(bar->giftProgressLabel->GetText(), "2/3") << "the label changes at once";
    Frames(29);
    EXPECT_TRUE(ends.empty());
    EXPECT_GT(bar->giftProgressBar->Value(), 1.5f);
    Frames(2);
    EXPECT_EQ(ends, std::vector<int32_t>{2});
    EXPECT_EQ(bar->giftProgressBar->Value(), 2.0f);
    Frames(30);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(GiftProgressBarTest, ASetWithoutAnimationJumpsAndReportsNothing) {
    bar->SetValue(3, false);
    EXPECT_EQ(bar->giftProgressBar->Value(), 3.0f);
    bar->SetValue(0, false);  // after a gift was offered
    EXPECT_EQ(bar->giftProgressLabel->GetText(), "0/3");
    Frames(60);
    EXPECT_TRUE(ends.empty());
}

TEST_F(GiftProgressBarTest, TheSameCountShownAgainEndsOnTheNextFrame) {
    // Two skipped levels between wins bring the same count back: the screen waits for this end
    // before it offers its buttons, so it must come.
    bar->SetValue(2, false);
    bar->SetValue(2, true);
    Frames(1);
    EXPECT_EQ(ends, std::vector<int32_t>{2});
}

TEST_F(GiftProgressBarTest, ATargetBeyondTheMaximumStillEnds) {
    // The slider clamps to its maximum; a fill read back from it would never reach 4.
    bar->SetValue(4, true);
    Frames(40);
    EXPECT_EQ(ends, std::vector<int32_t>{4});
    EXPECT_EQ(bar->giftProgressBar->Value(), 3.0f) << "the slider shows as much as it can";
    EXPECT_EQ(bar->giftProgressLabel->GetText(), "4/3");
}

}  // namespace
}  // namespace pellimo
