// The tuning assets of the gift bar, the hourly bonus button and the two reward screens, each a
// file of its own under content/ui/ (ShopUiContent reads them).
#pragma once

#include <cstdint>
#include <string>

namespace pellimo {

// content/ui/GiftProgressBarConfig.json: the gift bar on the level complete screen.
struct GiftProgressBarConfig {
    int32_t maxGiftProgress = 3;  // bar maximum and label denominator [>= levelsAmountToGetGift]
    float animationTime = 1.0f;   // fills per second: any fill takes 1 / animationTime s [> 0]
};

// content/ui/AdsButtonControllerConfig.json: the hourly bonus button's two pictures (paths under
// the content folder).
struct AdsButtonControllerConfig {
    std::string activeBonusButton = "ui/art/BonusButtonActive.png";
    std::string inactiveBonusButton = "ui/art/BonusButtonInactive.png";
};

// content/ui/GiftPreviewScreenConfig.json.
struct GiftPreviewScreenConfig {
    float continueButtonClickDebounce = 0.3f;  // s of real time from the click to its event [>= 0]
};

// content/ui/GetRewardScreenConfig.json.
struct GetRewardScreenConfig {
    float tapDebounce = 0.3f;  // s of real time from a tap to OnTouch [>= 0]
};

}  // namespace pellimo
