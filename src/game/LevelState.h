// LevelState: one requested or performed change of level, wave or screen. A value record passed
// from the level controller to the game controller and back; absent fields mean "keep".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/UiState.h"

namespace pellimo {

struct LevelState {
    std::optional<int32_t> waveId;   // wave index to play (from 0)
    std::optional<UiState> uiState;  // screens to show when performed; none: leave them
    std::optional<int32_t> levelId;  // level index to play (not Level.levelId)
    bool shouldResetLadleTransform = false;
    std::optional<int32_t> giftProgress;  // new gift progress before wrapping

    LevelState() = default;
    LevelState(std::optional<UiState> uiState_, bool shouldResetLadleTransform_,
               std::optional<int32_t> waveId_, std::optional<int32_t> levelId_,
               std::optional<int32_t> giftProgress_)
        : waveId(waveId_),
          uiState(std::move(uiState_)),
          levelId(levelId_),
          shouldResetLadleTransform(shouldResetLadleTransform_),
          giftProgress(giftProgress_) {}

    bool operator==(const LevelState&) const = default;
};

std::string ToString(const LevelState& state);

}  // namespace pellimo
