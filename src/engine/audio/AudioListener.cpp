// AudioListener: one atomic master volume.
#include "engine/audio/AudioListener.h"

#include <atomic>

namespace engine {
namespace {
// Keeps one process-wide volume in an atomic, so threads read and set it without a lock.
std::atomic<float> listenerVolume{1.0f};
}  // namespace

float AudioListener::Volume() { return listenerVolume.load(std::memory_order_relaxed); }

void AudioListener::SetVolume(float volume) {
    // Negated so that NaN, for which > is false, becomes 0.
    if (!(volume > 0.0f)) volume = 0.0f;
    if (volume > 1.0f) volume = 1.0f;
    listenerVolume.store(volume, std::memory_order_relaxed);
}

}  // namespace engine
