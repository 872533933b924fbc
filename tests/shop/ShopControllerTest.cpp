// The shop controller on a real storage and the built archives: item states, the next level lock,
// buying shapes, random unlocks for coins and for an advertisement, using owned items, and what
// survives a restart.
#include "ShopKitController.h"

namespace shoptest {
namespace {

// Drives a real ShopController through its public calls and checks what comes out: saved progress,
// loaded assets, logged analytics and calls to the recording view. The fixture has already
// launched a shop on an empty folder when a test body starts. A test then changes content (which
// needs another Launch) or progress, calls Init so the shop reads it, and acts. Table tests clear
// and relaunch for each row, which replaces the storage, asset manager and shop, so handlers and
// page references from an earlier row must not be reused.
constexpr int32_t kNoLock = ShopController::NO_LEVEL_LOCK;

TEST(ShopContentTest, ShippedPagesListEveryMemberDefaultFirstAndShapesRise) {
    const ShopContent c = ShippedShopContent();
    ASSERT_EQ(c.ladleSkins.size(), 12u);
    ASSERT_EQ(c.humanSkins.size(), 12u);
    ASSERT_EQ(c.ladleShapes.size(), 9u);
    EXPECT_EQ(ToAsset(c.ladleSkins[0]), Asset(LadleSkinAsset{LadleSkin::DEFAULT}));
    EXPECT_EQ(ToAsset(c.humanSkins[0]), Asset(HumanSkinAsset{HumanSkin::DEFAULT}));
    EXPECT_EQ(ToAsset(c.ladleShapes[0]), Asset(LadleShapeAsset{LadleShape::DEFAULT}));
    // Starts at 2, so the first pair compared is tiles 2 and 1; DEFAULT at 0 is left out. Strictly
    // rising levels mean that no two of the other shapes share an unlock level, so the shipped
    // content never has two shapes next at once.
    for (size_t i = 2; i < c.ladleShapes.size(); ++i) {
        EXPECT_GT(c.ladleShapes[i].levelToUnlock, c.ladleShapes[i - 1].levelToUnlock);
        EXPECT_GT(c.ladleShapes[i].coinsToUnlock, c.ladleShapes[i - 1].coinsToUnlock);
    }
    EXPECT_FALSE(c.randomCoins.configHumanSkin.canBePurchasedByAd);
    EXPECT_TRUE(c.randomAd.configLadleSkin.canBePurchasedByAd);
}

TEST_F(ShopControllerTest, ItemStatesFollowLevelAndCoins) {
    struct Case {
        int32_t levelId, coins;
        LadleShape shape;
        // Filled by position: the third flag is level reached, the fourth coins enough, the fifth
        // next to be unlocked. The first two are true here only for DEFAULT, which is owned and in
        // use. At level 2 with 299 coins HANDS gets just the third, since 299 is below 300.
        ItemState expected;
        // The lowest unlock level still above levelId: level 1 gives 2, level 2 gives 4 because
        // HANDS is already reached, and level 30 is past BEAR's 24, so no lock is left.
        int32_t lock;
    };
    // HANDS unlocks at 2 for 300, HORNS at 4 for 500, BEAR (the last) at 24.
    const Case cases[] = {
        {1, 0, LadleShape::HANDS, {false, false, false, false, true}, 2},
        {1, 0, LadleShape::HORNS, {false, false, false, false, false}, 2},
        {2, 299, LadleShape::HANDS, {false, false, true, false, false}, 4},
        {2, 299, LadleShape::HORNS, {false, false, false, false, true}, 4},
        {2, 300, LadleShape::HANDS, {false, false, true, true, false}, 4},
        {30, 0, LadleShape::BEAR, {false, false, true, false, false}, kNoLock},
        {0, 0, LadleShape::DEFAULT, {true, true, true, true, false}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levelId) + " " + std::to_string(c.coins));
        storage->Clear();
        Launch();  // a clear owns the DEFAULTs again from the next launch
        // Level and coins go in before Init, which works out the tile states and the stored lock
        // from them.
        storage->SetLevelId(c.levelId);
        storage->SetCoins(c.coins);
        shop->Init();
        EXPECT_EQ(ShapeState(c.shape), c.expected);
        EXPECT_EQ(storage->NextLevelLock(), c.lock);
    }
    // Skins are never bought by level: level not enough, coins enough, never next.
    const ItemState skin = *shop->Page(ItemType::HUMAN_SKIN)[1]->State();
    // This reads the shop left by the last row, at level 0 with 0 coins, so a skin counts as
    // affordable even with nothing to spend.
    EXPECT_EQ(skin, (ItemState{false, false, false, true, false}));
}

TEST_F(ShopControllerTest, TwoShapesAtTheLowestLevelAreBothNext) {
    // Lowers HORNS from 4 to HANDS's level, 2, to make a tie. The change is made before Launch
    // because the controller is given the content when it is built.
    content.ladleShapes[ShapeIndex(LadleShape::HORNS)].levelToUnlock = 2;
    Launch();
    storage->SetLevelId(1);
    shop->Init();
    EXPECT_TRUE(ShapeState(LadleShape::HANDS).IsNextToBeUnlocked);
    EXPECT_TRUE(ShapeState(LadleShape::HORNS).IsNextToBeUnlocked);
    // A shape above the tied level stays unmarked: being next depends on the lowest locked level,
    // not merely on being locked.
    EXPECT_FALSE(ShapeState(LadleShape::HORSE_SHOE).IsNextToBeUnlocked);
}

TEST_F(ShopControllerTest, TheLevelLockIsStoredOnceAndOnlyWhenItChanges) {
    storage->SetLevelId(1);
    shop->Init();
    ASSERT_EQ(storage->NextLevelLock(), 2);
    // Init has stored the first lock and reported the first states, so both counters restart here
    // to measure UpdateState alone.
    writes = 0;
    view.stateChanges = 0;
    shop->UpdateState();
    EXPECT_EQ(writes, 0);  // nothing changed: nothing stored, nothing redrawn
    EXPECT_EQ(view.stateChanges, 0);
    storage->SetLevelId(2);
    // Zeroed after SetLevelId, so that a save made by the setter is not counted as one of
    // UpdateState's.
    writes = 0;
    shop->UpdateState();
    // The new lock, and HANDS's mark armed by level (saved with its cause).
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(storage->NextLevelLock(), 4);
    EXPECT_EQ(storage->GetExclamationPointSaveState(LadleShape::HANDS),
              (ExclamationPointSaveState{TriggerCause::EnoughLevels, false, LadleShape::HANDS}));
    // One report per changed tile, not per flag: HANDS both gains its level flag and loses its
    // next flag, yet counts once.
    EXPECT_EQ(view.stateChanges, 2);  // HANDS unlocked by level, HORNS now next
}

TEST_F(ShopControllerTest, BuyingAShapeNeedsLevelAndExactlyEnoughCoins) {
    struct Case {
        int32_t levelId, coins;
        bool bought;
    };
    // HANDS needs level 2 and 300 coins. The two refused rows each miss one condition by the
    // smallest step, a coin or a level, so neither check can hide behind the other.
    const Case cases[] = {{2, 300, true}, {2, 299, false}, {1, 300, false}, {9, 5000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levelId) + " " + std::to_string(c.coins));
        storage->Clear();
        Launch();
        storage->SetLevelId(c.levelId);
        storage->SetCoins(c.coins);
        shop->Init();
        // Subscribed after Init, so the records hold only what the click causes and not the loads
        // made at start-up. Each row subscribes again because Launch built a new shop and a new
        // asset manager.
        std::vector<int32_t> raised;
        shop->OnCoinsAmountChanged += [&](int32_t coins) { raised.push_back(coins); };
        std::vector<std::string> loads;
        assets->OnLadleSkinIconsPackLoaded += [&](const Pictures&) { loads.push_back("icons"); };
        assets->OnLadleShapeLoaded += [&](const engine::MeshPtr&) { loads.push_back("shape"); };
        shop->BuyItemButtonClicked(ShapeIndex(LadleShape::HANDS));
        const Asset hands = LadleShapeAsset{LadleShape::HANDS};
        EXPECT_EQ(storage->IsItemPurchased(hands), c.bought);
        if (c.bought) {
            // The balance after the price: 300 leaves 0 and 5000 leaves 4700. Storage, the coin
            // event and the analytics line must agree on it.
            const int32_t left = c.coins - 300;
            EXPECT_EQ(storage->Coins(), left);
            EXPECT_EQ(raised, std::vector<int32_t>{left});
            // Launch does not empty the analytics record, so lines from earlier rows are still
            // there and only the last one is compared. The logged level is LevelId plus one: the
            // first row gives "LadleShapePurchase 3 0".
            EXPECT_EQ(
                analytics.calls.back(),
                "LadleShapePurchase " + std::to_string(c.levelId + 1) + " " + std::to_string(left));
            EXPECT_EQ(storage->GetLastUsed(ItemType::LADLE_FORM), hands);
            EXPECT_EQ(assets->LoadedLadleShape(), LadleShape::HANDS);
            EXPECT_EQ(loads, (std::vector<std::string>{"icons", "shape"}));  // icon pack first
            ASSERT_EQ(view.rewards.size(), 1u);
            ASSERT_TRUE(view.rewards[0].Is<Gift::LadleShape>());
            EXPECT_EQ(view.rewards[0].As<Gift::LadleShape>()->ladleShape, LadleShape::HANDS);
            EXPECT_FALSE(view.rewards[0].As<Gift::LadleShape>()->icon.empty());
            // The state is worked out again after paying: with 0 coins left the coins flag drops,
            // while 4700 keeps it set. The first two flags show that the bought shape is owned and
            // already in use.
            EXPECT_EQ(ShapeState(LadleShape::HANDS),
                      (ItemState{true, true, true, c.coins - 300 >= 300, false}));
        } else {
            EXPECT_EQ(storage->Coins(), c.coins);
            EXPECT_TRUE(raised.empty());
            EXPECT_TRUE(view.rewards.empty());
            EXPECT_TRUE(loads.empty());
        }
    }
}

