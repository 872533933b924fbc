// UI scripts: every operation reaches the screens with its arguments; a bad line names its file
// and line, the field and the value.
#include <gtest/gtest.h>

#include <sstream>

#include "game/UiScript.h"
#include "game/UiStateJson.h"
#include "support/NullGameScreens.h"

namespace pellimo {
namespace {

// Writes every call as one line of text.
struct CallLog : NullGameScreens {
    std::vector<std::string> calls;
    void Log(const std::string& s) { calls.push_back(s); }
    // The duration is added only when one is given. std::to_string writes six decimals, so 0.4 is
    // logged as 0.400000.
    void SetState(const std::optional<UiState>& s, std::optional<float> d) override {
        Log("SetState " + (s ? ToString(*s) : "none") + (d ? " " + std::to_string(*d) : ""));
    }
    // Any wave other than FIRST is logged as SECOND.
    void SetPoints(int32_t p, int32_t m, Wave w) override {
        Log("SetPoints " + std::to_string(p) + "/" + std::to_string(m) +
            (w == Wave::FIRST ? " FIRST" : " SECOND"));
    }
    // Only the presence of a start position is logged, not its coordinates, so [0, 1, 2] appears
    // as " from".
    void SetCoins(int32_t c, bool a, std::optional<engine::Vector3> f) override {
        Log("SetCoins " + std::to_string(c) + (a ? " animated" : "") + (f ? " from" : ""));
    }
    void SetCoinsWithAnimation(int32_t c) override { Log("Slide " + std::to_string(c)); }
    void ResetLevelCompleteBonusAmount() override { Log("ResetBonus"); }
    void SetBonusLevelTimeLeft(float t) override { Log("Timer " + std::to_string(t)); }
    // Just the x coordinate is logged, so this entry says nothing about y and z.
    void SpawnHumansCounter(const engine::Vector3& p) override {
        Log("Counter " + std::to_string(p.x));
    }
    void ShowLightningOnGameScreen() override { Log("Flash"); }
    void PlayBonusLevelStartBurst() override { Log("Burst"); }
    void OnShouldExclamateShopButton() override { Log("Mark"); }
    void OnDeactivateExclamateShopButton() override { Log("Unmark"); }
    void Fade(bool out) override { Log(out ? "FadeOut" : "FadeIn"); }
    void SetActive(bool on) override { Log(on ? "On" : "Off"); }
};

// The text is parsed once, then its steps run in order against the log. The 17 steps give 16
// logged calls, because TimeScale goes to the callback and not to the screens.
TEST(UiScript, EveryOperationReachesTheScreensInOrder) {
    // The leading comment makes no step but still counts as a line. Several steps may share the
    // same second, and they run in the order they are written.
    const char* text = R"(# a tour
0 SetState [{"GameStart":{"isSimple":true,"currentLevel":1,"shouldShowTutorialHand":true}}, null]
0.5 SetState [{"CommonLevel":{"waveLabelState":"FIRST","currentLevel":3}}, 0.4]
0.5 SetState [null, null]
1 SetPoints [3, 10, "SECOND"]
1 SetCoins [120, true, [0, 1, 2]]
1 SetCoins [121, false, null]
1.5 SetCoinsWithAnimation [300]
2 ResetLevelCompleteBonusAmount []
2 SetBonusLevelTimeLeft [7.25]
2 SpawnHumansCounter [[0.25, 0.5, 0]]
2 ShowLightningOnGameScreen []
2 PlayBonusLevelStartBurst []
2 OnShouldExclamateShopButton []
2 OnDeactivateExclamateShopButton []
3 Fade [true]
3 SetActive [false]
3 TimeScale [0]
)";
    const UiScript script = UiScript::Parse(text, "tour.txt");
    CallLog log;
    std::vector<float> scales;
    // Each step receives the screens and a setter for the time scale, so running a script here
    // leaves the engine's own time scale alone.
    for (const UiScriptStep& step : script.steps)
        step.run(log, [&](float s) { scales.push_back(s); });
    const std::vector<std::string> expected = {
        "SetState GameStart(simple, 1, hand)",
        "SetState CommonLevel(FIRST, 3) 0.400000",
        "SetState none",
        "SetPoints 3/10 SECOND",
        "SetCoins 120 animated from",
        "SetCoins 121",
        "Slide 300",
        "ResetBonus",
        "Timer 7.250000",
        "Counter 0.250000",
        "Flash",
        "Burst",
        "Mark",
        "Unmark",
        "FadeOut",
        "Off",
    };
    EXPECT_EQ(log.calls, expected);
    EXPECT_EQ(scales, std::vector<float>{0.0f});
    ASSERT_EQ(script.steps.size(), 17u);
    EXPECT_EQ(script.steps[1].seconds, 0.5);
    EXPECT_EQ(script.steps[1].line, 3);
}

// Each text holds a single fault, and the parser must report exactly that one, with the path of
// the field and the text of the value.
TEST(UiScript, ABadLineNamesFileLineFieldAndValue) {
    struct Case {
        const char* line;
        const char* field;
        const char* value;
    };
    // Seconds and operation names are reported as raw text, while arguments are reported as
    // compact JSON: "THIRD" keeps its quotes and [true, false] loses its space. A wrong number of
    // arguments is blamed on args as a whole, a wrong argument on its index. Types are strict: 1.5
    // is not rounded to an integer and 1 does not pass for a boolean.
    const Case cases[] = {
        {"x SetPoints [1, 2, \"FIRST\"]", "seconds", "x"},
        {"-1 Fade [true]", "seconds", "-1"},
        {"1 Explode []", "operation", "Explode"},
        {"1 Fade true", "args", "true"},
        {"1 Fade [true, false]", "args", "[true,false]"},
        {"1 SetPoints [1, 2, \"THIRD\"]", "args[2]", "\"THIRD\""},
        {"1 SetPoints [1.5, 2, \"FIRST\"]", "args[0]", "1.5"},
        {"1 SetCoins [1, 1, null]", "args[1]", "1"},
        {"1 SpawnHumansCounter [[0, 1]]", "args[0]", "[0,1]"},
        {"1 TimeScale [-2]", "args[0]", "-2"},
        {"1 SetState [{\"CommonLevel\":{\"waveLabelState\":\"FIRST\",\"currentLevel\":\"3\"}}, "
         "null]",
         "args[0].CommonLevel.currentLevel", "\"3\""},
        {"1 SetState [{\"HideGameUI\":{}}, \"soon\"]", "args[1]", "\"soon\""},
    };
    for (const Case& c : cases) {
        try {
            // A valid line and an empty one come first, so the fault is expected at ui.txt:3. This
            // also checks that empty lines are counted.
            UiScript::Parse(std::string("0 Fade [false]\n\n") + c.line, "ui.txt");
            // Reached only when Parse throws nothing, which is itself a failure.
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const ContentLoadError& e) {
            // The count is asserted before the first error is read, since indexing an empty list
            // would be undefined.
            ASSERT_EQ(e.Errors().size(), 1u) << c.line;
            EXPECT_EQ(e.Errors()[0].file, "ui.txt:3") << c.line;
            EXPECT_EQ(e.Errors()[0].field, c.field) << c.line;
            EXPECT_EQ(e.Errors()[0].value, c.value) << c.line;
        }
    }
    // Time never runs backwards.
    try {
        UiScript::Parse("2 Fade [true]\n1 Fade [false]\n", "ui.txt");
        ADD_FAILURE() << "accepted a step back in time";
    } catch (const ContentLoadError& e) {
        EXPECT_EQ(e.Errors()[0].file, "ui.txt:2");
        EXPECT_EQ(e.Errors()[0].field, "seconds");
    }
}

}  // namespace
}  // namespace pellimo
