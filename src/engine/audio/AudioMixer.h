// AudioMixer: a fixed pool of voices, each a clip playing from a position at a volume, summed
// into interleaved stereo float blocks. The game's thread starts, stops and re-levels voices; the
// audio thread (a device callback) or the frame loop calls Mix. Mix takes the voice lock, reads
// the listener volume once per block and allocates nothing: clips are kept alive by the voices
// and released by Collect on the game's thread, never inside Mix.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/audio/AudioClip.h"

namespace engine {

// A voice as its starter knows it; a stale handle (the voice ended or was taken) reads as stopped.
struct VoiceHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
};

class AudioMixer {
public:
    static constexpr int kMaxVoices = 64;

    // Starts `clip` at `volume` (0..1) for `owner` (a source's id; 0 for none). With every voice
    // busy the one started longest ago is taken. A null or empty clip starts nothing.
    VoiceHandle Start(std::shared_ptr<const AudioClip> clip, float volume, uint64_t owner);
    void SetVolume(VoiceHandle voice, float volume);
    void Stop(VoiceHandle voice);
    // Stops every voice of `owner`.
    void StopOwner(uint64_t owner);
    // True from Start until the voice is stopped or has played its clip's last sample.
    bool IsPlaying(VoiceHandle voice) const;
    int PlayingVoices() const;
    // Releases the clips of voices that have ended (the game's thread, once a frame).
    void Collect();

    // Writes `frames` stereo frames (2 * frames floats) of every playing voice, summed, times the
    // listener volume, and moves the voices on. Any thread; allocation-free.
    void Mix(float* out, int frames);

private:
    enum class VoiceState : uint8_t { FREE, PLAYING, ENDED };
    struct Voice {
        VoiceState state = VoiceState::FREE;
        uint32_t generation = 0;
        std::shared_ptr<const AudioClip> clip;  // released on the game's thread only
        size_t position = 0;                    // next sample frame
        float volume = 1.0f;
        uint64_t owner = 0;
        uint64_t started = 0;                   // start order, for taking the oldest
    };
    Voice* Find(VoiceHandle voice);
    const Voice* Find(VoiceHandle voice) const;

    mutable std::mutex lock_;
    std::array<Voice, kMaxVoices> voices_;
    uint64_t starts_ = 0;
};

}  // namespace engine
