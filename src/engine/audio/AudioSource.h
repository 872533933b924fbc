// AudioSource: the component that plays sounds from its object. `Play` plays its clip on its one
// main voice (a second Play restarts it: the first stops); `PlayOneShot` adds a voice of its own
// that overlaps freely and keeps the volume it started with; `Stop` stops the main voice and the
// one-shots. The volume set on the source applies live to the main voice. `isPlaying` is about
// the main voice: true from Play on (before any audio is mixed) until it ends or is stopped.
// Disabling or destroying the source stops all its voices. Sound follows the unscaled clock: it
// goes on while the game is paused. Without an AudioSystem (a scene with no audio) nothing plays.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource();

    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // 0..1 (clamped).
    void SetVolume(float volume);
    float Volume() const { return volume_; }

    void Play();
    void Stop();
    // Plays `clip` at the source's volume times `volumeScale`, fixed from now on.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    bool isPlaying() const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    uint64_t id_;
    VoiceHandle main_;
};

}  // namespace engine
