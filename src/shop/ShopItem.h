// ShopItem: one tile of a shop page, its item, the last state it was given and its picture. A
// ladle-shape tile carries an exclamation mark, armed when the shape becomes buyable by level and
// again when it also becomes affordable; the mark's request comes up through the tile's event.
#pragma once

#include <optional>

#include "engine/core/Event.h"
#include "engine/render/Texture.h"
#include "shop/ExclamationPoint.h"
#include "shop/ShopItemConfig.h"

namespace pellimo {

class Storage;

class ShopItem {
  public:
    ShopItem(ShopItemConfig config, Storage& storage);
    ShopItem(const ShopItem&) = delete;
    ShopItem& operator=(const ShopItem&) = delete;

    engine::Event<> OnExclamationPointTriggerRequested;

    // A ladle-shape tile gives its mark the shape and initialises it (restoring its saved cause).
    void Init();
    // Takes the state unless it equals the last one; returns whether it was taken.
    bool UpdateState(const ItemState& state);

    const ShopItemConfig& Config() const { return config_; }
    const std::optional<ItemState>& State() const { return state_; }
    ExclamationPoint& Mark() { return mark_; }
    const ExclamationPoint& Mark() const { return mark_; }
    bool IsLadleShape() const { return config_.itemType == ItemType::LADLE_FORM; }

    engine::TexturePtr picture;

  private:
    ShopItemConfig config_;
    ExclamationPoint mark_;
    std::optional<ItemState> state_;
};

}  // namespace pellimo
