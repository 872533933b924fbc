// GUIDs: random from the system, standard text form, accepted spellings.
#include "engine/platform/Guid.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "platform/GuidText.h"

namespace {

TEST(Guid, NewGuidsAreRandomVersion4InTheStandardForm) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        // The game's seeded source is reset every time: the ids must not follow it.
        engine::Random::InitState(1);
        // If the ids came from the seeded source, every pass would give the same text and the set
        // would end with 1 entry instead of 200.
        std::string text = engine::Guid::NewGuid().ToString();
        EXPECT_TRUE(testing_support::IsStandardGuidText(text)) << text;
        EXPECT_EQ(text[14], '4') << "version 4: " << text;
        // Index 19 is the first digit of the fourth group. Its top two bits are fixed at binary 10
        // by the standard variant, which leaves only 8, 9, a or b.
        EXPECT_NE(std::string_view("89ab").find(text[19]), std::string_view::npos) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Guid, ParsesTheUsualSpellingsAndRejectsTheRest) {
    const std::string standard = "0f8fad5b-d9cb-469f-a165-70867728950e";
    for (const char* text :
         {"0f8fad5b-d9cb-469f-a165-70867728950e", "0F8FAD5B-D9CB-469F-A165-70867728950E",
          "0f8fad5bd9cb469fa16570867728950e", "{0f8fad5b-d9cb-469f-a165-70867728950e}",
          "(0f8fad5b-d9cb-469f-a165-70867728950e)", "  0f8fad5b-d9cb-469f-a165-70867728950e\n"}) {
        // Upper case, missing hyphens, matching brackets and outer white space are accepted on
        // input, but printing always returns to the one standard form.
        EXPECT_EQ(engine::Guid::Parse(text).ToString(), standard) << text;
    }
    // In turn: empty, one digit short, one digit too many, a wrong separator, a digit that is not
    // hexadecimal, brackets that do not match, and a hyphen one place late.
    for (const char* text :
         {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b-d9cb-469f-a165-70867728950e0",
          "0f8fad5b_d9cb-469f-a165-70867728950e", "0g8fad5b-d9cb-469f-a165-70867728950e",
          "{0f8fad5b-d9cb-469f-a165-70867728950e)", "0f8fad5bd-9cb-469f-a165-70867728950e"}) {
        // Both entry points must agree on what is invalid; they differ only in reporting it, by an
        // empty result or by an exception.
        EXPECT_FALSE(engine::Guid::TryParse(text)) << text;
        EXPECT_THROW(engine::Guid::Parse(text), engine::FormatError) << text;
    }
}

}  // namespace
