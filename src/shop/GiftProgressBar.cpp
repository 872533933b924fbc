/*
 * Shows gift progress as a label and a slider: SetValue writes the label and hands the target to
 * fill_, Update advances it each frame until it ends, and ShowFill copies the fill to the slider.
 */
#include "shop/GiftProgressBar.h"

#include "engine/core/Time.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"

namespace pellimo {

void GiftProgressBar::Init() {
    fill_.Reset();
    // The maximum first: the slider clamps a value into its range.
    giftProgressBar->SetMaxValue(static_cast<float>(maxGiftProgress));
    giftProgressBar->SetValue(0.0f);
}

void GiftProgressBar::SetValue(int32_t currentGiftProgress, bool withAnimation) {
    giftProgressLabel->SetText(GetGiftProgressText(currentGiftProgress));
    fill_.Set(currentGiftProgress, withAnimation);
    if (!withAnimation) ShowFill();
}

std::string GiftProgressBar::GetGiftProgressText(int32_t currentProgress) const {
    return std::to_string(currentProgress) + "/" + std::to_string(maxGiftProgress);
}

void GiftProgressBar::Update() {
    if (!fill_.IsAnimating()) return;
    const std::optional<int32_t> reached =
        fill_.Advance(engine::Time::UnscaledDeltaTime(), animationTime);
    // The slider is set before the event, so a listener finds the bar already at the target it is
    // told.
    ShowFill();
    if (reached) OnProgressAnimationEnd.Raise(*reached);
}

void GiftProgressBar::ShowFill() {
    if (giftProgressBar->Value() != fill_.Fill()) giftProgressBar->SetValue(fill_.Fill());
}

}  // namespace pellimo
