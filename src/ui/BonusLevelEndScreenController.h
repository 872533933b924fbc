// BonusLevelEndScreenController: the result of a bonus level: the coins collected, the next-level
// button and, while the player may still buy time, the continue button.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/IScreenController.h"

namespace engine::gui {
class Button;
class Text;
}  // namespace engine::gui

namespace pellimo {

class BonusLevelEndScreenController : public engine::Component, public IScreenController {
  public:
    engine::gui::Button* bonusLevelContinueButton = nullptr;
    engine::gui::Button* bonusLevelNextLevelButton = nullptr;
    engine::gui::Text* bonusLevelEndPanelCollectedCoinsLabel = nullptr;

    engine::Event<> OnNextLevelButtonClick;
    engine::Event<> OnContinueButtonClick;

    void Init() override;
    void Show(bool shouldShowContinueButton, int32_t coinsCollected);
    void Hide();
};

}  // namespace pellimo
