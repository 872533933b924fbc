// AudioMixer: voice bookkeeping and the summing loop.
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioListener.h"

namespace engine {
namespace {
// Plays clips through a fixed set of voices: Start makes a voice PLAYING, a stop or the clip's
// last frame in Mix makes it ENDED, and Collect returns it to FREE. The public calls hold one lock
// while they touch the voices, and a handle counts only while its generation matches a voice that
// is playing. Level brings a requested volume into 0..1, with NaN as 0.
float Level(float volume) { return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f; }
}  // namespace

// The caller must already hold lock_, because the pointer leads into the shared voices. A default
// handle has index UINT32_MAX and fails the range test.
AudioMixer::Voice* AudioMixer::Find(VoiceHandle voice) {
    if (voice.index >= voices_.size()) return nullptr;
    Voice& v = voices_[voice.index];
    return v.generation == voice.generation && v.state == VoiceState::PLAYING ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceHandle voice) const {
    return const_cast<AudioMixer*>(this)->Find(voice);
}

VoiceHandle AudioMixer::Start(std::shared_ptr<const AudioClip> clip, float volume, uint64_t owner) {
    if (!clip || clip->FrameCount() == 0) return {};
    std::shared_ptr<const AudioClip> released;  // freed after the lock is let go
    std::lock_guard<std::mutex> guard(lock_);
    size_t pick = voices_.size();
    for (size_t i = 0; i < voices_.size() && pick == voices_.size(); ++i) {
        // An ENDED voice that Collect has not reached yet is taken as well; its old clip then
        // leaves through `released`.
        if (voices_[i].state != VoiceState::PLAYING) pick = i;
    }
    if (pick == voices_.size()) {
        pick = 0;
        for (size_t i = 1; i < voices_.size(); ++i) {
            // `started` comes from a counter that grows with each start, so the smallest value is
            // the oldest voice.
            if (voices_[i].started < voices_[pick].started) pick = i;
        }
    }
    Voice& v = voices_[pick];
    released = std::move(v.clip);
    v.clip = std::move(clip);
    v.state = VoiceState::PLAYING;
    v.position = 0;
    v.volume = Level(volume);
    v.owner = owner;
    v.started = ++starts_;
    // Makes earlier handles to this slot stale: one holding index 3, generation 7 no longer
    // matches once slot 3 is at 8.
    ++v.generation;
    return {static_cast<uint32_t>(pick), v.generation};
}

void AudioMixer::SetVolume(VoiceHandle voice, float volume) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Voice* v = Find(voice)) v->volume = Level(volume);
}

void AudioMixer::Stop(VoiceHandle voice) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Voice* v = Find(voice)) v->state = VoiceState::ENDED;
}

void AudioMixer::StopOwner(uint64_t owner) {
    std::lock_guard<std::mutex> guard(lock_);
    for (Voice& v : voices_) {
        if (v.state == VoiceState::PLAYING && v.owner == owner) v.state = VoiceState::ENDED;
    }
}

bool AudioMixer::IsPlaying(VoiceHandle voice) const {
    std::lock_guard<std::mutex> guard(lock_);
    return Find(voice) != nullptr;
}

int AudioMixer::PlayingVoices() const {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& v) { return v.state == VoiceState::PLAYING; }));
}

void AudioMixer::Collect() {
    // Must be declared before the guard: locals are destroyed in reverse order, so the lock opens
    // first and clips are freed without holding up Mix.
    std::array<std::shared_ptr<const AudioClip>, kMaxVoices> released;
    std::lock_guard<std::mutex> guard(lock_);
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].state != VoiceState::ENDED) continue;
        released[i] = std::move(voices_[i].clip);
        voices_[i].state = VoiceState::FREE;
    }
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    const size_t count = static_cast<size_t>(frames);
    std::memset(out, 0, count * AudioClip::kChannels * sizeof(float));
    const float listener = AudioListener::Volume();
    std::lock_guard<std::mutex> guard(lock_);
    for (Voice& v : voices_) {
        if (v.state != VoiceState::PLAYING) continue;
        const size_t left = v.clip->FrameCount() - v.position;
        // A clip's last block may be partial: with 1000 frames and blocks of 512, the second adds
        // 488 and the remaining 24 keep what the other voices gave, or zero.
        const size_t n = std::min(left, count);
        // At listener 0 the voices still move on (time passes) but add nothing: exact zeros.
        if (listener > 0.0f) {
            const float gain = v.volume * listener;
            const float* in = v.clip->Samples() + v.position * AudioClip::kChannels;
            for (size_t i = 0; i < n * AudioClip::kChannels; ++i) out[i] += in[i] * gain;
        }
        v.position += n;
        if (v.position >= v.clip->FrameCount()) v.state = VoiceState::ENDED;
    }
}

}  // namespace engine
