// A shop tile's state and its ladle shape's exclamation mark.
#include "shop/ShopItem.h"

#include "engine/core/Errors.h"

namespace pellimo {

// Keeps the last state given to a tile and, for ladle shapes, drives an exclamation mark from it.
// Init ties the mark to its shape and forwards the mark's request to the tile's own event;
// UpdateState then arms the mark from states that differ from the last one.
ShopItem::ShopItem(ShopItemConfig config, Storage& storage)
    : config_(std::move(config)), mark_(&storage) {}

void ShopItem::Init() {
    if (!IsLadleShape()) return;
    const auto* shape = std::get_if<LadleShapeDescriptor>(&config_.shopItemDescriptor);
    if (shape == nullptr) {
        throw engine::InvalidOperationError(config_.file +
                                            ": a ladle-shape item without a ladleShape descriptor");
    }
    mark_.SetLadleShape(shape->ladleShape);
    mark_.Init();
    mark_.OnExclamationPointTriggerRequested +=
        [this] { OnExclamationPointTriggerRequested.Raise(); };
}

bool ShopItem::UpdateState(const ItemState& state) {
    if (state_ && *state_ == state) return false;
    state_ = state;
    // An owned or level-locked shape does not arm the mark; a reached level gives EnoughLevels
    // without the coins, Both with them.
    if (IsLadleShape() && !state.IsPurchased && state.IsEnoughLevelToPurchase) {
        mark_.SetTrigger(state.IsEnoughCoinsToPurchase
                             ? ExclamationPoint::TriggerCause::Both
                             : ExclamationPoint::TriggerCause::EnoughLevels);
    }
    return true;
}

}  // namespace pellimo
