// The page scroller: drag and snap, flicks, the page-changed event, cancelled presses, keys and
// wheel, and all of it with the game paused (time scale 0).
#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "GuiTestKit.h"
#include "engine/core/Time.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/PageScroller.h"

namespace {

using engine::PointerEvent;
using engine::PointerPhase;
using engine::Vector2;
using namespace engine::gui;

constexpr double kFrame = 1.0 / 60.0;

// Three full-screen pages, each with a button in its middle, behind a full-screen scroller.
class PageScrollerTest : public guitest::GuiTest, public ::testing::WithParamInterface<float> {
protected:
    PageScrollerTest() {
        runtime.AddSystem(input, INT_MIN);
        Image& viewport = CreateImage(Root(), "Shop", engine::Vector4(0.0f));
        viewport.rectTransform().Stretch();
        scroller = &viewport.gameObject().AddComponent<PageScroller>();
        RectTransform& pages = CreateElement(viewport.gameObject(), "Pages", {0.0f, 0.5f}, {3240.0f, 1920.0f});
        for (int i = 0; i < 3; ++i) {
            Button& b = CreateButton(pages.gameObject(), "Buy" + std::to_string(i), "BUY");
            b.gameObject().GetComponent<RectTransform>()->Place({(i + 0.5f) / 3.0f, 0.5f}, {400, 200});
            b.onClick.Add([this, i] { clicks.push_back(i); });
        }
        scroller->content = &pages;
        scroller->pageCount = 3;
        scroller->onPageChanged.Add([this](int page) { changes.push_back(page); });
        engine::Time::SetTimeScale(GetParam());
        Frames(1);
    }
    ~PageScrollerTest() override { engine::Time::SetTimeScale(1.0f); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(kFrame);
    }
    void Pointer(PointerPhase phase, Vector2 p) {
        input.Push(PointerEvent{phase, p});
        Frames(1);
    }
    // A drag from `from` by `dx` pixels in `steps` frames, then the release.
    void Drag(Vector2 from, float dx, int steps) {
        Pointer(PointerPhase::DOWN, from);
        for (int i = 1; i <= steps; ++i) Pointer(PointerPhase::MOVE, from + Vector2(dx * i / steps, 0.0f));
        Pointer(PointerPhase::UP, from + Vector2(dx, 0.0f));
    }
    void Key(engine::Key key) {
        input.Push(engine::KeyEvent{key, true});
        input.Push(engine::KeyEvent{key, false});
        Frames(1);
    }