TEST_F(ShopControllerTest, UsingAnOwnedShapeResetsTheLadleSkinAlsoWhenInUse) {
    // Ownership is written straight to storage, so no coins are spent and no reward is shown
    // before the part under test.
    storage->PurchaseItem(LadleShapeAsset{LadleShape::HORNS});
    storage->PurchaseItem(LadleSkinAsset{LadleSkin::COW});
    storage->SetLastUsed(LadleShapeAsset{LadleShape::HORNS});
    storage->SetLastUsed(LadleSkinAsset{LadleSkin::COW});
    // The first pass taps the tile, the second presses the buy button of the same owned shape.
    // Both must end as a plain use of the item.
    for (int viaBuyButton = 0; viaBuyButton < 2; ++viaBuyButton) {
        Launch();
        // The saves are kept between passes, and the first pass ended with the DEFAULT skin in
        // use, so COW has to be put back before Init reads it.
        storage->SetLastUsed(LadleSkinAsset{LadleSkin::COW});
        shop->Init();
        // At start-up the stored skin survives the stored shape being applied.
        EXPECT_EQ(storage->GetLastUsed(ItemType::LADLE_SKIN),
                  Asset(LadleSkinAsset{LadleSkin::COW}));
        EXPECT_EQ(assets->LoadedLadleSkin(), LadleSkin::COW);
        EXPECT_EQ(assets->LoadedLadleShape(), LadleShape::HORNS);
        // Kept to show that pressing buy on an owned shape charges nothing.
        const int32_t coins = storage->Coins();
        if (viaBuyButton)
            shop->BuyItemButtonClicked(ShapeIndex(LadleShape::HORNS));
        else
            shop->ItemButtonClicked(ItemType::LADLE_FORM, ShapeIndex(LadleShape::HORNS));
        // HORNS was already the shape in use, so a shortcut that ignores a tap on the current
        // shape would leave COW in place and fail here.
        EXPECT_EQ(storage->GetLastUsed(ItemType::LADLE_SKIN),
                  Asset(LadleSkinAsset{LadleSkin::DEFAULT}));
        EXPECT_EQ(assets->LoadedLadleSkin(), LadleSkin::DEFAULT);
        EXPECT_EQ(storage->Coins(), coins);
        EXPECT_TRUE(view.rewards.empty());
    }
}

