// The sliding number label on real time: its start delay, one change per shown value, its end
// notice, and the same while the game is paused.
#include <gtest/gtest.h>

#include "../gui/GuiTestKit.h"
#include "engine/core/Time.h"
#include "engine/gui/Text.h"
#include "ui/SlidingNumber.h"

namespace pellimo {
namespace {

class SlidingNumberTest : public guitest::GuiTest {
  protected:
    SlidingNumberTest() {
        label = &engine::gui::CreateText(Root(), "Coins", "0");
        number = &label->gameObject().AddComponent<SlidingNumber>();
        number->numberText = label;
        number->OnNumberChange.Add([this] { changes.push_back(label->GetText()); });
        number->OnAnimationEnd.Add([this] { ends.push_back(engine::Time::RealtimeSinceStartup() - start); });
        // The game is paused while the result screens count: everything here runs on real time.
        engine::Time::SetTimeScale(0.0f);
    }
    // Frames of 1/60 s; returns the real time since `start` when the label first shows `text`.
    double RunUntilShown(const std::string& text, int frames) {
        double shownAt = -1.0;
        for (int i = 0; i < frames; ++i) {
            runtime.Frame(1.0 / 60.0);
            if (shownAt < 0 && label->GetText() == text) shownAt = engine::Time::RealtimeSinceStartup() - start;
        }
        return shownAt;
    }
    void Begin() { start = engine::Time::RealtimeSinceStartup(); }

    engine::gui::Text* label = nullptr;
    SlidingNumber* number = nullptr;
    std::vector<std::string> changes;  // the label's text before each change
    std::vector<double> ends;
    double start = 0.0;
};

TEST_F(SlidingNumberTest, SlidesFrom40To100AfterItsDelayWithOneChangePerValue) {
    number->SetValueWithoutAnimation(40);
    EXPECT_EQ(label->GetText(), "40");
    EXPECT_TRUE(changes.empty()) << "a jump raises no change";
    Begin();
    number->SetNumber(100);
    for (int i = 0; i < 29; ++i) runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(label->GetText(), "40") << "nothing moves for 0.5 s";
    const double reached = RunUntilShown("100", 150);
    EXPECT_NEAR(reached, 2.0, 0.05);
    ASSERT_EQ(changes.size(), 60u);
    EXPECT_EQ(changes.front(), "40");
    EXPECT_EQ(changes.back(), "99") << "each change is raised before the label shows the new value";
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0], 2.0, 0.02);
}

TEST_F(SlidingNumberTest, CountsDownFrom25ToZeroWith25Changes) {
    number->SetValueWithoutAnimation(25);
    Begin();
    number->SetNumber(0);
    RunUntilShown("0", 150);
    EXPECT_EQ(changes.size(), 25u);
    EXPECT_EQ(label->GetText(), "0");
}

TEST_F(SlidingNumberTest, ASlideToTheShownValueChangesNothingButStillEnds) {
    number->SetValueWithoutAnimation(7);
    Begin();
    number->SetNumber(7);
    RunUntilShown("", 150);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(SlidingNumberTest, AddToNumberSlidesByTheAmountWithNoEndNotice) {
    number->SetValueWithoutAnimation(10);
    number->AddToNumber(5);
    number->AddToNumber(5);
    RunUntilShown("", 180);
    EXPECT_EQ(label->GetText(), "20");
    EXPECT_TRUE(ends.empty());
}

TEST_F(SlidingNumberTest, AJumpDuringTheStartDelayIsWhereTheSlideStartsFrom) {
    number->SetValueWithoutAnimation(0);
    number->SetNumber(50);
    runtime.Frame(0.1);
    number->SetValueWithoutAnimation(80);
    RunUntilShown("", 150);
    EXPECT_EQ(label->GetText(), "50");
    EXPECT_EQ(changes.front(), "80") << "the slide ran down from the value just set";
}

}  // namespace
}  // namespace pellimo
