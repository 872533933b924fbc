// Pointer dispatch: the hit test's order, receivers up the parents, clicks, the drag threshold,
// selection and what catches the pointer.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GuiTestKit.h"
#include "engine/gui/Button.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectMask.h"
#include "engine/gui/Text.h"

namespace {

using engine::Vector2;
using namespace engine::gui;

// Records the drag events it receives.
class DragRecorder : public engine::Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(const PointerEventData& e) override { calls.push_back("begin@" + std::to_string(int(e.position.y))); }
    void OnDrag(const PointerEventData&) override { calls.push_back("drag"); }
    void OnEndDrag(const PointerEventData&) override { calls.push_back("end"); }
    std::vector<std::string> calls;
};

class PointerTest : public guitest::GuiTest {
protected:
    // A full-screen transparent drag panel below a button in the middle of the screen.
    PointerTest() {
        panel = &CreateImage(Root(), "DragPanel", engine::Vector4(0.0f));
        panel->rectTransform().Stretch();
        drag = &panel->gameObject().AddComponent<DragRecorder>();
        button = &CreateButton(Root(), "Play", "PLAY");
        button->gameObject().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {400, 200});
        button->onClick.Add([this] { ++clicks; });
        canvas->Layout();
    }
    Image* panel;
    DragRecorder* drag;
    Button* button;
    int clicks = 0;
    const Vector2 centre{540, 960};
};