TEST_F(ShopControllerTest, TappingTilesUsesOwnedItemsOnly) {
    storage->PurchaseItem(HumanSkinAsset{HumanSkin::NINJA});
    shop->Init();
    const auto& humans = shop->Page(ItemType::HUMAN_SKIN);
    // Tiles are found by asset because their order comes from the content files. Index 0 is
    // DEFAULT, so if NINJA were missing, the two IsUsed checks at the end would contradict each
    // other.
    size_t ninja = 0, santa = 0;
    for (size_t i = 0; i < humans.size(); ++i) {
        if (ToAsset(humans[i]->Config()) == Asset(HumanSkinAsset{HumanSkin::NINJA})) ninja = i;
        if (ToAsset(humans[i]->Config()) == Asset(HumanSkinAsset{HumanSkin::SANTA})) santa = i;
    }
    // SANTA is not owned: the tap neither buys nor selects it, and DEFAULT stays in use.
    shop->ItemButtonClicked(ItemType::HUMAN_SKIN, santa);
    EXPECT_EQ(storage->GetLastUsed(ItemType::HUMAN_SKIN),
              Asset(HumanSkinAsset{HumanSkin::DEFAULT}));
    shop->ItemButtonClicked(ItemType::HUMAN_SKIN, ninja);
    EXPECT_EQ(storage->GetLastUsed(ItemType::HUMAN_SKIN), Asset(HumanSkinAsset{HumanSkin::NINJA}));
    EXPECT_EQ(assets->LoadedHumanSkin(), HumanSkin::NINJA);
    EXPECT_TRUE(humans[ninja]->State()->IsUsed);
    // Using one skin must also refresh the tile that was in use before, or two tiles would show as
    // used.
    EXPECT_FALSE(humans[0]->State()->IsUsed);
}

