/*
 * Relays the overlay's events with the sense reversed: a shown overlay means the picture has faded
 * out. The element must be set before Init.
 */
#include "ui/FadeInOutScreenController.h"

#include "ui/UiAnimatableElement.h"

namespace pellimo {

void FadeInOutScreenController::Init() {
    fadeInOutElement->OnShow.Add(*this, [this] { OnFadeOut.Raise(); });
    fadeInOutElement->OnHide.Add(*this, [this] { OnFadeIn.Raise(); });
}

void FadeInOutScreenController::Show() {
    fadeInOutElement->Show(true);
}

void FadeInOutScreenController::Hide() {
    fadeInOutElement->Hide(true);
}

}  // namespace pellimo
