// Drawing gifts: the sequence by GiftsOpened, the item pools, the coin amount.
#include "shop/GiftManager.h"

#include <vector>

#include "engine/core/Random.h"

namespace pellimo {
namespace {

// Every member of the enumeration but DEFAULT that the player does not own, in value order.
template <class E, class Owned>
std::vector<E> Candidates(Owned isOwned) {
    std::vector<E> out;
    // The index is cast straight to the enumeration, so its values must run from 0 without gaps,
    // in step with the names table.
    for (size_t i = 0; i < EnumNames<E>::names.size(); ++i) {
        const E value = static_cast<E>(i);
        if (value != E::DEFAULT && !isOwned(value)) out.push_back(value);
    }
    return out;
}

template <class E>
std::optional<E> DrawOne(const std::vector<E>& candidates) {
    // An empty pool has no index to draw, so the caller learns of it through nullopt and can try
    // another kind of gift.
    if (candidates.empty()) return std::nullopt;
    return candidates[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

}  // namespace

Gift GiftManager::GetGift() {
    const int32_t opened = storage_.GiftsOpened();
    // Counted before the draw, using the old value below: 0 is the first gift and 2 the third. The
    // second and those from the fourth on are coins.
    storage_.SetGiftsOpened(opened + 1);
    if (opened == 0) return GetFirstGift();
    if (opened == 2) return GetThirdGift();
    return GetCoinsGift();
}

std::optional<LadleSkin> GiftManager::GetRandomLadleSkin() {
    return DrawOne(Candidates<LadleSkin>(
        [this](LadleSkin s) { return storage_.IsItemPurchased(LadleSkinAsset{s}); }));
}

std::optional<HumanSkin> GiftManager::GetRandomHumanSkin() {
    return DrawOne(Candidates<HumanSkin>(
        [this](HumanSkin s) { return storage_.IsItemPurchased(HumanSkinAsset{s}); }));
}

// Drawing also grants: the skin is stored as purchased and last used before the gift is returned,
// so this is no mere query. When each skin is owned already, nothing is stored. Without icons_ the
// skin is still granted, with an empty icon name.
std::optional<Gift> GiftManager::TryLadleSkin() {
    const std::optional<LadleSkin> skin = GetRandomLadleSkin();
    if (!skin) return std::nullopt;
    storage_.PurchaseItem(LadleSkinAsset{*skin});
    storage_.SetLastUsed(LadleSkinAsset{*skin});
    return Gift{Gift::LadleSkin{icons_ ? icons_->LadleSkinIcon(*skin) : std::string(), *skin}};
}

std::optional<Gift> GiftManager::TryHumanSkin() {
    const std::optional<HumanSkin> skin = GetRandomHumanSkin();
    if (!skin) return std::nullopt;
    storage_.PurchaseItem(HumanSkinAsset{*skin});
    storage_.SetLastUsed(HumanSkinAsset{*skin});
    return Gift{Gift::HumanSkin{icons_ ? icons_->HumanSkinIcon(*skin) : std::string(), *skin}};
}

Gift GiftManager::GetFirstGift() {
    // The human skin is tried only if no ladle skin was left, so at most one item is granted per
    // gift.
    if (auto gift = TryLadleSkin()) return *gift;
    if (auto gift = TryHumanSkin()) return *gift;
    return GetCoinsGift();
}

Gift GiftManager::GetThirdGift() {
    // The reverse order of the first gift, with the same fall back to coins once both pools are
    // empty.
    if (auto gift = TryHumanSkin()) return *gift;
    if (auto gift = TryLadleSkin()) return *gift;
    return GetCoinsGift();
}

Gift GiftManager::GetCoinsGift() {
    const int v = engine::Random::Range(config_.minCoinsGiftAmount, config_.maxCoinsGiftAmount);
    // Integer division drops the remainder: 37 becomes 35. With bounds of 10 and 50 the largest
    // gift is 45, as 50 itself is not drawn. Unlike a skin, the coins are not stored here; the
    // gift just carries the amount.
    return Gift{Gift::Coins{v / 5 * 5}};
}

}  // namespace pellimo