TEST_F(ShopControllerTest, RandomUnlockForCoins) {
    struct Case {
        int32_t coins;
        int ownedBefore;  // skins owned besides DEFAULT, in page order
        bool granted;
    };
    // The price is 500. The second row is one coin short; the third has plenty of coins but owns
    // all twelve skins, so nothing may be charged; the last leaves a single skin to win.
    const Case cases[] = {{500, 0, true}, {499, 0, false}, {10000, 11, false}, {500, 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " " + std::to_string(c.ownedBefore));
        storage->Clear();
        Launch();
        const auto& page = shop->Page(ItemType::HUMAN_SKIN);
        for (int i = 1; i <= c.ownedBefore; ++i)
            storage->PurchaseItem(ToAsset(page[static_cast<size_t>(i)]->Config()));
        storage->SetCoins(c.coins);
        shop->Init();
        // The record outlives Launch, so it is emptied here and the checks below can compare the
        // whole list.
        analytics.calls.clear();
        const int before = shop->GetUnpurchasedItemsCount(ItemType::HUMAN_SKIN);
        EXPECT_EQ(before, 11 - c.ownedBefore);
        shop->BuyRandomItemButtonClicked(shop->RandomCoinsConfig(ShopController::HUMAN_SKINS_PAGE));
        EXPECT_EQ(shop->GetUnpurchasedItemsCount(ItemType::HUMAN_SKIN),
                  c.granted ? before - 1 : before);
        EXPECT_EQ(storage->Coins(), c.granted ? c.coins - 500 : c.coins);
        ASSERT_EQ(view.rewards.size(), c.granted ? 1u : 0u);
        // A refused coin unlock logs nothing, unlike the advertisement button, which logs the
        // press before the outcome is known.
        if (!c.granted) {
            EXPECT_TRUE(analytics.calls.empty());
            continue;
        }
        // The pick is random, so the test reads the skin from the reward and checks that storage
        // agrees, instead of expecting a fixed one.
        const HumanSkin got = view.rewards[0].As<Gift::HumanSkin>()->humanSkin;
        EXPECT_TRUE(storage->IsItemPurchased(HumanSkinAsset{got}));
        EXPECT_EQ(storage->GetLastUsed(ItemType::HUMAN_SKIN), Asset(HumanSkinAsset{got}));
        // With tiles 1 to 10 owned besides DEFAULT, only tile 11 is left, so here the result is
        // known.
        if (c.ownedBefore == 10) {
            EXPECT_EQ(ToAsset(page[11]->Config()), Asset(HumanSkinAsset{got}));
        }
        // Coins are logged after the price and the level as LevelId plus one: 500 coins at level 0
        // give "CoinsUnlock 1 0 HUMAN_SKIN".
        EXPECT_EQ(analytics.calls,
                  std::vector<std::string>{"CoinsUnlock 1 " + std::to_string(c.coins - 500) +
                                           " HUMAN_SKIN"});
    }
}