    engine::Input input;
    PageScroller* scroller = nullptr;
    std::vector<int> clicks;
    std::vector<int> changes;
    const Vector2 centre{540, 960};
};

TEST_P(PageScrollerTest, PagesFollowASlowDragAndSnapToTheNearestOnRelease) {
    Pointer(PointerPhase::DOWN, {900, 1500});
    for (int i = 1; i <= 30; ++i) Pointer(PointerPhase::MOVE, {900.0f - 10.0f * i, 1500});
    EXPECT_TRUE(scroller->IsDragging());
    EXPECT_NEAR(scroller->Position(), 300.0f / 1080.0f, 1e-3f);  // follows the finger
    Pointer(PointerPhase::UP, {600, 1500});
    Frames(30);
    EXPECT_EQ(scroller->CurrentPage(), 0);  // under half a page: back
    EXPECT_NEAR(scroller->Position(), 0.0f, 1e-4f);
    EXPECT_TRUE(changes.empty());

    Drag({1000, 1500}, -700.0f, 70);  // past half a page, slowly
    EXPECT_EQ(scroller->CurrentPage(), 1);
    EXPECT_TRUE(changes.empty()) << "raised before the row came to rest";
    Frames(30);
    EXPECT_FALSE(scroller->IsSettling());
    EXPECT_NEAR(scroller->Position(), 1.0f, 1e-4f);
    EXPECT_EQ(changes, std::vector<int>({1}));
    Frames(30);
    EXPECT_EQ(changes, std::vector<int>({1})) << "one event per settle";

    // Dragged past the ends it stays in range.
    Drag({100, 1500}, -3000.0f, 60);
    Frames(30);
    EXPECT_EQ(scroller->CurrentPage(), 2);
    EXPECT_NEAR(scroller->Position(), 2.0f, 1e-4f);
    EXPECT_EQ(changes, std::vector<int>({1, 2}));
}

TEST_P(PageScrollerTest, AFlickGoesOnePageAndASlowShortDragDoesNot) {
    Drag({700, 1500}, -150.0f, 3);  // 150 px in 3 frames: 3000 px/s
    Frames(30);
    EXPECT_EQ(scroller->CurrentPage(), 1);
    Drag({300, 1500}, 150.0f, 3);
    Frames(30);
    EXPECT_EQ(scroller->CurrentPage(), 0);
    EXPECT_EQ(changes, std::vector<int>({1, 0}));
    // The same distance slowly snaps back.
    Drag({700, 1500}, -150.0f, 60);
    Frames(30);
    EXPECT_EQ(scroller->CurrentPage(), 0);
    // A flick from the last page on is clamped.
    scroller->GoToPage(2, false);
    Drag({700, 1500}, -150.0f, 3);
    Frames(30);
    EXPECT_EQ(scroller->CurrentPage(), 2);
    EXPECT_EQ(changes, std::vector<int>({1, 0, 2}));
}

TEST_P(PageScrollerTest, APressThatBecomesADragCancelsItsButton) {
    Pointer(PointerPhase::DOWN, centre);
    Pointer(PointerPhase::UP, centre);
    EXPECT_EQ(clicks, std::vector<int>({0}));
    // Pressed on the button, dragged a little and back over it: no click.
    Pointer(PointerPhase::DOWN, centre);
    Pointer(PointerPhase::MOVE, centre + Vector2(-40, 0));
    Pointer(PointerPhase::MOVE, centre);
    Pointer(PointerPhase::UP, centre);
    Frames(30);
    EXPECT_EQ(clicks, std::vector<int>({0}));
    EXPECT_EQ(scroller->CurrentPage(), 0);
}

TEST_P(PageScrollerTest, GoToPageAndTheKeysAndWheelStepThePages) {
    scroller->GoToPage(2, false);
    EXPECT_EQ(changes, std::vector<int>({2}));
    EXPECT_NEAR(scroller->Position(), 2.0f, 1e-4f);
    scroller->GoToPage(7, true);  // clamped to the page it is on: nothing to raise
    Frames(30);
    EXPECT_EQ(changes, std::vector<int>({2}));
    scroller->GoToPage(0, true);
    Frames(1);
    EXPECT_GT(scroller->Position(), 0.0f);  // on its way
    EXPECT_LT(scroller->Position(), 2.0f);
    Frames(30);
    EXPECT_EQ(changes, std::vector<int>({2, 0}));

    Key(engine::Key::RIGHT);
    Frames(30);
    EXPECT_EQ(scroller->CurrentPage(), 1);
    Key(engine::Key::LEFT);
    Key(engine::Key::LEFT);  // already on the first page
    Frames(30);
    EXPECT_EQ(scroller->CurrentPage(), 0);
    input.PushWheel(-1.0f);
    Frames(30);
    EXPECT_EQ(scroller->CurrentPage(), 1);
    input.PushWheel(1.0f);
    Frames(30);
    EXPECT_EQ(scroller->CurrentPage(), 0);
    EXPECT_EQ(changes, std::vector<int>({2, 0, 1, 0, 1, 0}));
}

INSTANTIATE_TEST_SUITE_P(TimeScale, PageScrollerTest, ::testing::Values(1.0f, 0.0f),
                         [](const auto& info) { return info.param == 0.0f ? "Paused" : "Running"; });

}  // namespace
