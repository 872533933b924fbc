// ShopUiContent: the gift bar's, the hourly button's and the reward screens' assets, read from the
// content folder:
//   ui/GiftProgressBarConfig.json      maxGiftProgress, animationTime
//   ui/AdsButtonControllerConfig.json  activeBonusButton, inactiveBonusButton (PNG paths)
//   ui/GiftPreviewScreenConfig.json    continueButtonClickDebounce
//   ui/GetRewardScreenConfig.json      tapDebounce
// A missing file keeps the asset's defaults. Faults name file, field and value: beyond malformed
// values, a negative delay, an animationTime <= 0 (the bar would never finish and the level
// complete screen would wait for ever), a maxGiftProgress below the gift config's
// levelsAmountToGetGift (the bar could never show the full count that opens the gift) and a
// picture that is missing or not a PNG.
#pragma once

#include <filesystem>

#include "game/GiftConfig.h"
#include "game/content/ContentError.h"
#include "shop/ShopScreenConfigs.h"

namespace pellimo {

struct ShopUiContent {
    GiftProgressBarConfig giftProgressBar;
    AdsButtonControllerConfig adsButton;
    GiftPreviewScreenConfig giftPreviewScreen;
    GetRewardScreenConfig getRewardScreen;
};

// `gifts` is the game's gift config (its defaults when the game content could not be read).
ShopUiContent ReadShopUiContent(const std::filesystem::path& dir, const GiftConfig& gifts,
                                ContentErrors& errors);

}  // namespace pellimo
