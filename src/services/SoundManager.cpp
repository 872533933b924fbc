// SoundManager: the named effects on the two sources.
#include "services/SoundManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace pellimo {

// Plays named sound effects by picking an entry of the shared config and sending it to one of two
// audio sources. Each named operation passes a member pointer and a name to OneShot or Long, which
// check the config, note the effect in the log and go on to PlayOneShot or PlayLong. Those look up
// the source at each call and return quietly if it is gone.
void SoundManager::PlayOneShot(const SoundClipConfig& config) {
    engine::AudioSource* source = oneShotAudioSource.Get();
    if (!source) return;
    source->SetVolume(config.volume);
    source->PlayOneShot(config.clip);
}

void SoundManager::PlayLong(const SoundClipConfig& config) {
    engine::AudioSource* source = longPlayAudioSource.Get();
    if (!source) return;
    source->SetClip(config.clip);
    source->SetVolume(config.volume);
    source->Play();
}

namespace {

// With --verbose the log names each effect and the frame it was played in (the mixer starts it
// at that frame's first sample).
void Note(const char* name) {
    // Checking the level first avoids building the text when it would not be logged.
    if (engine::Log::MinimumLevel() > engine::LogLevel::DEBUG) return;
    engine::Log::Debug(std::string("sound: ") + name + " at frame " + std::to_string(engine::Time::FrameCount()));
}

}  // namespace

// `entry` selects a field of whichever config is set at the time of the call. The note is written
// before the source is looked up, so it records the request even when there is no source to play
// it.
void SoundManager::OneShot(SoundClipConfig SoundConfig::*entry, const char* name) {
    if (!soundConfig) return;
    Note(name);
    PlayOneShot((*soundConfig).*entry);
}

void SoundManager::Long(SoundClipConfig SoundConfig::*entry, const char* name) {
    if (!soundConfig) return;
    Note(name);
    PlayLong((*soundConfig).*entry);
}

void SoundManager::PlayCommonHumanReachTarget() { Long(&SoundConfig::commonHumanReachTarget, "commonHumanReachTarget"); }
void SoundManager::PlayGoldHumanReachTarget() { OneShot(&SoundConfig::goldHumanReachTarget, "goldHumanReachTarget"); }
void SoundManager::PlayHumanReachExit() { OneShot(&SoundConfig::humanReachExit, "humanReachExit"); }
void SoundManager::PlayOpenLevelCompleteScreen() { OneShot(&SoundConfig::openLevelCompleteScreen, "openLevelCompleteScreen"); }

void SoundManager::StartPlayLevelCompleteScreenFireworks() {
    const engine::AudioSource* source = longPlayAudioSource.Get();
    // The request is dropped, not queued: if the jingle is still playing, the fireworks start only
    // when this is called again after it ends. Returning here also keeps them out of the log.
    if (source && source->isPlaying()) return;
    Long(&SoundConfig::fireworksLevelCompleteScreen, "fireworksLevelCompleteScreen");
}

void SoundManager::StopPlayLevelCompleteScreenFireworks() {
    // Stops whatever the shared source is playing, so a caught-human jingle is cut as well.
    if (engine::AudioSource* source = longPlayAudioSource.Get()) source->Stop();
}

void SoundManager::PlayAddCoinLevelCompleteScreen() { OneShot(&SoundConfig::addCoinLevelCompleteScreen, "addCoinLevelCompleteScreen"); }
void SoundManager::PlayOpenGiftPreviewScreen() { OneShot(&SoundConfig::openGiftPreviewScreen, "openGiftPreviewScreen"); }
void SoundManager::PlayOpenGetRewardScreen() { OneShot(&SoundConfig::openGetRewardScreen, "openGetRewardScreen"); }
void SoundManager::PlayLadleCrashed() { OneShot(&SoundConfig::ladleRedObstacleInteraction, "ladleRedObstacleInteraction"); }
void SoundManager::PlayBonusLevelLadleBurst() { OneShot(&SoundConfig::bonusLevelLadleBurst, "bonusLevelLadleBurst"); }
void SoundManager::PlayBonusLevelTitleBurst() { OneShot(&SoundConfig::bonusLevelTitleBurst, "bonusLevelTitleBurst"); }

}  // namespace pellimo
