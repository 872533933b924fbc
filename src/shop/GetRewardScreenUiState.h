// What the reward screen shows for a gift: which layout, the icon, the coin amount and the title.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/Gift.h"

namespace pellimo {

enum class LayoutType : int32_t { COIN = 0, HUMAN = 1, LADLE = 2 };

struct GetRewardScreenUiState {
    std::optional<float> coinsAmount;
    std::optional<std::string> humanSkinIcon;
    std::optional<std::string> ladleAssetIcon;
    std::optional<std::string> ladleAssetTitle;
    LayoutType layoutType = LayoutType::COIN;
    bool operator==(const GetRewardScreenUiState&) const = default;
};

// The screen's look for `gift`. No gift is an ArgumentOutOfRangeError naming "state".
GetRewardScreenUiState MapGetRewardScreenUiState(const Gift* gift);

// "+55 COINS" for 55 coins.
std::string CoinsRewardText(float amount);

inline constexpr const char* kUnlockedNewShapeTitle = "UNLOCKED NEW SHAPE";
inline constexpr const char* kUnlockedNewSkinTitle = "UNLOCKED NEW SKIN";

}  // namespace pellimo
