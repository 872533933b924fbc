// GiftContent: the gift manager's configuration asset, read from the content folder.
//
//   shop/GiftManager.json   the coin gift's bounds (minCoinsGiftAmount, maxCoinsGiftAmount)
// Faults name file, field and value. Beyond malformed values the checker refuses a minimum below
// 0, a minimum at or above the maximum (no coin could be drawn) and a minimum that is not a
// multiple of 5 (rounding down would give less than the minimum).
#pragma once

#include <filesystem>

#include "game/content/ContentError.h"
#include "shop/GiftManager.h"

namespace pellimo {

struct GiftContent {
    GiftManagerConfig giftManager;
};

// Faults are appended to `errors`; what could not be read keeps the assets' defaults.
GiftContent ReadGiftContent(const std::filesystem::path& dir, ContentErrors& errors);

}  // namespace pellimo
