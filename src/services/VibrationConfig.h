// VibrationConfig: one vibration of the game (content: vibration/<name>.json, one per name the
// game controller plays).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pellimo {

// The other phone platform's haptic engine kinds; carried in the content, not read by this game.
enum class HapticFeedbackType : int32_t {
    Selection = 0, Success = 1, Warning = 2, Failure = 3, LightImpact = 4, MediumImpact = 5,
    HeavyImpact = 6, RigidImpact = 7, SoftImpact = 8, None = 9,
};
inline constexpr std::array<const char*, 10> kHapticFeedbackTypeNames = {
    "Selection", "Success", "Warning", "Failure", "LightImpact", "MediumImpact",
    "HeavyImpact", "RigidImpact", "SoftImpact", "None"};

struct VibrationConfig {
    std::string name;                       // the asset's name, e.g. "Vibration_HumamCollect"
    int64_t milliseconds = 0;               // length of the vibration
    int64_t millisecondsSleepAndroid = 0;   // quiet period after it: ordinary vibrations dropped
    HapticFeedbackType iOSFeedbackType = HapticFeedbackType::Selection;  // not read here
    int64_t millisecondsSleepIOS = 0;       // not read here
    bool forceAwakeController = false;      // plays through a quiet period (and restarts it)
};

// The seven vibrations the game controller holds, by asset name.
inline constexpr std::array<const char*, 7> kVibrationNames = {
    "Vibration_HumamCollect",    "Vibration_GoldHumanCollect", "Vibration_WinScreen",
    "Vibration_BonusLevelStart", "Vibration_GiftOpen",         "Vibration_LadleExplosion",
    "Vibration_CoinsOnWinScreen"};

}  // namespace pellimo
