// UiEvents: the interface's news for the game controller, one event per button or animation end
// of the screens. The UI controller owns one and raises it; the game controller subscribes at its
// start. Every event starts holding a do-nothing callback, so raising one nobody hears is safe.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"

namespace pellimo {

struct UiEvents {
    engine::Event<> OnDrag;             // a drag began on the drag-to-start panel
    engine::Event<> OnDragToStartShow;  // the drag-to-start panel was shown
    engine::Event<> OnCompleteScreenClaimBonusClick;
    engine::Event<> OnCompleteScreenContinueButtonClick;
    engine::Event<> OnLevelFailedScreenRestartButtonClick;
    engine::Event<> OnLevelFailedScreenContinueButtonClick;
    engine::Event<> OnBonusLevelEndScreenNextLevelButtonClick;
    engine::Event<> OnBonusLevelEndScreenContinueButtonClick;
    engine::Event<> OnGameScreenSkipLevelButtonClick;
    engine::Event<> OnAdsButtonClick;  // the hourly bonus button on the start screen
    engine::Event<> OnSettingsButtonClick;
    engine::Event<> OnShopButtonClick;               // first of the shop button's two events
    engine::Event<> OnCoinsSlidingAnimationEnd;      // the game screen's coins finished sliding
    engine::Event<> OnShopOpenButtonClick;           // second of the shop button's events
    engine::Event<> OnGiftPreviewScreenOpenGiftButtonClick;
    engine::Event<> OnGiftPreviewScreenContinueButtonClick;
    // The level complete screen's gift bar finished filling at this progress.
    engine::Event<int32_t> OnCompleteScreenGiftProgressAnimationEnd;
    engine::Event<> OnGetRewardScreenTouch;
    engine::Event<> OnCoinsOnWinScreenCharged;  // the level bonus number changed its shown value
    engine::Event<> OnFadeOut;                  // the fade finished covering the screen
    engine::Event<> OnFadeIn;                   // the fade finished uncovering it
};

}  // namespace pellimo
