// The shop's decisions: item states, purchases, random unlocks, using items, the marks' chain.
#include "shop/ShopController.h"

#include <algorithm>

#include "assets/AssetManager.h"
#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "storage/Storage.h"

namespace pellimo {
namespace {

std::string IconName(const engine::TexturePtr& icon) {
    return icon ? icon->Name() : std::string();
}

}  // namespace

// Turns the descriptor's kind and member into the key that storage and UseItem work with. A
// descriptor of none of the three kinds throws, with the item's file named.
Asset ToAsset(const ShopItemConfig& config) {
    const ShopItemDescriptor& d = config.shopItemDescriptor;
    if (const auto* h = std::get_if<HumanSkinDescriptor>(&d)) return HumanSkinAsset{h->humanSkin};
    if (const auto* s = std::get_if<LadleShapeDescriptor>(&d))
        return LadleShapeAsset{s->ladleShape};
    if (const auto* k = std::get_if<LadleSkinDescriptor>(&d)) return LadleSkinAsset{k->ladleSkin};
    throw engine::ArgumentOutOfRangeError("config", config.file + ": the item has no descriptor");
}

// Builds one tile per item in content order, and the indexes sent to the view are positions in
// that order. Tiles are held by pointer, which keeps their addresses fixed while the vectors grow;
// TryToPurchaseRandomItem hands such an address to an advertisement callback.
ShopController::ShopController(ShopWiring wiring, const ShopContent& content)
    : wiring_(wiring), randomCoins_(content.randomCoins), randomAd_(content.randomAd) {
    auto fill = [&](const std::vector<ShopItemConfig>& configs,
                    std::vector<std::unique_ptr<ShopItem>>& page) {
        for (const ShopItemConfig& c : configs)
            page.push_back(std::make_unique<ShopItem>(c, wiring_.storage));
    };
    fill(content.ladleSkins, ladleSkins_);
    fill(content.humanSkins, humanSkins_);
    fill(content.ladleShapes, ladleShapes_);
}

ShopController::~ShopController() {
    *alive_ = false;
}

std::vector<std::unique_ptr<ShopItem>>& ShopController::PageOf(ItemType type) {
    switch (type) {
        case ItemType::LADLE_SKIN:
            return ladleSkins_;
        case ItemType::HUMAN_SKIN:
            return humanSkins_;
        default:
            return ladleShapes_;
    }
}

const std::vector<std::unique_ptr<ShopItem>>& ShopController::Page(ItemType type) const {
    return const_cast<ShopController*>(this)->PageOf(type);
}

// Puts the stored items back in use, then sets up the tiles and their pictures, and last sends the
// states. Later calls return at once. The items in use come first because the shape brings the
// icon pack that the skin tiles' pictures depend on.
void ShopController::Init() {
    if (initialised_) return;
    initialised_ = true;
    exclamationPointLadleShapes_.Init();
    // The ladle skin goes on before the shape, and the shape does not reset it at start-up.
    for (ItemType type : {ItemType::LADLE_SKIN, ItemType::HUMAN_SKIN, ItemType::LADLE_FORM})
        UseItem(wiring_.storage.GetLastUsed(type), true);
    UpdateNextLevelLock();
    for (auto& tile : ladleSkins_) tile->Init();
    RefreshLadleSkinPictures();
    for (size_t i = 0; i < humanSkins_.size(); ++i) {
        humanSkins_[i]->Init();
        const auto* d =
            std::get_if<HumanSkinDescriptor>(&humanSkins_[i]->Config().shopItemDescriptor);
        if (d == nullptr)
            throw engine::ArgumentOutOfRangeError("humanSkins", humanSkins_[i]->Config().file);
        SetPicture(ItemType::HUMAN_SKIN, i, wiring_.assetManager.GetHumanSkinIcon(d->humanSkin));
    }
    for (size_t i = 0; i < ladleShapes_.size(); ++i) {
        const auto* d =
            std::get_if<LadleShapeDescriptor>(&ladleShapes_[i]->Config().shopItemDescriptor);
        if (d == nullptr)
            throw engine::ArgumentOutOfRangeError("ladleShapes", ladleShapes_[i]->Config().file);
        SetPicture(ItemType::LADLE_FORM, i, wiring_.assetManager.GetLadleShapeIcon(d->ladleShape));
        // Subscribed before the tile's Init, which wires its mark to the tile's event.
        ladleShapes_[i]->OnExclamationPointTriggerRequested +=
            [this] { ExclamateLadleShapeHeader(); };
        ladleShapes_[i]->Init();
    }
    UpdateState();
}

bool ShopController::IsEnoughLevelToPurchase(int32_t levelToUnlock) const {
    return wiring_.storage.LevelId() >= levelToUnlock;
}

bool ShopController::IsEnoughCoinsToPurchase(int32_t coinsToUnlock, bool canBePurchasedByAd) const {
    return wiring_.storage.Coins() >= coinsToUnlock || canBePurchasedByAd;
}

// An exact match with the stored lock, so every shape at that level counts as next. The value is
// current only after UpdateNextLevelLock.
bool ShopController::IsNextToBeUnlocked(int32_t levelToUnlock) const {
    return wiring_.storage.NextLevelLock() == levelToUnlock;
}

bool ShopController::IsUsed(ItemType itemType, const ShopItemConfig& config) const {
    return wiring_.storage.GetLastUsed(itemType) == ToAsset(config);
}

// Finds the lowest shape level the player has not reached. With LevelId 4 and shapes at 0, 3, 6
// and 10 the lock is 6; with all reached it stays NO_LEVEL_LOCK, which must be above any real
// level for the comparison to work.
void ShopController::UpdateNextLevelLock() {
    // Worked out first and stored once, only when it differs: a refresh with nothing changed
    // writes nothing.
    int32_t lock = NO_LEVEL_LOCK;
    for (const auto& tile : ladleShapes_) {
        const int32_t level = tile->Config().levelToUnlock;
        if (!IsEnoughLevelToPurchase(level) && level < lock) lock = level;
    }
    if (wiring_.storage.NextLevelLock() != lock) wiring_.storage.SetNextLevelLock(lock);
}

void ShopController::SendState(ItemType page, size_t index, const ItemState& state) {
    // The tile is updated first, so it keeps its state without a view as well; the view is told
    // only when the tile's UpdateState returns true.
    if (PageOf(page)[index]->UpdateState(state) && wiring_.view)
        wiring_.view->ItemStateChanged(page, index, state);
}

// Works out the tiles' states, the random buttons and the coins again from storage. The lock goes
// first because IsNextToBeUnlocked reads the stored value.
void ShopController::UpdateState() {
    UpdateNextLevelLock();
    Storage& s = wiring_.storage;
    for (ItemType type : {ItemType::LADLE_SKIN, ItemType::HUMAN_SKIN}) {
        auto& page = PageOf(type);
        for (size_t i = 0; i < page.size(); ++i) {
            const ShopItemConfig& c = page[i]->Config();
            // Skins are not judged by a level or price of their own: the last three fields (level
            // reached, enough coins, next to unlock) are constants, and just ownership and use
            // vary.
            SendState(type, i,
                      {s.IsItemPurchased(ToAsset(c)), IsUsed(type, c), false, true, false});
        }
    }
    for (size_t i = 0; i < ladleShapes_.size(); ++i) {
        const ShopItemConfig& c = ladleShapes_[i]->Config();
        SendState(
            ItemType::LADLE_FORM, i,
            {s.IsItemPurchased(ToAsset(c)), IsUsed(ItemType::LADLE_FORM, c),
             IsEnoughLevelToPurchase(c.levelToUnlock),
             IsEnoughCoinsToPurchase(c.coinsToUnlock, false), IsNextToBeUnlocked(c.levelToUnlock)});
    }
    if (wiring_.view) wiring_.view->RandomButtonsChanged(currentPage_);
    const int32_t coins = s.Coins();
    // coinsShown_ makes the first pass send the amount even when it equals the initial
    // shownCoins_.
    if (!coinsShown_ || coins != shownCoins_) {
        coinsShown_ = true;
        shownCoins_ = coins;
        if (wiring_.view) wiring_.view->CoinsChanged(coins);
    }
}

void ShopController::SetPicture(ItemType page, size_t index, engine::TexturePtr picture) {
    ShopItem& tile = *PageOf(page)[index];
    if (tile.picture == picture) return;
    tile.picture = std::move(picture);
    if (wiring_.view) wiring_.view->ItemPictureChanged(page, index, tile.picture);
}

void ShopController::RefreshLadleSkinPictures() {
    for (size_t i = 0; i < ladleSkins_.size(); ++i) {
        const auto* d =
            std::get_if<LadleSkinDescriptor>(&ladleSkins_[i]->Config().shopItemDescriptor);
        if (d == nullptr)
            throw engine::ArgumentOutOfRangeError("ladleSkins", ladleSkins_[i]->Config().file);
        SetPicture(ItemType::LADLE_SKIN, i, wiring_.assetManager.GetLadleSkinIcon(d->ladleSkin));
    }
}

// Stores the item as last used and loads what it needs. It does not check ownership: the click
// handlers test it or record the purchase first. A new shape also resets the ladle skin to DEFAULT
// by one nested call, which ends in the skin branch; at start-up that is skipped so the stored
// skin survives.
void ShopController::UseItem(const Asset& asset, bool isInitialLoad) {
    wiring_.storage.SetLastUsed(asset);
    AssetManager& assets = wiring_.assetManager;
    if (const auto* h = asset.As<HumanSkinAsset>()) {
        assets.LoadHumanSkinAsset(h->humanSkin);
    } else if (const auto* shape = asset.As<LadleShapeAsset>()) {
        // The shape's skin icons first: the shape's load announces a ladle that shows them.
        assets.LoadLadleSkinIconsPack(shape->ladleShape);
        assets.LoadLadleShapeAsset(shape->ladleShape);
        RefreshLadleSkinPictures();
        if (!isInitialLoad) UseItem(LadleSkinAsset{LadleSkin::DEFAULT}, false);
    } else if (const auto* skin = asset.As<LadleSkinAsset>()) {
        assets.LoadLadleSkinsAssets(skin->ladleSkin);
    }
}

// Takes the coins without a check of its own, so the caller must have compared the balance with
// the price. Listeners get the balance after payment.
void ShopController::SpendCoins(int32_t amount) {
    Storage& s = wiring_.storage;
    s.SetCoins(s.Coins() - amount);
    OnCoinsAmountChanged.Raise(s.Coins());
}

// Levels are stored from 0 but logged from 1: LevelId 0 is logged as 1.
int32_t ShopController::LevelForAnalytics() const {
    return wiring_.storage.LevelId() + 1;
}

// One button both buys and uses a shape: an owned one is put in use, one within reach is bought,
// and one too dear or still locked gets only the refresh.
void ShopController::BuyItemButtonClicked(size_t index) {
    if (index >= ladleShapes_.size())
        throw engine::ArgumentOutOfRangeError("index", "no such buy button");
    ShopItem& tile = *ladleShapes_[index];
    const ShopItemConfig& c = tile.Config();
    const bool purchased = wiring_.storage.IsItemPurchased(ToAsset(c));
    if (!purchased && IsEnoughCoinsToPurchase(c.coinsToUnlock, false) &&
        IsEnoughLevelToPurchase(c.levelToUnlock)) {
        Storage& s = wiring_.storage;
        s.SetCoins(s.Coins() - c.coinsToUnlock);
        // Logged after the payment, so 500 coins and a price of 300 log a balance of 200.
        wiring_.analytics.LogLadleShapePurchase(LevelForAnalytics(), s.Coins());
        OnCoinsAmountChanged.Raise(s.Coins());
        SuccessfulyPurchased(c, true);
        ShowGetRewardScreen(tile);
    } else if (purchased) {
        UseItem(ToAsset(c), false);
    }
    UpdateState();
}

void ShopController::ItemButtonClicked(ItemType page, size_t index) {
    auto& tiles = PageOf(page);
    if (index >= tiles.size()) throw engine::ArgumentOutOfRangeError("index", "no such tile");
    const ShopItemConfig& c = tiles[index]->Config();
    if (wiring_.storage.IsItemPurchased(ToAsset(c))) UseItem(ToAsset(c), false);
    UpdateState();
}

// Shapes are not sold by the random buttons, so their count is 0 whatever is owned.
int ShopController::GetUnpurchasedItemsCount(ItemType type) const {
    if (type == ItemType::LADLE_FORM) return 0;
    int count = 0;
    for (const auto& tile : Page(type))
        if (!wiring_.storage.IsItemPurchased(ToAsset(tile->Config()))) ++count;
    return count;
}

// A shape type matches neither test and draws nothing. With an advertisement this refresh can run
// before the reward is granted, so the reward callback makes its own.
void ShopController::BuyRandomItemButtonClicked(const BuyRandomItemButtonConfig& config) {
    if (config.itemType == ItemType::HUMAN_SKIN) TryToPurchaseRandomItem(config, humanSkins_);
    if (config.itemType == ItemType::LADLE_SKIN) TryToPurchaseRandomItem(config, ladleSkins_);
    UpdateState();
}

void ShopController::TryToPurchaseRandomItem(const BuyRandomItemButtonConfig& config,
                                             std::vector<std::unique_ptr<ShopItem>>& purchasables) {
    // The price is the button's, the same for each tile, so too few coins leave the list empty,
    // just as owning everything does. The early return also keeps Range, whose upper end is
    // excluded, from being asked for an index into nothing.
    std::vector<ShopItem*> candidates;
    for (auto& tile : purchasables) {
        if (!wiring_.storage.IsItemPurchased(ToAsset(tile->Config())) &&
            IsEnoughCoinsToPurchase(config.coinsToUnlock, config.canBePurchasedByAd))
            candidates.push_back(tile.get());
    }
    if (candidates.empty()) return;
    // Picked before any advertisement starts.
    ShopItem* picked = candidates[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(candidates.size())))];
    Storage& s = wiring_.storage;
    if (config.canBePurchasedByAd) {
        // This logs the click, not a reward: the purchase waits for the callback below.
        wiring_.analytics.LogAdsUnlockRandomButtonClick(LevelForAnalytics(), s.Coins(),
                                                        config.itemType);
        // The advertisement may outlast this controller. The callback therefore holds a weak_ptr
        // and tests it before touching `this` or `picked`, both of which would dangle.
        std::weak_ptr<bool> alive = alive_;
        wiring_.ads.ShowRewardedAd(
            [this, alive, picked] {
                if (alive.expired()) return;
                ShowGetRewardScreen(*picked);
                SuccessfulyPurchased(picked->Config(), true);
                UpdateState();
            },
            {});
        return;
    }
    // Coins are paid before the purchase is recorded, and the log comes last, so it carries the
    // reduced balance.
    SpendCoins(config.coinsToUnlock);
    SuccessfulyPurchased(picked->Config(), true);
    ShowGetRewardScreen(*picked);
    wiring_.analytics.LogCoinsUnlockRandomButtonClick(LevelForAnalytics(), s.Coins(),
                                                      config.itemType);
}

