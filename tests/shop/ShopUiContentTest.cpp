// The gift bar's, hourly button's and reward screens' assets: the shipped ones read clean, and
// each fault the checker refuses names its file, field and value.
#include <gtest/gtest.h>

#include "game/content/GameContent.h"
#include "shop/ShopUiContent.h"
#include "support/ContentCopy.h"

namespace pellimo {
namespace {

using testsupport::ContentCopy;

// One line of text per error, empty when there are none. The tests stream it into their messages,
// so a wrong error count shows which errors were reported.
std::string Lines(const ContentErrors& errors) {
    std::string all;
    for (const ContentError& e : errors) all += e.ToLine() + "\n";
    return all;
}

TEST(ShopUiContent, TheShippedAssetsReadCleanWithTheirValues) {
    ContentErrors errors;
    const ShopUiContent c = ReadShopUiContent(testsupport::kShippedContent, GiftConfig{}, errors);
    EXPECT_TRUE(errors.empty()) << Lines(errors);
    // Compared with GiftConfig's own default and not with a number, so changing the gift count
    // without changing the shipped asset fails here.
    EXPECT_EQ(c.giftProgressBar.maxGiftProgress, GiftConfig{}.levelsAmountToGetGift);
    EXPECT_GT(c.giftProgressBar.animationTime, 0.0f);
    EXPECT_FLOAT_EQ(c.getRewardScreen.tapDebounce, 0.3f);
    EXPECT_FLOAT_EQ(c.giftPreviewScreen.continueButtonClickDebounce, 0.3f);
}

TEST(ShopUiContent, MissingFilesKeepTheDefaultsAndTheBarFollowsTheGiftCount) {
    ContentCopy copy("shop-defaults");
    std::filesystem::remove(copy.Dir() / "ui/GiftProgressBarConfig.json");
    std::filesystem::remove(copy.Dir() / "ui/GetRewardScreenConfig.json");
    GiftConfig gifts;
    // The count comes from the caller's GiftConfig, so with the bar's file gone this 5 must come
    // back as maxGiftProgress. A missing file is no error either.
    gifts.levelsAmountToGetGift = 5;
    ContentErrors errors;
    const ShopUiContent c = ReadShopUiContent(copy.Dir(), gifts, errors);
    EXPECT_TRUE(errors.empty()) << Lines(errors);
    EXPECT_EQ(c.giftProgressBar.maxGiftProgress, 5) << "a new asset's maximum is the gift count";
    EXPECT_FLOAT_EQ(c.getRewardScreen.tapDebounce, 0.3f);
}

TEST(ShopUiContent, EachFaultNamesFileFieldAndValue) {
    const struct {
        const char* file;
        // A braced list of name and value pairs becomes a JSON object: {{"animationTime", 0}} is
        // {"animationTime":0}.
        nlohmann::json patch;
        const char* field;
        // The value as JSON text, so strings keep their quotes and numbers stand bare. Empty means
        // the value is not compared, as for the misspelt key, where the field name is the fault.
        const char* value;
    } cases[] = {
        {"ui/GiftProgressBarConfig.json", {{"animationTime", 0}}, "animationTime", "0"},
        {"ui/GiftProgressBarConfig.json", {{"animationTime", -2}}, "animationTime", "-2"},
        {"ui/GiftProgressBarConfig.json", {{"maxGiftProgress", 2}}, "maxGiftProgress", "2"},
        {"ui/GetRewardScreenConfig.json", {{"tapDebounce", -0.1}}, "tapDebounce", "-0.1"},
        {"ui/GiftPreviewScreenConfig.json", {{"continueButtonClickDebounce", -1}},
         "continueButtonClickDebounce", "-1"},
        {"ui/AdsButtonControllerConfig.json", {{"activeBonusButton", "ui/art/Nowhere.png"}},
         "activeBonusButton", "\"ui/art/Nowhere.png\""},
        {"ui/AdsButtonControllerConfig.json", {{"inactiveBonusButton", "ui/GetRewardScreenConfig.json"}},
         "inactiveBonusButton", "\"ui/GetRewardScreenConfig.json\""},
        {"ui/AdsButtonControllerConfig.json", {{"inactiveBonusButton", "../outside.png"}},
         "inactiveBonusButton", "\"../outside.png\""},
        {"ui/GetRewardScreenConfig.json", {{"tapDebounse", 0.2}}, "tapDebounse", ""},
    };
    for (const auto& c : cases) {
        // A fresh copy for each row, so one row's fault can't be counted in the next.
        ContentCopy copy("shop-fault");
        copy.Patch(c.file, c.patch);
        ContentErrors errors;
        ReadShopUiContent(copy.Dir(), GiftConfig{}, errors);
        // Exactly one: the patch must cause no follow-up errors, and errors[0] below needs an
        // element. ASSERT ends the whole test, so rows after a failing one are not tried.
        ASSERT_EQ(errors.size(), 1u) << c.file << " " << c.patch.dump() << "\n" << Lines(errors);
        EXPECT_EQ(errors[0].file, (copy.Dir() / c.file).generic_string());
        EXPECT_EQ(errors[0].field, c.field);
        if (*c.value) {
            EXPECT_EQ(errors[0].value, c.value);
        }
    }
}

}  // namespace
}  // namespace pellimo
