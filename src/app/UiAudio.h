// UiAudio: the interface's sound and master-volume ports on the sound manager of the scene now
// loaded and the engine's listener volume. It lives as long as the interface (across scene
// loads) while each game scene builds a sound manager of its own, so it finds that one at each
// call; with none in the scene a call is skipped.
#pragma once

#include "engine/core/Component.h"
#include "game/UiSoundPorts.h"

namespace pellimo {
class SoundManager;
}

namespace pellimo::app {

class UiAudio : public engine::Component, public IUiSound, public IMasterVolume {
  public:
    void PlayCommonHumanReachTarget() override;
    void PlayGoldHumanReachTarget() override;
    void PlayOpenLevelCompleteScreen() override;
    void StartPlayLevelCompleteScreenFireworks() override;
    void StopPlayLevelCompleteScreenFireworks() override;
    void PlayOpenGetRewardScreen() override;
    void PlayBonusLevelTitleBurst() override;
    void SetMasterVolume(float volume) override;

  private:
    SoundManager* Sound() const;
};

}  // namespace pellimo::app