TEST_F(PointerTest, TheTopmostTargetTakesThePressAndALabelPassesItToItsButton) {
    // The label covers the button's centre; it is no target, so the button is hit.
    EXPECT_EQ(EventSystem::HitTest(centre), button->gameObject().GetComponent<RectTransform>());
    EXPECT_EQ(EventSystem::HitTest({10, 10}), &panel->rectTransform());  // transparent, still catches
    Click(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(drag->calls.empty());
    // A label made a target passes the click up to the button.
    button->gameObject().transform.GetChild(0).gameObject().GetComponent<Text>()->raycastTarget = true;
    canvas->Layout();
    EXPECT_EQ(EventSystem::HitTest(centre)->gameObject().Name(), "PlayLabel");
    Click(centre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, ClickNeedsTheReleaseOverThePressedButton) {
    Press(centre);
    Release({10, 10});  // slid off onto the panel
    EXPECT_EQ(clicks, 0);
    Press({10, 10});
    Release(centre);  // pressed elsewhere
    EXPECT_EQ(clicks, 0);
    // A press that wanders within the button and comes back is still a click.
    Press(centre);
    Move(centre + Vector2(150, 0));
    Release(centre + Vector2(150, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ADragBeginsAtTenPixels) {
    const Vector2 start{100, 1500};
    Press(start);
    Move(start + Vector2(0, 9.9f));
    EXPECT_TRUE(drag->calls.empty());
    Move(start + Vector2(0, 10.0f));
    Move(start + Vector2(0, 60.0f));
    Release(start + Vector2(0, 60.0f));
    EXPECT_EQ(drag->calls, (std::vector<std::string>{"begin@1510", "drag", "drag", "end"}));
    EXPECT_TRUE(events.IsPointerOverUi(start));
}

TEST_F(PointerTest, CanvasesStackBySortOrderAndAHiddenOneIsNotHit) {
    Canvas& top = CreateCanvas(runtime.ActiveScene(), "Popup", 10);
    Image& cover = CreateImage(top.gameObject(), "Cover", engine::Vector4(0, 0, 0, 0.5f));
    cover.rectTransform().Stretch();
    EventSystem::LayoutAll();
    EXPECT_EQ(EventSystem::HitTest(centre), &cover.rectTransform());
    Click(centre);
    EXPECT_EQ(clicks, 0);
    // Raising the first canvas above the popup puts its button back on top.
    canvas->SetSortOrder(20);
    EventSystem::LayoutAll();
    EXPECT_EQ(EventSystem::HitTest(centre), button->gameObject().GetComponent<RectTransform>());
    canvas->SetSortOrder(0);
    top.SetEnabled(false);
    EventSystem::LayoutAll();
    EXPECT_EQ(EventSystem::HitTest(centre), button->gameObject().GetComponent<RectTransform>());
    // A group that blocks nothing lets the pointer through; an inactive button is not there.
    CanvasGroup& group = button->gameObject().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    canvas->Layout();
    EXPECT_EQ(EventSystem::HitTest(centre), &panel->rectTransform());
    group.blocksRaycasts = true;
    button->gameObject().SetActive(false);
    canvas->Layout();
    EXPECT_EQ(EventSystem::HitTest(centre), &panel->rectTransform());
}

TEST_F(PointerTest, AMaskClipsTheHitTest) {
    RectTransform& window = CreateElement(Root(), "Window", {0.5f, 0.5f}, {200, 200});
    window.gameObject().AddComponent<RectMask>();
    Image& wide = CreateImage(window.gameObject(), "Wide");
    wide.rectTransform().Place({0.5f, 0.5f}, {1000, 100});
    canvas->Layout();
    EXPECT_EQ(EventSystem::HitTest(centre), &wide.rectTransform());
    EXPECT_EQ(EventSystem::HitTest(centre + Vector2(150, 0)), button->gameObject().GetComponent<RectTransform>());
}

TEST_F(PointerTest, APressedButtonStaysSelectedUntilAPressOnNothingSelectable) {
    Click(centre);
    EXPECT_EQ(events.CurrentSelected(), &button->gameObject());
    Press({10, 10});  // the drag panel is no selectable
    EXPECT_EQ(events.CurrentSelected(), nullptr);
    Release({10, 10});
    // A non-interactable button takes no selection and no click.
    button->SetInteractable(false);
    Click(centre);
    EXPECT_EQ(events.CurrentSelected(), nullptr);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->gameObject().GetComponent<Image>()->DrawColor(), button->disabledColor);
}

TEST_F(PointerTest, AGroupThatIsNotInteractableStopsItsButtonsButNotThePointer) {
    RectTransform& screen = CreateElement(Root(), "Screen");
    screen.Stretch();
    button->transform().SetParent(&screen.transform());
    CanvasGroup& group = screen.gameObject().AddComponent<CanvasGroup>();
    group.interactable = false;
    canvas->Layout();
    Click(centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(EventSystem::HitTest(centre), button->gameObject().GetComponent<RectTransform>());  // still taken
    EXPECT_TRUE(drag->calls.empty());
    group.interactable = true;
    Click(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ASelectedButtonWhoseScreenHidesIsDeselected) {
    RectTransform& screen = CreateElement(Root(), "Screen");
    screen.Stretch();
    button->transform().SetParent(&screen.transform());
    canvas->Layout();
    Click(centre);
    ASSERT_EQ(events.CurrentSelected(), &button->gameObject());
    screen.gameObject().SetActive(false);
    EXPECT_FALSE(button->IsSelected());
    EXPECT_EQ(events.CurrentSelected(), nullptr);
    // And when its canvas is hidden.
    screen.gameObject().SetActive(true);
    canvas->Layout();
    Click(centre);
    ASSERT_EQ(events.CurrentSelected(), &button->gameObject());
    canvas->SetEnabled(false);
    EXPECT_EQ(events.CurrentSelected(), nullptr);
}

// Something took the finger from the game (an advertisement's panel): the lift never reaches the
// UI. The press ends without a click, and the next landing is a press of its own.
TEST_F(PointerTest, APressWhoseLiftNeverComesEndsWithoutAClick) {
    engine::Input input;
    runtime.AddSystem(input, INT_MIN);
    Press(centre);
    EXPECT_TRUE(button->IsPressed());
    runtime.Frame(1.0 / 60.0);  // the input module has no finger down
    EXPECT_FALSE(events.IsPressed());
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(clicks, 0);
    // A second landing without a lift in between ends the first press too.
    Press({10, 10});
    Press(centre);
    Release(centre);
    EXPECT_EQ(clicks, 1);
    // The input module passes on only what it took: a lift of no finger is not a release.
    input.Push(engine::PointerEvent{engine::PointerPhase::UP, centre});
    runtime.Frame(1.0 / 60.0);
    EXPECT_TRUE(input.FrameEvents().Entries().empty());
    runtime.RemoveSystem(input);
}

TEST_F(PointerTest, APressAndReleaseInOneFrameClickThroughTheInputModule) {
    engine::Input input;
    runtime.AddSystem(input, INT_MIN);
    input.Push(engine::PointerEvent{engine::PointerPhase::DOWN, centre});
    input.Push(engine::PointerEvent{engine::PointerPhase::UP, centre});
    runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(clicks, 1);
    runtime.RemoveSystem(input);
}

}  // namespace