// Records ownership and, with applyUseItem, puts the item in use. Payment is the caller's matter.
// PurchaseItem comes before UseItem so that the item is owned by the time it is in use.
void ShopController::SuccessfulyPurchased(const ShopItemConfig& config, bool applyUseItem) {
    const Asset asset = ToAsset(config);  // refuses an item without a descriptor
    wiring_.storage.PurchaseItem(asset);
    if (applyUseItem) UseItem(asset, false);
}

// Builds the gift from the descriptor, passing the icon by name. This happens even without a view,
// so an item with no descriptor throws in either case.
void ShopController::ShowGetRewardScreen(const ShopItem& shopItem) {
    const ShopItemDescriptor& d = shopItem.Config().shopItemDescriptor;
    AssetManager& assets = wiring_.assetManager;
    auto build = [&]() -> Gift {
        if (const auto* h = std::get_if<HumanSkinDescriptor>(&d))
            return Gift{
                Gift::HumanSkin{IconName(assets.GetHumanSkinIcon(h->humanSkin)), h->humanSkin}};
        if (const auto* s = std::get_if<LadleShapeDescriptor>(&d))
            return Gift{
                Gift::LadleShape{IconName(assets.GetLadleShapeIcon(s->ladleShape)), s->ladleShape}};
        if (const auto* k = std::get_if<LadleSkinDescriptor>(&d))
            return Gift{
                Gift::LadleSkin{IconName(assets.GetLadleSkinIcon(k->ladleSkin)), k->ladleSkin}};
        throw engine::ArgumentOutOfRangeError("shopItem",
                                              shopItem.Config().file + ": no descriptor");
    };
    const Gift gift = build();
    if (wiring_.view) wiring_.view->ShowGetRewardScreen(gift);
}

