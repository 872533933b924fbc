// What the reward screen shows for each kind of gift, and the coin text.
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "shop/GetRewardScreenUiState.h"

namespace pellimo {
namespace {

// Checks the pure mapping from a gift to the reward screen's state by comparing whole states, so a
// field filled in for the wrong kind of gift fails as well as a missing one. A null gift must
// throw, and the coin text is checked apart from the mapping.
TEST(GetRewardScreenUiState, EachGiftKindPicksItsLayoutIconAndTitle) {
    const Gift coins{Gift::Coins{55}};
    const Gift human{Gift::HumanSkin{"icons/human_red", HumanSkin::DEFAULT}};
    const Gift skin{Gift::LadleSkin{"icons/ladle_gold", LadleSkin::DEFAULT}};
    const Gift shape{Gift::LadleShape{"icons/shape_wide", {}}};

    GetRewardScreenUiState want;
    want.layoutType = LayoutType::COIN;
    want.coinsAmount = 55.0f;
    EXPECT_EQ(MapGetRewardScreenUiState(&coins), want);

    // Starts again from the defaults, or the coin amount of the case above would still be
    // expected.
    want = {};
    want.layoutType = LayoutType::HUMAN;
    want.humanSkinIcon = "icons/human_red";
    EXPECT_EQ(MapGetRewardScreenUiState(&human), want);

    want = {};
    want.layoutType = LayoutType::LADLE;
    want.ladleAssetIcon = "icons/ladle_gold";
    want.ladleAssetTitle = "UNLOCKED NEW SKIN";
    EXPECT_EQ(MapGetRewardScreenUiState(&skin), want);

    // `want` is kept from the skin case: a shape uses the same LADLE layout and differs only in
    // icon and title.
    want.ladleAssetIcon = "icons/shape_wide";
    want.ladleAssetTitle = "UNLOCKED NEW SHAPE";
    EXPECT_EQ(MapGetRewardScreenUiState(&shape), want);
}

TEST(GetRewardScreenUiState, NoGiftIsRefusedNamingTheState) {
    try {
        MapGetRewardScreenUiState(nullptr);
        // Reached only when nothing was thrown.
        FAIL() << "no gift was accepted";
    } catch (const engine::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "state");
    }
}

TEST(CoinsRewardText, ShowsTheAmountAsAWholeNumber) {
    EXPECT_EQ(CoinsRewardText(55.0f), "+55 COINS");
    EXPECT_EQ(CoinsRewardText(500.0f), "+500 COINS");
    EXPECT_EQ(CoinsRewardText(0.0f), "+0 COINS");
}

}  // namespace
}  // namespace pellimo
