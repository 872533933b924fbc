// ShopController: the logic of the cosmetic shop. It owns the three pages of tiles (ladle skins,
// human skins, ladle shapes), works out for each item whether it is owned, in use, affordable and
// unlocked by level, takes coins for ladle shapes, unlocks a random skin for coins or for a
// rewarded advertisement, and applies the item chosen through the asset manager. Everything it
// decides lives in Storage; the screen hears only what changed (IShopView).
//
//   ShopController shop({storage, assets, ads, analytics, &view}, ReadShopContent(dir, errors));
//   shop.Init();                    // applies the stored items, fills the tiles
//   shop.ShopOpen(); shop.BuyItemButtonClicked(2); shop.ShopClose();
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "game/IScreenController.h"
#include "shop/ExclamationPoint.h"
#include "shop/ShopItem.h"
#include "shop/ShopItemConfig.h"
#include "shop/ShopPorts.h"

namespace pellimo {

class AssetManager;
class Storage;

// The developer shortcuts' keys in one frame (held: down; pressed: went down this frame). The
// composition root maps the keyboard onto them, and only for a developer run.
struct ShopDevKeys {
    bool cHeld = false, lHeld = false;
    bool pPressed = false, mPressed = false, dPressed = false, aPressed = false;
};

struct ShopWiring {
    Storage& storage;
    AssetManager& assetManager;
    IRewardedAds& ads;
    IShopAnalytics& analytics;
    IShopView* view = nullptr;  // none: the shop runs without a screen
};

class ShopController final : public IScreenController {
  public:
    // Pages of the page scroller.
    static constexpr int LADLE_SKINS_PAGE = 0;
    static constexpr int HUMAN_SKINS_PAGE = 1;
    static constexpr int LADLE_SHAPES_PAGE = 2;
    static constexpr int32_t NO_LEVEL_LOCK = 2147483647;

    ShopController(ShopWiring wiring, const ShopContent& content);
    ~ShopController() override;
    ShopController(const ShopController&) = delete;
    ShopController& operator=(const ShopController&) = delete;

    engine::Event<> OnShouldExclamateShopButton;
    engine::Event<> OnDeactivateExclamateShopButton;
    engine::Event<> OnShopCloseButtonClick;
    engine::Event<int32_t> OnCoinsAmountChanged;

    void Init() override;
    void UpdateState();
    void ShopOpen();
    void ShopClose();
    // The buy button of ladle-shape tile `index`.
    void BuyItemButtonClicked(size_t index);
    void BuyRandomItemButtonClicked(const BuyRandomItemButtonConfig& config);
    // The tile `index` of the page of `page`.
    void ItemButtonClicked(ItemType page, size_t index);
    int GetUnpurchasedItemsCount(ItemType type) const;
    bool IsEnoughLevelToPurchase(int32_t levelToUnlock) const;
    bool IsEnoughCoinsToPurchase(int32_t coinsToUnlock, bool canBePurchasedByAd) const;
    bool IsNextToBeUnlocked(int32_t levelToUnlock) const;
    bool IsUsed(ItemType itemType, const ShopItemConfig& config) const;
    void UseItem(const Asset& asset, bool isInitialLoad);
    // The page scroller settled on `page`.
    void OnShopPageChanged(int page);
    void OnGetRewardScreenTouch();
    void ExclamateLadleShapeHeader();
    // The shop's close button.
    void CloseButtonClicked() { OnShopCloseButtonClick.Raise(); }
    // C+P / C+M: 100 coins more / less; L+P / L+M: one level more / less; D: every save wiped
    // (all progress is lost); A: every shape, human skin and ladle skin owned, none put on.
    void DevShortcuts(const ShopDevKeys& keys);
    // Advances the marks' hide routines on real time.
    void Tick(float unscaledDeltaTime);

    // The random-unlock button configs in force on `page` (coins, advertisement).
    const BuyRandomItemButtonConfig& RandomCoinsConfig(int page) const;
    const BuyRandomItemButtonConfig& RandomAdConfig(int page) const;

    const std::vector<std::unique_ptr<ShopItem>>& Page(ItemType type) const;
    int CurrentPage() const { return currentPage_; }
    ExclamationPoint& HeaderMark() { return exclamationPointLadleShapes_; }

  private:
    std::vector<std::unique_ptr<ShopItem>>& PageOf(ItemType type);
    void UpdateNextLevelLock();
    void SendState(ItemType page, size_t index, const ItemState& state);
    void RefreshLadleSkinPictures();
    void SetPicture(ItemType page, size_t index, engine::TexturePtr picture);
    void TryToPurchaseRandomItem(const BuyRandomItemButtonConfig& config,
                                 std::vector<std::unique_ptr<ShopItem>>& purchasables);
    void SuccessfulyPurchased(const ShopItemConfig& config, bool applyUseItem);
    void ShowGetRewardScreen(const ShopItem& shopItem);
    void SpendCoins(int32_t amount);
    int32_t LevelForAnalytics() const;

    ShopWiring wiring_;
    RandomButtonConfigs randomCoins_, randomAd_;
    std::vector<std::unique_ptr<ShopItem>> ladleSkins_, humanSkins_, ladleShapes_;
    ExclamationPoint exclamationPointLadleShapes_;
    int currentPage_ = LADLE_SKINS_PAGE;
    int32_t shownCoins_ = 0;
    bool coinsShown_ = false;
    bool initialised_ = false;
    // Raised by a late advertisement completion: nothing may run once the shop is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pellimo
