// ShopItemConfig: one item of the shop (a file under content/shop/), the state a tile shows, and
// the random-unlock buttons' configs.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "storage/Asset.h"
#include "storage/ItemType.h"

namespace pellimo {

struct HumanSkinDescriptor {
    HumanSkin humanSkin = HumanSkin::DEFAULT;
    friend bool operator==(const HumanSkinDescriptor&, const HumanSkinDescriptor&) = default;
};
struct LadleSkinDescriptor {
    LadleSkin ladleSkin = LadleSkin::DEFAULT;
    friend bool operator==(const LadleSkinDescriptor&, const LadleSkinDescriptor&) = default;
};
struct LadleShapeDescriptor {
    LadleShape ladleShape = LadleShape::DEFAULT;
    friend bool operator==(const LadleShapeDescriptor&, const LadleShapeDescriptor&) = default;
};
// monostate: an item without a descriptor (a configuration fault the operations refuse).
using ShopItemDescriptor =
    std::variant<std::monostate, HumanSkinDescriptor, LadleSkinDescriptor, LadleShapeDescriptor>;

struct ShopItemConfig {
    std::string itemId;  // the asset's GUID; nothing in the game reads it
    ShopItemDescriptor shopItemDescriptor;
    ItemType itemType = ItemType::LADLE_SKIN;
    int32_t coinsToUnlock = 0;  // price of a ladle shape
    int32_t levelToUnlock = 0;  // 0-based level index from which a ladle shape can be bought
    std::string file;           // where it was read from, for messages
};

// The cosmetic value the item sells; an argument-out-of-range error naming "config" when the
// item has no descriptor.
Asset ToAsset(const ShopItemConfig& config);

// What a tile shows; tiles ignore a state equal to the one they have.
struct ItemState {
    bool IsPurchased = false;
    bool IsUsed = false;
    bool IsEnoughLevelToPurchase = false;
    bool IsEnoughCoinsToPurchase = false;
    bool IsNextToBeUnlocked = false;
    friend bool operator==(const ItemState&, const ItemState&) = default;
};

// One random-unlock button on one skin page.
struct BuyRandomItemButtonConfig {
    ItemType itemType = ItemType::LADLE_SKIN;  // LADLE_SKIN or HUMAN_SKIN
    bool canBePurchasedByAd = false;           // the rewarded-advertisement button
    int32_t coinsToUnlock = 0;                 // price of one unlock for the coins button
};

// A random-unlock button: its config on the ladle-skin page and on the human-skin page.
struct RandomButtonConfigs {
    BuyRandomItemButtonConfig configLadleSkin;
    BuyRandomItemButtonConfig configHumanSkin;
    std::string file;
};

// Everything under content/shop/: the three pages in the order they show, DEFAULT first, and the
// two random-unlock buttons (coins, then advertisement).
struct ShopContent {
    std::vector<ShopItemConfig> ladleSkins;
    std::vector<ShopItemConfig> humanSkins;
    std::vector<ShopItemConfig> ladleShapes;
    RandomButtonConfigs randomCoins{
        {ItemType::LADLE_SKIN, false, 500}, {ItemType::HUMAN_SKIN, false, 500}, ""};
    RandomButtonConfigs randomAd{
        {ItemType::LADLE_SKIN, true, 0}, {ItemType::HUMAN_SKIN, true, 0}, ""};
};

}  // namespace pellimo
