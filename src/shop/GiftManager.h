// GiftManager: which gift comes next. Every gift drawn counts in the stored GiftsOpened, whoever
// asked (the gift bar, the hourly bonus): the first is an item (a ladle skin if one is left to
// win, else a human skin), the third an item the other way round, every other one coins. An item
// gift is recorded as bought and in use before it is handed out; coins are not yet credited.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/GameServices.h"
#include "storage/HumanSkin.h"
#include "storage/IPlayerProgressRepository.h"
#include "storage/LadleSkin.h"

namespace pellimo {

// The coin gift's bounds (content asset "shop/GiftManager.json"): v is drawn in [min, max) and
// rounded down to a multiple of 5.
struct GiftManagerConfig {
    int32_t minCoinsGiftAmount = 50;   // inclusive, >= 0, a multiple of 5
    int32_t maxCoinsGiftAmount = 101;  // exclusive, > min
};

// The item icons a gift shows (the asset manager's icon packs).
class IGiftIcons {
  public:
    virtual ~IGiftIcons() = default;
    virtual std::string LadleSkinIcon(LadleSkin skin) const = 0;
    virtual std::string HumanSkinIcon(HumanSkin skin) const = 0;
};

class GiftManager : public IGiftSource {
  public:
    // `icons` may be null (no icon packs: the gift carries no icon).
    GiftManager(GiftManagerConfig config, IPlayerProgressRepository& storage,
                const IGiftIcons* icons = nullptr)
        : config_(config), storage_(storage), icons_(icons) {}

    // Draws the next gift and records it: the counter first, then the purchase.
    Gift GetGift() override;

    Gift GetFirstGift();
    Gift GetThirdGift();
    Gift GetCoinsGift();
    // A skin not yet bought (never DEFAULT), drawn uniformly; none when every one is owned.
    std::optional<LadleSkin> GetRandomLadleSkin();
    std::optional<HumanSkin> GetRandomHumanSkin();

    const GiftManagerConfig& Config() const { return config_; }

  private:
    std::optional<Gift> TryLadleSkin();
    std::optional<Gift> TryHumanSkin();

    GiftManagerConfig config_;
    IPlayerProgressRepository& storage_;
    const IGiftIcons* icons_;
};

}  // namespace pellimo