void ShopController::OnGetRewardScreenTouch() {
    if (wiring_.view) wiring_.view->HideGetRewardScreen();
}

// Only the human skins page has its own choice; every other page number, the shapes page included,
// gets the ladle skin block.
const BuyRandomItemButtonConfig& ShopController::RandomCoinsConfig(int page) const {
    return page == HUMAN_SKINS_PAGE ? randomCoins_.configHumanSkin : randomCoins_.configLadleSkin;
}

const BuyRandomItemButtonConfig& ShopController::RandomAdConfig(int page) const {
    return page == HUMAN_SKINS_PAGE ? randomAd_.configHumanSkin : randomAd_.configLadleSkin;
}

// Visiting the shapes page dismisses the marks: the header's directly, the shop button's through
// the event, then the shape tiles'. Other pages leave them as they are.
void ShopController::OnShopPageChanged(int page) {
    currentPage_ = page;
    if (wiring_.view) wiring_.view->RandomButtonsChanged(page);
    if (page != LADLE_SHAPES_PAGE) return;
    exclamationPointLadleShapes_.TryToDeactivate(1.0f, 1.0f);
    OnDeactivateExclamateShopButton.Raise();
    for (auto& tile : ladleShapes_) tile->Mark().TryToTriggerAndDeactivate(1.0f, 1.0f);
}

