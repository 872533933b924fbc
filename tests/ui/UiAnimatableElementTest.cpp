// The show/hide wrapper on the fade's controller: every value reports its end, the animated ones
// after their clip on real time, and a value written again plays nothing again.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/core/Time.h"
#include "support/ContentCopy.h"
#include "ui/FadeInOutScreenController.h"
#include "ui/UiAnimatableElement.h"
#include "ui/WidgetScreens.h"

namespace pellimo {
namespace {

class UiAnimatableElementTest : public uitest::UiTest {
  protected:
    UiAnimatableElementTest() {
        fade = &BuildFadeScreen(Root(), testsupport::kShippedContent);
        element = fade->fadeInOutElement;
        element->OnShow.Add([this] { ++shows; });
        element->OnHide.Add([this] { ++hides; });
        engine::Time::SetTimeScale(0.0f);
        Frames(1);
    }
    FadeInOutScreenController* fade = nullptr;
    UiAnimatableElement* element = nullptr;
    int shows = 0, hides = 0;
};

TEST_F(UiAnimatableElementTest, ValuesWithoutAnimationReportTheirEndAtOnce) {
    element->Show(false);
    EXPECT_EQ(element->State(), BaseUiElementState::APPEAR_WITHOUT_ANIMATION);
    Frames(2);  // the state is entered, then its clip's first step calls the end
    EXPECT_EQ(shows, 1);
    element->Hide(false);
    Frames(2);
    EXPECT_EQ(hides, 1);
}

TEST_F(UiAnimatableElementTest, AnimatedValuesReportAfterTheirClipOnRealTimeAndOnlyOnAChange) {
    element->Show(true);
    Frames(20);
    EXPECT_EQ(shows, 0) << "the fade takes 0.4 s";
    Frames(6);
    EXPECT_EQ(shows, 1);
    element->Show(true);
    Frames(30);
    EXPECT_EQ(shows, 1) << "the same value again plays nothing";
    element->Hide(true);
    Frames(30);
    EXPECT_EQ(hides, 1);
}

}  // namespace
}  // namespace pellimo
