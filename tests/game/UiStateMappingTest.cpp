// The mapping from a UiState to the look of every screen, and the records' JSON form.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "game/PanelVisibilityState.h"
#include "game/UiStateJson.h"

namespace pellimo {
namespace {

using P = PanelVisibilityState;
using GS = GameScreenState;
using SP = StartGamePanelState;
using DP = DragToStartPanelState;

// One row serves two tests: the mapping test compares the look of state with expected, and the
// JSON test writes state out and reads it back.
struct MappingCase {
    const char* name;
    UiState state;
    P expected;
};

// Fills in the four fields that most rows need and leaves the others at their defaults. Rows that
// show another panel set its field on the result.
P Look(std::optional<GS> game, std::optional<SP> start, std::optional<DP> drag, bool ads) {
    P p;
    p.gameScreenState = game;
    p.startGamePanelState = start;
    p.dragToStartPanelState = drag;
    p.isBottomAdsVisible = ads;
    return p;
}

// A new UiState variant should get a row here, which covers both its mapping and its JSON form.
std::vector<MappingCase> MappingCases() {
    const LevelCompleteState initial{LevelCompleteState::Initial{{2, true}, 50, 4}};
    const Gift coins{Gift::Coins{55}};
    const Gift skin{Gift::LadleSkin{"LadleSkin_COW", LadleSkin::COW}};
    std::vector<MappingCase> cases;
    // The hand is requested on purpose, yet the expected look has no trace of it: the standard
    // start drops the request. The true inside Standard is the animation.
    cases.push_back({"standard start: animated, never the hand, banner",
                     UiState{UiState::GameStart{false, 3, true}},
                     Look(GS{GS::StartGameStandard{3}}, SP{SP::Standard{true}}, DP{DP::Visible{}},
                          true)});
    // The simple start passes the hand flag on to its panel and drops the level number, the
    // reverse of the standard start.
    cases.push_back({"simple start: the hand as asked, no banner",
                     UiState{UiState::GameStart{true, 1, true}},
                     Look(GS{GS::StartGameSimple{}}, SP{SP::Simple{true}}, DP{DP::Visible{}},
                          false)});
    cases.push_back({"hide everything", UiState{UiState::HideGameUI{}}, P{}});
    cases.push_back({"common level", UiState{UiState::CommonLevel{WaveLabelState::SECOND, 7}},
                     Look(GS{GS::CommonLevel{WaveLabelState::SECOND, 7}}, {}, {}, true)});
    cases.push_back({"bonus level", UiState{UiState::BonusLevel{12.5f}},
                     Look(GS{GS::BonusLevel{12.5f}}, {}, {}, true)});
    // The state itself carries no delay. The 0.7 comes from the default UiConfig.
    P bonusStart = Look({}, {}, DP{DP::VisibleWithDelay{0.7f}}, false);
    bonusStart.isBonusLevelStartPanelVisible = true;
    cases.push_back({"bonus intro: game screen hidden, panel after the config's delay",
                     UiState{UiState::BonusLevelStart{}}, bonusStart});
    // The end of a bonus level uses the same game screen state as a completed level; only the
    // panel on top differs, and it receives the record's own values.
    P bonusEnd = Look(GS{GS::LevelComplete{}}, {}, {}, false);
    bonusEnd.bonusLevelEndPanelState = BonusLevelEndPanelState{true, 9};
    cases.push_back({"bonus end", UiState{UiState::BonusLevelEnd{true, 9}}, bonusEnd});
    P complete = Look(GS{GS::LevelComplete{}}, {}, {}, false);
    complete.levelCompleteState = initial;
    cases.push_back({"level complete", UiState{UiState::LevelComplete{initial}}, complete});
    // The wave goes to the game screen, while the failed panel is a plain flag.
    P failed = Look(GS{GS::LevelFailed{Wave::SECOND}}, {}, {}, false);
    failed.isLevelFailedPanelVisible = true;
    cases.push_back({"level failed", UiState{UiState::LevelFailed{Wave::SECOND}}, failed});
    P preview;
    preview.isGiftPreviewPanelVisible = true;
    cases.push_back({"gift preview", UiState{UiState::GiftPreview{}}, preview});
    // What the game screen shows depends on the kind of gift. Coins keep the LevelComplete state,
    // while the ladle skin in the next row leaves the game screen state empty.
    P coinReward = Look(GS{GS::LevelComplete{}}, {}, {}, false);
    coinReward.gift = coins;
    cases.push_back({"coin reward keeps the coin counter", UiState{UiState::GetReward{coins}},
                     coinReward});
    P skinReward;
    skinReward.gift = skin;
    cases.push_back({"item reward: game screen shows nothing", UiState{UiState::GetReward{skin}},
                     skinReward});
    return cases;
}

// The whole look is compared, so a panel that is shown by mistake fails the row just as a missing
// one does.
TEST(UiStateMapping, EveryStateGivesItsLookAndNothingElse) {
    const UiConfig config;  // the defaults: intro delay 0.7 s
    for (const MappingCase& c : MappingCases()) {
        EXPECT_EQ(MapUiState(c.state, config), c.expected) << c.name;
    }
    // A second config with 2.0 proves that the delay is taken from the config and is not fixed at
    // the default.
    UiConfig slow;
    slow.delayBeforeBonusLevelScreenShow = 2.0f;
    EXPECT_EQ(MapUiState(UiState{UiState::BonusLevelStart{}}, slow).dragToStartPanelState,
              DP{DP::VisibleWithDelay{2.0f}});
}

// The mapping must throw for a variant that holds nothing, instead of returning some default look.
TEST(UiStateMapping, AStateOfNoKnownVariantIsRefusedNamingIt) {
    // A variant left empty by a throwing assignment is the only record of no kind C++ can make.
    struct Boom {
        // Throwing inside the conversion makes the construction of GetReward fail halfway through
        // emplace.
        operator UiState::GetReward() const { throw std::runtime_error("boom"); }
    };
    UiState broken{UiState::HideGameUI{}};
    try {
        // emplace destroys the held HideGameUI before it builds the new value, so the throw leaves
        // the variant with no value at all.
        broken.value.emplace<UiState::GetReward>(Boom{});
    } catch (const std::runtime_error&) {
    }
    // If the variant still held a value, the check below would be testing an ordinary state, so
    // the test stops here.
    ASSERT_TRUE(broken.value.valueless_by_exception());
    try {
        MapUiState(broken, UiConfig{});
        FAIL() << "accepted";
    } catch (const engine::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "state");
    }
}

// Writes each state to JSON, reads it back and compares. The screen states that come out of the
// mapping are put through their own readers the same way.
TEST(UiStateJson, EveryRecordReadsBackAsWritten) {
    for (const MappingCase& c : MappingCases()) {
        ContentErrors errors;
        const nlohmann::json j = ToJson(c.state);
        auto back = ReadUiState(j, {"t", ""}, errors);
        // The message looks at errors before taking the first entry, because the read could fail
        // without recording any.
        ASSERT_TRUE(back) << c.name << ": " << (errors.empty() ? "" : errors[0].ToLine());
        EXPECT_EQ(*back, c.state) << j.dump();
        // Mapping the state supplies sample screen records, so they need no table of their own. A
        // state that leaves a screen empty skips that reader.
        const P look = MapUiState(c.state, UiConfig{});
        if (look.gameScreenState) {
            EXPECT_EQ(ReadGameScreenState(ToJson(*look.gameScreenState), {}, errors),
                      look.gameScreenState);
        }
        if (look.startGamePanelState) {
            EXPECT_EQ(ReadStartGamePanelState(ToJson(*look.startGamePanelState), {}, errors),
                      look.startGamePanelState);
        }
        if (look.dragToStartPanelState) {
            EXPECT_EQ(ReadDragToStartPanelState(ToJson(*look.dragToStartPanelState), {}, errors),
                      look.dragToStartPanelState);
        }
        // Equal values are not enough: a reader could give the right record and still log an
        // error.
        EXPECT_TRUE(errors.empty());
    }
    // The mapping rows contain only coins and a ladle skin, so the other two kinds of gift are
    // read back here.
    for (const Gift& g : {Gift{Gift::HumanSkin{"h", HumanSkin::NINJA}},
                          Gift{Gift::LadleShape{"s", LadleShape::FOX}}}) {
        ContentErrors errors;
        EXPECT_EQ(ReadGift(ToJson(g), {}, errors), g);
    }
    // Reading back what was written would also pass if both sides changed together. This fixes the
    // written form itself: the variant's name as the single outer key, and enums as names, not
    // numbers.
    EXPECT_EQ(ToJson(UiState{UiState::LevelFailed{Wave::SECOND}}).dump(),
              R"({"LevelFailed":{"Wave":"SECOND"}})");
}

TEST(UiStateJson, AFaultNamesFileFieldAndValueAndGivesNothing) {
    // An empty value means that the reported value is not checked for that row, only the file and
    // the field.
    struct Case {
        const char* text;
        const char* field;
        const char* value;
    };
    // An unknown variant, a bare string or two variants at once are blamed on the record itself,
    // args[0]. Faults further in extend the path down to the field, including one that is absent
    // or one that does not belong there. An enum given as a number is refused like an unknown
    // name.
    const Case cases[] = {
        {R"({"Nope":{}})", "args[0]", R"({"Nope":{}})"},
        {R"("GameStart")", "args[0]", R"("GameStart")"},
        {R"({"GameStart":{},"HideGameUI":{}})", "args[0]", ""},
        {R"({"CommonLevel":{"waveLabelState":"THIRD","currentLevel":1}})",
         "args[0].CommonLevel.waveLabelState", R"("THIRD")"},
        {R"({"CommonLevel":{"waveLabelState":2,"currentLevel":1}})",
         "args[0].CommonLevel.waveLabelState", "2"},
        {R"({"CommonLevel":{"waveLabelState":"FIRST"}})", "args[0].CommonLevel.currentLevel", ""},
        {R"({"BonusLevel":{"timeLeftInSeconds":"ten"}})",
         "args[0].BonusLevel.timeLeftInSeconds", R"("ten")"},
        {R"({"HideGameUI":{"extra":1}})", "args[0].HideGameUI.extra", ""},
        {R"({"LevelComplete":{"state":{"Initial":{"currentGiftProgress":{"value":1},"bonus":5,"level":2}}}})",
         "args[0].LevelComplete.state.Initial.currentGiftProgress.withAnimation", ""},
        {R"({"GetReward":{"Gift":{"LadleSkin":{"icon":"x","ladleSkin":"PLAID"}}}})",
         "args[0].GetReward.Gift.LadleSkin.ladleSkin", R"("PLAID")"},
    };
    for (const Case& c : cases) {
        ContentErrors errors;
        // The caller supplies the file and the start of the path, and the reader appends to it.
        // From args[0], a missing level number becomes args[0].CommonLevel.currentLevel.
        EXPECT_FALSE(ReadUiState(nlohmann::json::parse(c.text), {"ui.txt:3", "args[0]"}, errors))
            << c.text;
        // The first error is read next, so there must be one. Further errors for the same text
        // would not fail the row.
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_EQ(errors[0].file, "ui.txt:3");
        EXPECT_EQ(errors[0].field, c.field) << c.text;
        if (*c.value) {
            EXPECT_EQ(errors[0].value, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace pellimo
