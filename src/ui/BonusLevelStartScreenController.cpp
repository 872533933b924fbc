/*
 * Runs the intro through one pending routine: Show activates the object and starts the delay, then
 * ShowAfter plays the burst and reveals the title and badge. Hiding cancels that wait and starts
 * the hide animations; the title's OnHide event leads to deactivation.
 */
#include "ui/BonusLevelStartScreenController.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/UiSoundPorts.h"
#include "game/UiState.h"
#include "ui/ParticleEffects.h"
#include "ui/UiAnimatableElement.h"

namespace pellimo {
namespace {
int StateId() {
    static const int id = engine::Animator::StringToHash("State");
    return id;
}
}  // namespace

void BonusLevelStartScreenController::Init() {
    if (title) {
        title->OnHide.Add(*this, [this] { OnTitleHide(); });
        title->OnShow.Add(*this, [this] { OnTitleShow(); });
    }
}

void BonusLevelStartScreenController::Show(float delay) {
    gameObject().SetActive(true);
    // Replaces a show still waiting, so calling Show twice in a row yields one burst, timed from
    // the later call.
    StopRoutine(pendingShow_);
    pendingShow_ = StartRoutine(ShowAfter(delay));
}

engine::Routine BonusLevelStartScreenController::ShowAfter(float delay) {
    co_await engine::WaitForSeconds{delay};
    // Cleared before the elements appear, so HasPendingShow is already false when the burst and
    // title start.
    pendingShow_ = {};
    PlayBonusLevelStartBurst();
    SetElementsVisibility(true);
}

void BonusLevelStartScreenController::SetElementsVisibility(bool isVisible) {
    if (!isVisible) {
        StopRoutine(pendingShow_);
        pendingShow_ = {};
    }
    if (title) {
        if (isVisible) {
            title->Show(true);
        } else {
            title->Hide(true);
        }
    }
    if (x2BiggerAnimator)
        x2BiggerAnimator->SetInteger(StateId(), static_cast<int>(isVisible ? BaseUiElementState::SHOW : BaseUiElementState::HIDE));
}

void BonusLevelStartScreenController::PlayBonusLevelStartBurst() {
    // Counts requests even when no particle system is set.
    ++bursts_;
    if (titleParticleSystem) titleParticleSystem->Play();
}

void BonusLevelStartScreenController::OnTitleShow() {
    if (soundManager) soundManager->PlayBonusLevelTitleBurst();
}

void BonusLevelStartScreenController::OnTitleHide() {
    if (gameObject().ActiveInHierarchy()) StartRoutine(DeactivateNextFrame());
}

engine::Routine BonusLevelStartScreenController::DeactivateNextFrame() {
    // Moves the deactivation out of the title's OnHide callback, so the object is not switched off
    // while that event is still being raised.
    co_await engine::WaitForSeconds{0.0f};
    gameObject().SetActive(false);
}

}  // namespace pellimo
