// SoundConfig: the game's sound effects, one SoundClipConfig per named effect of the
// SoundManager (content: sounds/SoundConfig.json, the clips beside it).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace pellimo {

struct SoundClipConfig {
    std::shared_ptr<const engine::AudioClip> clip;  // none: the effect is silent
    float volume = 1.0f;                            // 0..1, the source volume set before playing
};

struct SoundConfig {
    SoundClipConfig commonHumanReachTarget;
    SoundClipConfig goldHumanReachTarget;
    SoundClipConfig humanReachExit;
    SoundClipConfig openLevelCompleteScreen;
    SoundClipConfig fireworksLevelCompleteScreen;
    SoundClipConfig addCoinLevelCompleteScreen;
    SoundClipConfig openGiftPreviewScreen;
    SoundClipConfig openGetRewardScreen;
    SoundClipConfig ladleRedObstacleInteraction;
    SoundClipConfig bonusLevelLadleBurst;
    SoundClipConfig bonusLevelTitleBurst;
};

// The fields in declared order, by name: what the content file and the clip files are named by.
struct SoundConfigField {
    const char* name;
    SoundClipConfig SoundConfig::*member;
};
inline constexpr std::array<SoundConfigField, 11> kSoundConfigFields = {{
    {"commonHumanReachTarget", &SoundConfig::commonHumanReachTarget},
    {"goldHumanReachTarget", &SoundConfig::goldHumanReachTarget},
    {"humanReachExit", &SoundConfig::humanReachExit},
    {"openLevelCompleteScreen", &SoundConfig::openLevelCompleteScreen},
    {"fireworksLevelCompleteScreen", &SoundConfig::fireworksLevelCompleteScreen},
    {"addCoinLevelCompleteScreen", &SoundConfig::addCoinLevelCompleteScreen},
    {"openGiftPreviewScreen", &SoundConfig::openGiftPreviewScreen},
    {"openGetRewardScreen", &SoundConfig::openGetRewardScreen},
    {"ladleRedObstacleInteraction", &SoundConfig::ladleRedObstacleInteraction},
    {"bonusLevelLadleBurst", &SoundConfig::bonusLevelLadleBurst},
    {"bonusLevelTitleBurst", &SoundConfig::bonusLevelTitleBurst},
}};

}  // namespace pellimo
