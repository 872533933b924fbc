// ShopContent's reader: the shop's items and random-unlock buttons under content/shop/:
//   shop/ladle_skins/*.json, shop/human_skins/*.json, shop/ladle_shapes/*.json   one item each:
//     {"itemId": GUID, "shopItemDescriptor": {"ladleSkin"|"humanSkin"|"ladleShape": MEMBER},
//      "itemType": "LADLE_SKIN"|"HUMAN_SKIN"|"LADLE_FORM", "coinsToUnlock": N, "levelToUnlock": N}
//   shop/RandomCoins.json, shop/RandomAd.json   {"configLadleSkin": {...}, "configHumanSkin":
//   {...}}
//     each {"itemType", "canBePurchasedByAd", "coinsToUnlock"}
// A page lists every member of its enumeration exactly once, DEFAULT first, the others in member
// order; ladle shapes by rising level, and a shape at a higher level never costs less. Faults name
// file, field and value. A content folder without shop/ has an empty shop (no fault).
#pragma once

#include <filesystem>

#include "game/content/ContentError.h"
#include "shop/ShopItemConfig.h"

namespace pellimo {

ShopContent ReadShopContent(const std::filesystem::path& dir, ContentErrors& errors);

}  // namespace pellimo
