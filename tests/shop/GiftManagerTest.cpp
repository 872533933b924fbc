// Which gift comes next: the fresh sequence (item, coins, item, coins for ever), the fallbacks
// when items are all owned, coin amounts over many seeds, items recorded once; and the checker's
// refusals of the coin bounds.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/GameController.h"
#include "platform/TempFolder.h"
#include "shop/GiftManager.h"
#include "shop/GiftContent.h"
#include "storage/Storage.h"
#include "support/ProgramRun.h"

namespace pellimo {
namespace {

// Draws gifts from a GiftManager over a Storage in a temporary folder and compares each gift with
// what the storage holds afterwards, since GetGift itself records an item as bought. The later
// tests follow the same gifts outwards: the game controller that shows one, the reader that checks
// the coin bounds, and the program run as a process on bad content.
class GiftManagerTest : public ::testing::Test {
  protected:
    GiftManagerTest() {
        storage.Enable(temp.Path());
        // A fixed seed makes the drawn skins the same on each run; the tests still name no
        // particular skin.
        engine::Random::InitState(3);
    }
    ~GiftManagerTest() override { storage.Disable(); }

    void OwnAll(bool ladleSkins, bool humanSkins) {
        // The flag is part of the loop condition, so false means no pass at all. The cast relies
        // on the enum's values running from 0 without gaps, as its names do.
        for (size_t i = 0; ladleSkins && i < EnumNames<LadleSkin>::names.size(); ++i)
            storage.PurchaseItem(LadleSkinAsset{static_cast<LadleSkin>(i)});
        for (size_t i = 0; humanSkins && i < EnumNames<HumanSkin>::names.size(); ++i)
            storage.PurchaseItem(HumanSkinAsset{static_cast<HumanSkin>(i)});
    }

