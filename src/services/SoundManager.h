// SoundManager: plays the game's sound effects, each a named operation bound to one entry of the
// SoundConfig. Two sources: a one-shot source on which short effects overlap freely, and a
// long-play source that plays one clip at a time and can be stopped (the caught-human jingle and
// the level-complete fireworks share it, so a later one cuts the earlier short). Muting is the
// listener's master volume (engine::AudioListener), set by the settings screen, not done here.
// Main thread only. Without a config or a source an operation does nothing.
#pragma once

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "game/GameServices.h"
#include "game/LevelPorts.h"
#include "services/SoundConfig.h"

namespace pellimo {

class SoundManager : public engine::Singleton<SoundManager>, public ILevelSound, public IGameSounds {
  public:
    SoundManager() = default;
    SoundManager(std::shared_ptr<const SoundConfig> config, engine::AudioSource* oneShot,
                 engine::AudioSource* longPlay)
        : soundConfig(std::move(config)), oneShotAudioSource(oneShot), longPlayAudioSource(longPlay) {}

    std::shared_ptr<const SoundConfig> soundConfig;
    engine::Ref<engine::AudioSource> oneShotAudioSource;
    engine::Ref<engine::AudioSource> longPlayAudioSource;

    // The one-shot source's volume = config.volume, then the clip as a one-shot.
    void PlayOneShot(const SoundClipConfig& config);
    // The long-play source's clip = config.clip, its volume = config.volume, then Play (whatever
    // it played stops).
    void PlayLong(const SoundClipConfig& config);

    void PlayCommonHumanReachTarget();   // long-play
    void PlayGoldHumanReachTarget();
    void PlayHumanReachExit() override;
    void PlayOpenLevelCompleteScreen();
    // Long-play, only when that source is not playing (a caught-human jingle goes on instead).
    void StartPlayLevelCompleteScreenFireworks();
    void StopPlayLevelCompleteScreenFireworks();  // stops the long-play source
    void PlayAddCoinLevelCompleteScreen() override;
    void PlayOpenGiftPreviewScreen() override;
    void PlayOpenGetRewardScreen();
    void PlayLadleCrashed();
    void PlayBonusLevelLadleBurst() override;
    void PlayBonusLevelTitleBurst();

  private:
    void OneShot(SoundClipConfig SoundConfig::*entry, const char* name);
    void Long(SoundClipConfig SoundConfig::*entry, const char* name);
};

}  // namespace pellimo
