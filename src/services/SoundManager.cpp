// SoundManager: the named effects on the two sources.
#include "services/SoundManager.h"

namespace pellimo {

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

void SoundManager::OneShot(SoundClipConfig SoundConfig::*entry) {
    if (soundConfig) PlayOneShot((*soundConfig).*entry);
}

void SoundManager::Long(SoundClipConfig SoundConfig::*entry) {
    if (soundConfig) PlayLong((*soundConfig).*entry);
}

void SoundManager::PlayCommonHumanReachTarget() { Long(&SoundConfig::commonHumanReachTarget); }
void SoundManager::PlayGoldHumanReachTarget() { OneShot(&SoundConfig::goldHumanReachTarget); }
void SoundManager::PlayHumanReachExit() { OneShot(&SoundConfig::humanReachExit); }
void SoundManager::PlayOpenLevelCompleteScreen() { OneShot(&SoundConfig::openLevelCompleteScreen); }

void SoundManager::StartPlayLevelCompleteScreenFireworks() {
    const engine::AudioSource* source = longPlayAudioSource.Get();
    if (source && source->isPlaying()) return;
    Long(&SoundConfig::fireworksLevelCompleteScreen);
}

void SoundManager::StopPlayLevelCompleteScreenFireworks() {
    if (engine::AudioSource* source = longPlayAudioSource.Get()) source->Stop();
}

void SoundManager::PlayAddCoinLevelCompleteScreen() { OneShot(&SoundConfig::addCoinLevelCompleteScreen); }
void SoundManager::PlayOpenGiftPreviewScreen() { OneShot(&SoundConfig::openGiftPreviewScreen); }
void SoundManager::PlayOpenGetRewardScreen() { OneShot(&SoundConfig::openGetRewardScreen); }
void SoundManager::PlayLadleCrashed() { OneShot(&SoundConfig::ladleRedObstacleInteraction); }
void SoundManager::PlayBonusLevelLadleBurst() { OneShot(&SoundConfig::bonusLevelLadleBurst); }
void SoundManager::PlayBonusLevelTitleBurst() { OneShot(&SoundConfig::bonusLevelTitleBurst); }

}  // namespace pellimo
