// The shop's ports to what lies outside it: the rewarded advertisement, the four analytics calls
// and the screen that shows the shop's state. The composition root wires the real ones; tests
// record calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/render/Texture.h"
#include "game/Gift.h"
#include "shop/ShopItemConfig.h"

namespace pellimo {

class IRewardedAds {
  public:
    virtual ~IRewardedAds() = default;
    // Shows a rewarded advertisement; exactly one of the actions runs later (or none when the
    // advertisement cannot be shown). Either action may be empty.
    virtual void ShowRewardedAd(std::function<void()> completed, std::function<void()> skipped) = 0;
};

class IShopAnalytics {
  public:
    virtual ~IShopAnalytics() = default;
    // `level` is the stored level index + 1, `coins` the balance at the moment of the call.
    virtual void LogShopOpen(int32_t level, int32_t coins) = 0;
    virtual void LogLadleShapePurchase(int32_t level, int32_t coins) = 0;
    virtual void LogAdsUnlockRandomButtonClick(int32_t level, int32_t coins, ItemType itemType) = 0;
    virtual void LogCoinsUnlockRandomButtonClick(int32_t level, int32_t coins,
                                                 ItemType itemType) = 0;
};

// The shop's screen. Every call is a change: the controller calls only when something differs
// from what it last passed.
class IShopView {
  public:
    virtual ~IShopView() = default;
    virtual void ShopOpen() {}
    virtual void ShopClose() {}
    virtual void ItemStateChanged(ItemType page, size_t index, const ItemState& state) {
        (void)page, (void)index, (void)state;
    }
    virtual void ItemPictureChanged(ItemType page, size_t index,
                                    const engine::TexturePtr& picture) {
        (void)page, (void)index, (void)picture;
    }
    virtual void RandomButtonsChanged(int page) { (void)page; }
    virtual void CoinsChanged(int32_t coins) { (void)coins; }
    virtual void ShowGetRewardScreen(const Gift& gift) { (void)gift; }
    virtual void HideGetRewardScreen() {}
    virtual void GoToPage(int page) { (void)page; }
};

}  // namespace pellimo
