// PanelVisibilityState: the whole look of the interface, screen by screen, derived from a UiState
// by one side-effect-free mapping. The UI controller applies it to every screen in a fixed order.
#pragma once

#include <optional>

#include "game/Gift.h"
#include "game/UiConfig.h"
#include "game/UiState.h"

namespace pellimo {

struct PanelVisibilityState {
    std::optional<DragToStartPanelState> dragToStartPanelState;      // none: panel hidden
    std::optional<GameScreenState> gameScreenState;                  // none: every element off
    std::optional<StartGamePanelState> startGamePanelState;          // none: hidden at once
    std::optional<BonusLevelEndPanelState> bonusLevelEndPanelState;  // present: shown
    bool isBonusLevelStartPanelVisible = false;
    std::optional<LevelCompleteState> levelCompleteState;  // present: shown in that step
    bool isLevelFailedPanelVisible = false;
    bool isGiftPreviewPanelVisible = false;
    std::optional<Gift> gift;  // present: the reward screen shows it
    bool isBottomAdsVisible = false;

    bool operator==(const PanelVisibilityState&) const = default;
};

// What every screen shows for `state`. A state of no known variant is an argument-out-of-range
// error naming "state".
PanelVisibilityState MapUiState(const UiState& state, const UiConfig& config);

}  // namespace pellimo