// The middle of the chain of marks: a shape tile's request sets off the header's mark here, and
// the event passes it on for the shop button.
void ShopController::ExclamateLadleShapeHeader() {
    exclamationPointLadleShapes_.SetTrigger(ExclamationPoint::TriggerCause::Any);
    exclamationPointLadleShapes_.TryToTrigger();
    OnShouldExclamateShopButton.Raise();
}

void ShopController::ShopOpen() {
    if (wiring_.view) wiring_.view->ShopOpen();
    wiring_.analytics.LogShopOpen(LevelForAnalytics(), wiring_.storage.Coins());
    UpdateState();
}

void ShopController::ShopClose() {
    if (wiring_.view) wiring_.view->ShopClose();
    // Set directly, so the page is right even without a view that would report the change.
    currentPage_ = LADLE_SKINS_PAGE;
    if (wiring_.view) wiring_.view->GoToPage(LADLE_SKINS_PAGE);
}

void ShopController::DevShortcuts(const ShopDevKeys& keys) {
    Storage& s = wiring_.storage;
    // P wins when P and M are pressed together; without either, C and L do nothing. C held takes
    // precedence over L.
    const int sign = keys.pPressed ? 1 : keys.mPressed ? -1 : 0;
    if (keys.cHeld && sign != 0) {
        s.SetCoins(s.Coins() + 100 * sign);
        OnCoinsAmountChanged.Raise(s.Coins());
        UpdateState();
        OnShopPageChanged(currentPage_);
    } else if (keys.lHeld && sign != 0) {
        // A level index below 0 is no level: the saves would read it back as damaged.
        s.SetLevelId(std::max(0, s.LevelId() + sign));
        UpdateState();
        OnShopPageChanged(currentPage_);
    }
    if (keys.dPressed) {
        s.DeleteAllSaves();
        OnShopPageChanged(currentPage_);
    }
    // Grants every item without payment. With applyUseItem false the items in use stay as they are
    // and no assets are loaded for the granted ones.
    if (keys.aPressed) {
        for (auto* page : {&ladleShapes_, &humanSkins_, &ladleSkins_})
            for (auto& tile : *page) SuccessfulyPurchased(tile->Config(), false);
        UpdateState();
    }
}

// Moves the header's and the shape tiles' marks; the skin tiles' marks are not ticked here. The
// time is unscaled, so a paused game does not hold them up.
void ShopController::Tick(float unscaledDeltaTime) {
    exclamationPointLadleShapes_.Tick(unscaledDeltaTime);
    for (auto& tile : ladleShapes_) tile->Mark().Tick(unscaledDeltaTime);
}

}  // namespace pellimo
