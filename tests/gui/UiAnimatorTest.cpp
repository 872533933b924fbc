// The animator's UI mode (real time, sets while inactive dropped, reset on deactivation, a
// transition only on a change) and the JSON controllers and clips it plays.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "GuiTestKit.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/gui/UiAnimationLoader.h"
#include "platform/TempFolder.h"

namespace {

using namespace engine::gui;

// The path is absolute, built from the source folder set at build time, so the tests find their
// fixtures whatever directory they are started from.
const std::string kFixtures = std::string(PELLIMO_SOURCE_DIR) + "/tests/gui/fixtures/";

// Counts how often the playing clips fire the event named OnShowAnimationEnd. It sits on the same
// object as the animator, and the tests read a rise in the count as one complete play of the show
// animation.
class ShowEndCounter : public engine::Component, public engine::AnimationEventReceiver {
public:
    void RegisterAnimationEvents(engine::AnimationEventTable& t) override { t.Add("OnShowAnimationEnd", [this] { ++ends; }); }
    int ends = 0;
};

class UiAnimatorTest : public guitest::GuiTest {
protected:
    UiAnimatorTest() {
        title = &CreateElement(Root(), "Title", {0.5f, 0.5f}, {400, 100});
        animator = &title->gameObject().AddComponent<engine::Animator>();
        animator->SetController(LoadAnimatorController(kFixtures + "ElementStates.json"));
        animator->SetUiMode(true);
        ends = &title->gameObject().AddComponent<ShowEndCounter>();
    }
    // Steps the runtime by whole frames of 1/60 s, so 0.1 gives 6 frames and 0.5 gives 30. Adding
    // 0.5 before the cast rounds to the nearest count, so a product that falls just under a whole
    // number does not lose a frame.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) runtime.Frame(1.0 / 60.0);
    }
    engine::AnimationSystem animation{runtime};
    RectTransform* title;
    engine::Animator* animator;
    ShowEndCounter* ends;
};

TEST_F(UiAnimatorTest, ShowPlaysOnceOnRealTimeWhileTheGameIsPaused) {
    // With the scale at zero, game time stands still however many frames run, so whatever moves
    // below is driven by real time.
    engine::Time::SetTimeScale(0.0f);
    Seconds(0.1);
    // No parameter has been set yet, so this is the look of the default state.
    EXPECT_FLOAT_EQ(title->alpha, 0.0f);
    animator->SetInteger("State", 1);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(title->alpha, 1.0f);
    EXPECT_EQ(title->scale, engine::Vector2(1.0f));
    EXPECT_EQ(animator->CurrentStateName(), "Shown");
    EXPECT_EQ(ends->ends, 1);
    // "State" still says SHOW, but nothing changed: no replay from Shown, nor on the same value.
    animator->SetInteger("State", 1);
    // This wait is as long as the one that let the first show finish, so a replay would have
    // raised the count to 2.
    Seconds(0.5);
    EXPECT_EQ(ends->ends, 1);
    // A real change plays again.
    animator->SetInteger("State", 0);
    // Six frames pass with the value at 0, so the return to 1 is a change the animator has had
    // time to act on.
    Seconds(0.1);
    animator->SetInteger("State", 1);
    Seconds(0.5);
    EXPECT_EQ(ends->ends, 2);
    // The scale is static and would carry over into later tests. The checks above are all EXPECTs,
    // which do not return early, so this line runs even when one of them fails.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(UiAnimatorTest, ASetWhileInactiveIsDroppedAndDeactivationResetsToTheDefault) {
    animator->SetInteger("State", 1);
    Seconds(0.5);
    ASSERT_EQ(animator->CurrentStateName(), "Shown");
    title->gameObject().SetActive(false);
    // Read while the object is still inactive: the reset happens on deactivation, not on the next
    // activation.
    EXPECT_EQ(animator->GetInteger("State"), 0);
    animator->SetInteger("State", 1);  // dropped
    title->gameObject().SetActive(true);
    EXPECT_EQ(animator->GetInteger("State"), 0);
    // Twelve frames give a set that had been kept, rather than dropped, time to move the animator
    // out of Hidden.
    Seconds(0.2);
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(title->alpha, 0.0f);
}

TEST_F(UiAnimatorTest, OutsideUiModeADisabledAnimatorKeepsItsStateAndParameters) {
    animator->SetUiMode(false);
    animator->SetInteger("State", 1);
    // Short enough to stop partway through the show: the state is still Show here, while after 0.5
    // s the other tests find Shown.
    Seconds(0.2);
    ASSERT_EQ(animator->CurrentStateName(), "Show");
    title->gameObject().SetActive(false);
    animator->SetInteger("State", 1);
    EXPECT_EQ(animator->GetInteger("State"), 1);
    // No frame runs between this and the next check, so the state read there is the one kept
    // through the deactivation, not one reached again by playing.
    title->gameObject().SetActive(true);
    EXPECT_EQ(animator->CurrentStateName(), "Show");
}

TEST(UiAnimationLoaderTest, AFaultNamesTheFileTheFieldAndTheValue) {
    testing_support::TempFolder folder;
    struct Case {
        const char* text;
        const char* says;
    };
    // Each entry pairs a faulty controller with a piece of text the error must contain. The path
    // before the value is spelled out down to the array index, so alpha[1][0] is the time of the
    // second key.
    const Case cases[] = {
        {R"({"parameters": [{"name": "State", "type": "NUMBER"}]})", "parameters[0].type = \"NUMBER\": must be one of FLOAT, INT, BOOL, TRIGGER"},
        {R"({"states": [{"name": "A", "clip": {"length": 0}}]})", "states[0].clip.length = 0: must be above 0 seconds"},
        {R"({"states": [{"name": "A", "clip": {"length": 1, "tracks": [{"alpha": [[0.5, 1], [0.2, 0]]}]}}]})",
         "states[0].clip.tracks[0].alpha[1][0] = 0.2: keys must be in time order"},
        {R"({"states": [{"name": "A", "clip": {"length": 1, "tracks": [{"alpha": [[0, 2]]}]}}]})",
         "states[0].clip.tracks[0].alpha[0][1] = 2: an opacity lies in 0 to 1"},
        {R"({"states": [{"name": "A", "spede": 2}]})", "states[0].spede = 2: is not a field of this object"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "B"}]})", "transitions[0].to"},
        {R"({"states": [{"name": "A", "clip": "Missing.json"}]})", "Missing.json: cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = (folder.Path() / "Bad.json").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it. Each case overwrites the one before.
        std::ofstream(path) << c.text;
        try {
            LoadAnimatorController(path);
            // Reached only when the loader did not throw. An exception of another type is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << "accepted";
        } catch (const engine::FormatError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            // Passes when the message names either file. If Bad.json is found the expression
            // yields 0, which differs from npos; if not, the result of the search for Missing.json
            // decides. The last case needs this, as its fault lies in the clip file the controller
            // refers to.
            EXPECT_NE(what.find("Bad.json") == std::string::npos ? what.find("Missing.json") : 0, std::string::npos) << what;
        }
    }
}

}  // namespace
