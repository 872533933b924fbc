/*
 * Init forwards the two buttons' clicks as events, and every Show starts a routine that turns the
 * restart button on after a wait.
 */
#include "ui/LevelFailedScreenController.h"

#include "engine/core/GameObject.h"
#include "engine/gui/Button.h"

namespace pellimo {

void LevelFailedScreenController::Init() {
    if (continueButton) continueButton->onClick.Add(*this, [this] { OnContinueButtonClick.Raise(); });
    if (restartButton) restartButton->onClick.Add(*this, [this] { OnRestartButtonClick.Raise(); });
}

void LevelFailedScreenController::Show() {
    gameObject().SetActive(true);
    StartRoutine(ShowRestartAfterDelay());
}

engine::Routine LevelFailedScreenController::ShowRestartAfterDelay() {
    // The config field is named for the continue button, but here it times the restart button.
    co_await engine::WaitForSecondsRealtime{config->continueButtonShowDelay};
    if (restartButton) restartButton->gameObject().SetActive(true);
}

void LevelFailedScreenController::Hide() {
    gameObject().SetActive(false);
    if (restartButton) restartButton->gameObject().SetActive(false);
}

}  // namespace pellimo
