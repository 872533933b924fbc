// LevelCompleteScreenController: the screen of a won level: the title with the level number, the
// gift bar, the level bonus (a sliding number that emits a coin per shown step), the claim-bonus
// and continue buttons. Each step of the screen is a LevelCompleteState turned into a
// LevelCompleteUiState of changes to what the widgets already show.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/IScreenController.h"
#include "game/UiState.h"
#include "ui/ScreenConfigs.h"

namespace engine::gui {
class Button;
class Text;
}  // namespace engine::gui

namespace pellimo {

class CoinCollectAnimationController;
class GiftProgressBar;
class IUiSound;
class SlidingNumber;

struct LevelCompleteUiState {
    std::optional<GiftProgressState> currentGiftProgress;
    std::optional<int32_t> bonus;
    std::optional<int32_t> level;
    std::optional<bool> shouldShowButtons;
    bool shouldPlayShortVictorySound = false;
    bool operator==(const LevelCompleteUiState&) const = default;
};

// The changes of one step; a step of no known variant is an argument-out-of-range error naming
// "state".
LevelCompleteUiState GetLevelCompleteUiState(const LevelCompleteState& state);

class LevelCompleteScreenController : public engine::Component, public IScreenController {
  public:
    engine::gui::Text* title = nullptr;
    GiftProgressBar* giftProgressBar = nullptr;
    SlidingNumber* levelBonusLabel = nullptr;
    engine::gui::Button* claimBonusButton = nullptr;
    engine::gui::Button* continueButton = nullptr;
    CoinCollectAnimationController* levelCompleteCoinCollectAnimationController = nullptr;
    std::shared_ptr<const LevelCompleteScreenConfig> config =
        std::make_shared<LevelCompleteScreenConfig>();
    IUiSound* soundManager = nullptr;  // null: silent

    engine::Event<> OnClaimBonusClick;
    engine::Event<> OnContinueButtonClick;
    engine::Event<int32_t> OnGiftProgressAnimationEnd;
    engine::Event<> OnCoinsOnWinScreenCharged;

    // "LEVEL 12\n COMPLETE".
    static std::string GetTitle(int32_t level);

    void Init() override;
    void Show(const LevelCompleteState& state);
    void Hide();
    void ResetLevelBonusAmount();

  private:
    void OnLevelBonusNumberChange();
    engine::Routine ShowContinueAfterDelay();
    engine::RoutineHandle pendingContinue_;  // the continue button's delayed show
};

}  // namespace pellimo