    // Declared before the storage and so destroyed after it; the destructor's Disable also runs
    // while the folder still exists.
    testing_support::TempFolder temp;
    Storage storage;
    GiftManager gifts{GiftManagerConfig{50, 101}, storage};
};

TEST_F(GiftManagerTest, AFreshSequenceIsLadleSkinCoinsHumanSkinThenCoins) {
    const Gift first = gifts.GetGift();
    ASSERT_TRUE(first.Is<Gift::LadleSkin>());
    const LadleSkin skin = first.As<Gift::LadleSkin>()->ladleSkin;
    EXPECT_NE(skin, LadleSkin::DEFAULT);
    EXPECT_TRUE(storage.IsItemPurchased(LadleSkinAsset{skin}));
    // The draw changes the last used ladle skin too, not just the list of owned ones.
    EXPECT_EQ(storage.GetLastUsed(ItemType::LADLE_SKIN), Asset(LadleSkinAsset{skin}));
    EXPECT_TRUE(gifts.GetGift().Is<Gift::Coins>());
    const Gift third = gifts.GetGift();
    ASSERT_TRUE(third.Is<Gift::HumanSkin>());
    EXPECT_NE(third.As<Gift::HumanSkin>()->humanSkin, HumanSkin::DEFAULT);
    EXPECT_TRUE(storage.IsItemPurchased(HumanSkinAsset{third.As<Gift::HumanSkin>()->humanSkin}));
    // Gifts four to eight: with the three above they make the 8 counted below.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(gifts.GetGift().Is<Gift::Coins>());
    EXPECT_EQ(storage.GiftsOpened(), 8);
}

TEST_F(GiftManagerTest, OwnedItemsFallBackToTheOtherKindThenCoins) {
    // The flags describe the first and third gifts, where a fresh sequence gives items. All human
    // skins owned, for example, leaves the first a ladle skin and turns the third into another
    // ladle skin.
    struct Case {
        const char* name;
        bool ladles, humans;
        bool firstIsHuman, firstIsCoins, thirdIsLadle, thirdIsCoins;
    } cases[] = {
        {"every ladle skin owned", true, false, true, false, false, false},
        {"every human skin owned", false, true, false, false, true, false},
        {"everything owned", true, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder fresh;
        storage.Disable();
        // The same `gifts` object serves all the cases, so the sequence can start again only if
        // its position comes from the storage and not from a count inside the manager.
        storage.Enable(fresh.Path());
        OwnAll(c.ladles, c.humans);
        // Taken after OwnAll, so that the difference below comes from the draws alone.
        const size_t ownedBefore =
            storage.PurchasedLadleSkins().size() + storage.PurchasedHumansSkins().size();
        const Gift first = gifts.GetGift();
        gifts.GetGift();
        const Gift third = gifts.GetGift();
        EXPECT_EQ(first.Is<Gift::HumanSkin>(), c.firstIsHuman);
        EXPECT_EQ(first.Is<Gift::Coins>(), c.firstIsCoins);
        EXPECT_EQ(third.Is<Gift::LadleSkin>(), c.thirdIsLadle);
        EXPECT_EQ(third.Is<Gift::Coins>(), c.thirdIsCoins);
        const size_t owned =
            storage.PurchasedLadleSkins().size() + storage.PurchasedHumansSkins().size();
        // Each draw that is not coins must add exactly one item: two when only one kind is used
        // up, none when everything is owned.
        EXPECT_EQ(owned, ownedBefore + (c.firstIsCoins ? 0 : 1) + (c.thirdIsCoins ? 0 : 1));
    }
}

TEST_F(GiftManagerTest, CoinGiftsAreMultiplesOfFiveWithinTheBoundsOverManySeeds) {
    struct Bounds {
        int32_t min, max;
    } bounds[] = {{50, 101}, {0, 5}, {10, 11}, {100, 104}};
    for (const Bounds& b : bounds) {
        GiftManager manager(GiftManagerConfig{b.min, b.max}, storage);
        std::set<int32_t> seen;
        for (uint64_t seed = 1; seed <= 400; ++seed) {
            // Seeded before each draw, so an amount depends on its own seed and a failure can be
            // repeated.
            engine::Random::InitState(seed);
            const int32_t amount = manager.GetCoinsGift().As<Gift::Coins>()->amount;
            EXPECT_EQ(amount % 5, 0) << amount;
            EXPECT_GE(amount, b.min);
            EXPECT_LT(amount, b.max);
            seen.insert(amount);
        }
        if (b.min == 50) {
            // (100 - 50) / 5 + 1 = 11 amounts.
            EXPECT_EQ(seen.size(), 11u) << "50, 55, ..., 100 all come up";
            EXPECT_TRUE(seen.count(100)) << "100 from a draw of 100";
        }
    }
}

// The game controller shows an item gift the gift manager already recorded: it applies it to the
// scene and buys nothing again.
TEST_F(GiftManagerTest, AnItemGiftShownIsBoughtOnceByTheGiftManagerOnly) {
    engine::Runtime runtime;
    GameControllerSetup setup;
    setup.storage = &storage;
    setup.gifts = &gifts;
    // All three loaders raise one counter, so a count of 1 means that a single item was applied,
    // whichever loader took it.
    struct Items : IGiftItems {
        int applied = 0;
        void LoadHumanSkinAsset(HumanSkin) override { ++applied; }
        void LoadLadleShapeAsset(LadleShape) override { ++applied; }
        void LoadLadleSkinsAssets(LadleSkin) override { ++applied; }
    } items;
    setup.giftItems = &items;
    const size_t before = storage.PurchasedLadleSkins().size();
    GameController& game =
        runtime.ActiveScene().CreateGameObject("Game").AddComponent<GameController>(setup);
    // The storage is fresh, so the gift drawn here is the first of the sequence, a ladle skin and
    // not coins.
    game.ShowGetRewardScreen(GetRewardReturnScreen::LEVEL_COMPLETE, std::nullopt);
    EXPECT_EQ(storage.PurchasedLadleSkins().size(), before + 1) << "bought once, by the draw";
    EXPECT_EQ(items.applied, 1);
    ASSERT_EQ(game.GiftsShown().size(), 1u);
    EXPECT_TRUE(game.GiftsShown()[0].gift.Is<Gift::LadleSkin>());
}

TEST(GiftContent, TheCoinBoundsAreRefusedNamingFileFieldAndValue) {
    struct Case {
        const char* text;
        const char* line;  // empty: accepted
    } cases[] = {
        {R"({"minCoinsGiftAmount": 50, "maxCoinsGiftAmount": 101})", ""},
        {R"({"minCoinsGiftAmount": 0, "maxCoinsGiftAmount": 1})", ""},
        {R"({"minCoinsGiftAmount": -5, "maxCoinsGiftAmount": 101})",
         "shop/GiftManager.json: minCoinsGiftAmount = -5: must not be negative"},
        {R"({"minCoinsGiftAmount": 100, "maxCoinsGiftAmount": 100})",
         "shop/GiftManager.json: minCoinsGiftAmount = 100: must be below maxCoinsGiftAmount 100"},
        {R"({"minCoinsGiftAmount": 120, "maxCoinsGiftAmount": 100})",
         "shop/GiftManager.json: minCoinsGiftAmount = 120: must be below"},
        {R"({"minCoinsGiftAmount": 52, "maxCoinsGiftAmount": 101})",
         "shop/GiftManager.json: minCoinsGiftAmount = 52: must be a multiple of 5"},
        {R"({"minCoinsGiftAmount": 50})", "shop/GiftManager.json: maxCoinsGiftAmount: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testing_support::TempFolder dir;
        std::filesystem::create_directories(dir / "shop");
        testing_support::WriteFile(dir / "shop/GiftManager.json", c.text);
        ContentErrors errors;
        const GiftContent content = ReadGiftContent(dir.Path(), errors);
        // An empty expected line marks accepted bounds. 0 and 1 are the tightest such pair: the
        // minimum may be zero and needs only to be below the maximum.
        if (!*c.line) {
            EXPECT_TRUE(errors.empty()) << errors.front().ToLine();
            continue;
        }
        ASSERT_FALSE(errors.empty());
        const std::string line = errors.front().ToLine();
        // Searched for inside the line, because the reader may put the folder in front and some
        // rows give only the start of the message.
        EXPECT_NE(line.find(c.line), std::string::npos) << line;
        // After a refusal the content holds the config's default minimum and not the value from
        // the file.
        EXPECT_EQ(content.giftManager.minCoinsGiftAmount, GiftManagerConfig{}.minCoinsGiftAmount)
            << "a refused asset is not played from";
    }
}

TEST(GiftContent, TheCheckerAndTheGameRefuseBadCoinBounds) {
    testing_support::TempFolder temp;
    const std::filesystem::path content = temp / "content";
    // A full copy of the real content, so the file written next is the only one that differs.
    std::filesystem::copy(PELLIMO_SOURCE_DIR "/content", content,
                          std::filesystem::copy_options::recursive);
    // 7 is not negative and lies below 101, so only the multiple of 5 rule can refuse it.
    testing_support::WriteFile(content / "shop/GiftManager.json",
                               R"({"minCoinsGiftAmount": 7, "maxCoinsGiftAmount": 101})");
    const ProgramRun check = PellimoErr("--check-content " + content.string());
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_NE(check.output.find("shop/GiftManager.json: minCoinsGiftAmount = 7"), std::string::npos)
        << check.output;
    // The frame limit ends the run even if the content were accepted, and the data folder keeps
    // its saves inside the temporary one. The output must equal the checker's to the letter.
    const ProgramRun game = PellimoErr("--headless --frames 5 --content-dir " + content.string() +
                                       " --data-dir " + (temp / "data").string());
    EXPECT_EQ(game.exitCode, 1);
    EXPECT_EQ(game.output, check.output);
}

}  // namespace
}  // namespace pellimo
