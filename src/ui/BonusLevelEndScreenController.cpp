/*
 * Turns the two button clicks into the screen's own events and fills the panel before making it
 * visible. Init connects the buttons, while Show and Hide only switch what is displayed, so the
 * connections outlast each showing.
 */
#include "ui/BonusLevelEndScreenController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/gui/Button.h"
#include "engine/gui/Text.h"

namespace pellimo {

void BonusLevelEndScreenController::Init() {
    if (bonusLevelContinueButton)
        bonusLevelContinueButton->onClick.Add(*this, [this] { OnContinueButtonClick.Raise(); });
    if (bonusLevelNextLevelButton)
        bonusLevelNextLevelButton->onClick.Add(*this, [this] { OnNextLevelButtonClick.Raise(); });
}

void BonusLevelEndScreenController::Show(bool shouldShowContinueButton, int32_t coinsCollected) {
    if (bonusLevelEndPanelCollectedCoinsLabel)
        bonusLevelEndPanelCollectedCoinsLabel->SetText(std::to_string(coinsCollected));
    // Written on every Show, so a button hidden for one result can return for the next.
    if (bonusLevelContinueButton) bonusLevelContinueButton->gameObject().SetActive(shouldShowContinueButton);
    gameObject().SetActive(true);
}

void BonusLevelEndScreenController::Hide() {
    gameObject().SetActive(false);
}

}  // namespace pellimo
