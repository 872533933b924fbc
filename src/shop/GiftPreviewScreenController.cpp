/*
 * Drives the closed gift's panel by writing one state integer to three animators and turning
 * button clicks into events; the open click is raised at once, the continue click by a routine
 * that waits first.
 */
#include "shop/GiftPreviewScreenController.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Button.h"

namespace pellimo {

int GiftPreviewScreenController::StateId() {
    // Hashed once, on the first call.
    static const int id = engine::Animator::StringToHash("State");
    return id;
}

void GiftPreviewScreenController::Init() {
    openGiftButton->onClick.Add(*this, [this] { OnOpenGiftButtonClick.Raise(); });
    continueButton->onClick.Add(*this, [this] { StartRoutine(Continue()); });
}

void GiftPreviewScreenController::Show() {
    gameObject().SetActive(true);
    SetStates(1);
}

void GiftPreviewScreenController::Hide() {
    SetStates(0);
    gameObject().SetActive(false);
}

engine::Routine GiftPreviewScreenController::Continue() {
    SetStates(2);
    co_await engine::WaitForSecondsRealtime{config->continueButtonClickDebounce};
    OnContinueButtonClick.Raise();
}

void GiftPreviewScreenController::SetStates(int state) {
    // An animator left unset is skipped; both buttons must be set before Init.
    for (engine::Animator* a : {giftImageAnimator, openGiftButtonAnimator, continueButtonAnimator})
        if (a) a->SetInteger(StateId(), state);
}

}  // namespace pellimo