TEST_F(ShopControllerTest, TheOnlyUnownedSkinIsAlwaysTheOneGranted) {
    const auto& page = content.ladleSkins;
    // Several seeds vary the draw. Whatever number comes up, the pick must come from the unowned
    // skins and not from the whole page.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        storage->Clear();
        Launch();
        engine::Random::InitState(seed);
        // Stops one short of the end: of twelve skins, 0 to 10 become owned and only the last
        // stays open.
        for (size_t i = 0; i + 1 < page.size(); ++i) storage->PurchaseItem(ToAsset(page[i]));
        ads.policy = AdPolicy::Complete;
        shop->Init();
        shop->BuyRandomItemButtonClicked(shop->RandomAdConfig(ShopController::LADLE_SKINS_PAGE));
        ASSERT_EQ(view.rewards.size(), 1u);
        EXPECT_EQ(Asset(LadleSkinAsset{view.rewards[0].As<Gift::LadleSkin>()->ladleSkin}),
                  ToAsset(page.back()));
    }
}

TEST_F(ShopControllerTest, RandomUnlockForAnAdvertisementGrantsOnlyWhenItCompletes) {
    for (AdPolicy policy : {AdPolicy::Complete, AdPolicy::Skip, AdPolicy::Unavailable}) {
        SCOPED_TRACE(static_cast<int>(policy));
        storage->Clear();
        Launch();
        ads.policy = policy;
        storage->SetCoins(7);
        shop->Init();
        analytics.calls.clear();
        // Reset right before the press, so a skipped or unavailable advertisement can be shown to
        // save nothing at all.
        writes = 0;
        shop->BuyRandomItemButtonClicked(shop->RandomAdConfig(ShopController::LADLE_SKINS_PAGE));
        // Logged before the advertisement, whatever it does.
        ASSERT_FALSE(analytics.calls.empty());
        // Level 0 is logged as 1, and the 7 coins are unchanged because this way of unlocking
        // costs none.
        EXPECT_EQ(analytics.calls[0], "AdsUnlock 1 7 LADLE_SKIN");
        const bool granted = policy == AdPolicy::Complete;
        EXPECT_EQ(shop->GetUnpurchasedItemsCount(ItemType::LADLE_SKIN), granted ? 10 : 11);
        EXPECT_EQ(view.rewards.size(), granted ? 1u : 0u);
        EXPECT_EQ(storage->Coins(), 7);
        if (!granted) {
            EXPECT_EQ(writes, 0);
        }
    }
}

TEST_F(ShopControllerTest, LadleShapePageHasNoRandomUnlock) {
    storage->SetCoins(100000);
    shop->Init();
    // A price of 1 against 100000 coins rules out lack of money as the reason for the refusal.
    BuyRandomItemButtonConfig shapes{ItemType::LADLE_FORM, false, 1};
    shop->BuyRandomItemButtonClicked(shapes);
    EXPECT_EQ(storage->Coins(), 100000);
    // Eight shapes are still unowned on this fresh save, yet the count is 0: for the shape page it
    // does not tell how many are left to buy.
    EXPECT_EQ(shop->GetUnpurchasedItemsCount(ItemType::LADLE_FORM), 0);
}

TEST_F(ShopControllerTest, OpeningClosingAndTheRewardScreen) {
    storage->SetLevelId(4);
    storage->SetCoins(40);
    shop->Init();
    int closes = 0;
    shop->OnShopCloseButtonClick += [&] { ++closes; };
    shop->ShopOpen();
    EXPECT_EQ(view.opened, 1);
    EXPECT_EQ(analytics.calls, std::vector<std::string>{"ShopOpen 5 40"});
    shop->OnShopPageChanged(ShopController::HUMAN_SKINS_PAGE);
    EXPECT_EQ(shop->CurrentPage(), 1);
    shop->OnGetRewardScreenTouch();
    EXPECT_EQ(view.hidden, 1);
    // The button raises the event for a listener, and ShopClose is a separate call that also puts
    // the page back to 0. Across both calls the view is told to close exactly once.
    shop->CloseButtonClicked();
    EXPECT_EQ(closes, 1);
    shop->ShopClose();
    EXPECT_EQ(view.closed, 1);
    EXPECT_EQ(shop->CurrentPage(), 0);
}

TEST_F(ShopControllerTest, AnItemWithoutDescriptorIsRefused) {
    ShopItemConfig bare;
    bare.file = "content/shop/ladle_skins/X.json";
    EXPECT_THROW(ToAsset(bare), engine::ArgumentOutOfRangeError);
    // Emptying the variant makes tile 3 an item with no descriptor. Launch still succeeds with it;
    // the error surfaces in Init.
    content.ladleSkins[3].shopItemDescriptor = std::monostate{};
    Launch();
    EXPECT_THROW(shop->Init(), engine::ArgumentOutOfRangeError);
}

