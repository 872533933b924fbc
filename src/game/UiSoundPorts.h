// The sounds and the master volume the interface asks for, as narrow faces the sound manager
// implements. Screens hold them as plain pointers set by the scene assembly; null (no sound in
// the scene) skips the call.
#pragma once

namespace pellimo {

// The interface's sound effects, one per moment a screen or widget marks.
class IUiSound {
  public:
    virtual ~IUiSound() = default;
    virtual void PlayCommonHumanReachTarget() = 0;  // a caught-human label rises (long-play)
    virtual void PlayGoldHumanReachTarget() = 0;    // a coin flies to the coin counter
    virtual void PlayOpenLevelCompleteScreen() = 0;
    virtual void StartPlayLevelCompleteScreenFireworks() = 0;
    virtual void StopPlayLevelCompleteScreenFireworks() = 0;
    virtual void PlayOpenGetRewardScreen() = 0;
    virtual void PlayBonusLevelTitleBurst() = 0;
};

// The listener volume every sound is played at: 1 with sound on, 0 with it off.
class IMasterVolume {
  public:
    virtual ~IMasterVolume() = default;
    virtual void SetMasterVolume(float volume) = 0;  // [0, 1]
};

}  // namespace pellimo
