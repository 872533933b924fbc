/*
 * Forwards the interface's sound requests to the scene's SoundManager and its volume to the
 * engine's audio listener. Sound requests go through one lookup and are dropped when it finds
 * nothing; the volume does not need a manager.
 */
#include "app/UiAudio.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Runtime.h"
#include "services/SoundManager.h"

namespace pellimo::app {

// The result is for immediate use and must not be stored, since a scene load can replace the
// manager.
SoundManager* UiAudio::Sound() const {
    return engine::Runtime::Current().FindObjectOfType<SoundManager>();
}

void UiAudio::PlayCommonHumanReachTarget() {
    if (SoundManager* s = Sound()) s->PlayCommonHumanReachTarget();
}
void UiAudio::PlayGoldHumanReachTarget() {
    if (SoundManager* s = Sound()) s->PlayGoldHumanReachTarget();
}
void UiAudio::PlayOpenLevelCompleteScreen() {
    if (SoundManager* s = Sound()) s->PlayOpenLevelCompleteScreen();
}
void UiAudio::StartPlayLevelCompleteScreenFireworks() {
    if (SoundManager* s = Sound()) s->StartPlayLevelCompleteScreenFireworks();
}
void UiAudio::StopPlayLevelCompleteScreenFireworks() {
    if (SoundManager* s = Sound()) s->StopPlayLevelCompleteScreenFireworks();
}
void UiAudio::PlayOpenGetRewardScreen() {
    if (SoundManager* s = Sound()) s->PlayOpenGetRewardScreen();
}
void UiAudio::PlayBonusLevelTitleBurst() {
    if (SoundManager* s = Sound()) s->PlayBonusLevelTitleBurst();
}

// The value is passed on as given, with no clamping here.
void UiAudio::SetMasterVolume(float volume) {
    engine::AudioListener::SetVolume(volume);
}

}  // namespace pellimo::app