TEST_F(ShopControllerTest,
       ALateAdvertisementGrantsTheSkinPickedBeforeItAndNothingOnceTheShopIsGone) {
    ads.policy = AdPolicy::Later;
    shop->Init();
    shop->BuyRandomItemButtonClicked(shop->RandomAdConfig(ShopController::HUMAN_SKINS_PAGE));
    ASSERT_TRUE(ads.pending);
    EXPECT_EQ(shop->GetUnpurchasedItemsCount(ItemType::HUMAN_SKIN), 11);  // nothing before it ends
    engine::Random::InitState(99);  // the pick was made already: later draws change nothing
    ads.pending();
    ASSERT_EQ(view.rewards.size(), 1u);
    const HumanSkin granted = view.rewards[0].As<Gift::HumanSkin>()->humanSkin;
    EXPECT_TRUE(storage->IsItemPurchased(HumanSkinAsset{granted}));
    EXPECT_EQ(shop->GetUnpurchasedItemsCount(ItemType::HUMAN_SKIN), 10);

    shop->BuyRandomItemButtonClicked(shop->RandomAdConfig(ShopController::HUMAN_SKINS_PAGE));
    // Copied out so that the completion can still be run once the shop is destroyed.
    auto late = ads.pending;
    shop.reset();  // the scene went away before the advertisement ended
    writes = 0;
    // The completion must notice that its shop is gone. Storage is still alive here, so a save
    // made by a late grant would show up in writes.
    late();
    EXPECT_EQ(writes, 0);
}

TEST_F(ShopControllerTest, DeveloperShortcuts) {
    storage->SetCoins(50);
    storage->SetLevelId(0);
    shop->Init();
    std::vector<int32_t> raised;
    shop->OnCoinsAmountChanged += [&](int32_t c) { raised.push_back(c); };
    // Fields not named stay false. C with P adds 100 and C with M takes 100, so the balance runs
    // 50, 150, 50, -50.
    shop->DevShortcuts({.cHeld = true, .pPressed = true});
    EXPECT_EQ(storage->Coins(), 150);
    shop->DevShortcuts({.cHeld = true, .mPressed = true});
    shop->DevShortcuts({.cHeld = true, .mPressed = true});
    EXPECT_EQ(storage->Coins(), -50);  // only this shortcut goes below zero
    EXPECT_EQ(raised, (std::vector<int32_t>{150, 50, -50}));
    shop->DevShortcuts({.pPressed = true});  // P alone does nothing
    EXPECT_EQ(storage->Coins(), -50);
    shop->DevShortcuts({.lHeld = true, .pPressed = true});
    shop->DevShortcuts({.lHeld = true, .pPressed = true});
    EXPECT_EQ(storage->LevelId(), 2);
    // Two steps from level 0 reach HANDS's level 2. There is no Init in between, so the shortcut
    // itself must refresh the tiles.
    EXPECT_TRUE(ShapeState(LadleShape::HANDS).IsEnoughLevelToPurchase);
    // Three steps down from level 2 give 1, 0 and 0 again.
    for (int i = 0; i < 3; ++i) shop->DevShortcuts({.lHeld = true, .mPressed = true});
    EXPECT_EQ(storage->LevelId(), 0);  // never below the first level
    shop->DevShortcuts({.aPressed = true});
    EXPECT_EQ(shop->GetUnpurchasedItemsCount(ItemType::HUMAN_SKIN), 0);
    EXPECT_TRUE(storage->IsItemPurchased(LadleShapeAsset{LadleShape::BEAR}));
    // A makes the items owned without using them, so the shape in use is still DEFAULT.
    EXPECT_EQ(storage->GetLastUsed(ItemType::LADLE_FORM),
              Asset(LadleShapeAsset{LadleShape::DEFAULT}));
    shop->DevShortcuts({.dPressed = true});
    EXPECT_FALSE(storage->IsItemPurchased(LadleShapeAsset{LadleShape::BEAR}));
    Launch();  // the wiped saves: the next start begins from scratch
    EXPECT_EQ(storage->Coins(), 0);
    EXPECT_EQ(storage->LevelId(), 0);
    EXPECT_TRUE(storage->IsItemPurchased(LadleShapeAsset{LadleShape::DEFAULT}));
    EXPECT_FALSE(storage->IsItemPurchased(HumanSkinAsset{HumanSkin::NINJA}));
}

}  // namespace
}  // namespace shoptest
