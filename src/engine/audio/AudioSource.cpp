// AudioSource: voices on the current AudioSystem's mixer.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace engine {
namespace {
// Counts up from 1, so no source gets id 0. The counter is a plain static, so sources must not be
// constructed on two threads at once.
uint64_t NextSourceId() {
    static uint64_t next = 0;
    return ++next;
}
AudioMixer* CurrentMixer() {
    AudioSystem* system = AudioSystem::Current();
    return system ? &system->Mixer() : nullptr;
}
}  // namespace

AudioSource::AudioSource() : id_(NextSourceId()) {}

void AudioSource::SetVolume(float volume) {
    // NaN fails the comparison and becomes 0; 1.7 becomes 1.
    volume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    if (AudioMixer* mixer = CurrentMixer()) mixer->SetVolume(main_, volume_);
}

void AudioSource::Play() {
    AudioMixer* mixer = CurrentMixer();
    if (!mixer) return;
    // Stops by handle, not by owner, so one-shots already sounding go on.
    mixer->Stop(main_);
    main_ = mixer->Start(clip_, volume_, id_);
}

void AudioSource::Stop() {
    // Reaches the one-shots too: they share this id, and PlayOneShot keeps no handle to them.
    if (AudioMixer* mixer = CurrentMixer()) mixer->StopOwner(id_);
    main_ = {};
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (AudioMixer* mixer = CurrentMixer()) mixer->Start(std::move(clip), volume_ * volumeScale, id_);
}

bool AudioSource::isPlaying() const {
    AudioMixer* mixer = CurrentMixer();
    return mixer && mixer->IsPlaying(main_);
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
