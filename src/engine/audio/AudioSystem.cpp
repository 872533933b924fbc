// AudioSystem: SDL's audio device (or none), the frame loop's mixing and the recording.
#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

AudioSystem*& CurrentSystem() {
    static AudioSystem* current = nullptr;
    return current;
}

constexpr size_t kTapSeconds = 4;  // how far the frame loop may fall behind the device
// Sample frames queued before a device fed by the frame loop starts: the frames' jitter it absorbs.
constexpr uint32_t kQueueLead = 2 * AudioSystem::kDeviceBlock;
constexpr uint32_t kFrameBytes = sizeof(float) * AudioClip::kChannels;

}  // namespace

AudioSystem::AudioSystem(Runtime& runtime, int order) : runtime_(runtime) {
    runtime_.AddSystem(*this, order);
    previous_ = CurrentSystem();
    CurrentSystem() = this;
}

AudioSystem::~AudioSystem() {
    std::string ignored;
    FinishRecording(ignored);  // while the device is open: its tap is drained first
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        if (ownsDummyDriver_) SDL_AudioQuit();
        else SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
    }
    runtime_.RemoveSystem(*this);
    if (CurrentSystem() == this) CurrentSystem() = previous_;
}

AudioSystem* AudioSystem::Current() { return CurrentSystem(); }

void AudioSystem::DeviceCallback(void* user, uint8_t* stream, int bytes) {
    auto* self = static_cast<AudioSystem*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = bytes / static_cast<int>(sizeof(float) * AudioClip::kChannels);
    self->mixer_.Mix(out, frames);
    if (!self->tapOn_.load(std::memory_order_acquire)) return;
    // Into the recording ring; what does not fit is dropped (and counted), never waited for.
    const size_t n = static_cast<size_t>(frames) * AudioClip::kChannels;
    const size_t size = self->tap_.size();
    const size_t write = self->tapWrite_.load(std::memory_order_relaxed);
    const size_t read = self->tapRead_.load(std::memory_order_acquire);
    if (size - (write - read) < n) {
        self->tapDropped_.fetch_add(n, std::memory_order_relaxed);
        return;
    }
    for (size_t i = 0; i < n; ++i) self->tap_[(write + i) % size] = out[i];
    self->tapWrite_.store(write + n, std::memory_order_release);
}

void AudioSystem::OpenDevice(Pull pull) {
    if (device_ != 0) return;
    SDL_AudioSpec want{};
    want.freq = AudioClip::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioClip::kChannels;
    want.samples = kDeviceBlock;
    // No callback: SDL plays what SDL_QueueAudio gives it (in our format: no change allowed).
    want.callback = pull == Pull::DEVICE ? &AudioSystem::DeviceCallback : nullptr;
    want.userdata = this;
    std::string reason;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        // allowed_changes 0: SDL converts to whatever the device takes.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device_ == 0) {
            reason = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    } else {
        reason = SDL_GetError();
    }
    if (device_ == 0 && SDL_AudioInit("dummy") == 0) {
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device_ != 0) ownsDummyDriver_ = true;
        else SDL_AudioQuit();
    }
    if (device_ == 0) {
        Log::Info("audio: no sound device (" + reason + "), mixing silently");
        return;
    }
    driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    if (ownsDummyDriver_) Log::Info("audio: no sound device (" + reason + "), playing on SDL's dummy driver");
    else Log::Info("audio: playing through SDL's '" + driver_ + "' driver at " + std::to_string(AudioClip::kRate) + " Hz");
    if (pull == Pull::FRAME_LOOP) {
        // The frame loop goes on mixing and recording; the device starts once its lead is queued.
        queued_ = true;
        return;
    }
    // The device pulls from here on; the frame loop stops mixing.
    if (recorder_.IsOpen()) {
        tap_.assign(kTapSeconds * AudioClip::kRate * AudioClip::kChannels, 0.0f);
        tapOn_.store(true, std::memory_order_release);
    }
    SDL_PauseAudioDevice(device_, 0);
}

bool AudioSystem::StartRecording(const std::string& path, std::string& error) {
    if (!recorder_.Open(path, AudioClip::kRate, AudioClip::kChannels, error)) return false;
    if (device_ != 0 && !queued_) {
        SDL_LockAudioDevice(device_);
        tap_.assign(kTapSeconds * AudioClip::kRate * AudioClip::kChannels, 0.0f);
        tapWrite_ = 0;
        tapRead_ = 0;
        tapOn_.store(true, std::memory_order_release);
        SDL_UnlockAudioDevice(device_);
    }
    return true;
}

bool AudioSystem::FinishRecording(std::string& error) {
    if (!recorder_.IsOpen()) return true;
    if (device_ != 0 && !queued_) {
        SDL_LockAudioDevice(device_);
        tapOn_.store(false, std::memory_order_release);
        SDL_UnlockAudioDevice(device_);
        DrainTap();
    }
    if (const uint64_t dropped = tapDropped_.exchange(0)) {
        Log::Warning("audio: the recording missed " + std::to_string(dropped / AudioClip::kChannels) +
                     " sample frames the game was too slow to write");
    }
    return recorder_.Close(error);
}

void AudioSystem::DrainTap() {
    const size_t size = tap_.size();
    if (size == 0) return;
    const size_t read = tapRead_.load(std::memory_order_relaxed);
    const size_t write = tapWrite_.load(std::memory_order_acquire);
    for (size_t at = read; at < write;) {
        const size_t start = at % size;
        const size_t n = std::min(write - at, size - start);
        recorder_.Write(tap_.data() + start, n / AudioClip::kChannels);
        at += n;
    }
    tapRead_.store(write, std::memory_order_release);
}

void AudioSystem::PlayOutQueued() {
    if (device_ == 0 || !queued_) return;
    if (!queueStarted_) {
        SDL_PauseAudioDevice(device_, 0);
        queueStarted_ = true;
    }
    const uint32_t queued = SDL_GetQueuedAudioSize(device_);
    // A loaded machine's audio thread may play slower than real time: twice the sound and a second.
    const Uint64 deadline = SDL_GetTicks64() + 1000 + 2 * (uint64_t{queued} / kFrameBytes * 1000 / AudioClip::kRate);
    while (SDL_GetQueuedAudioSize(device_) > 0 && SDL_GetTicks64() < deadline) SDL_Delay(5);
    // What SDL took last is still in the device's buffer: one block more.
    SDL_Delay(static_cast<Uint32>(1000 * kDeviceBlock / AudioClip::kRate + 1));
}

void AudioSystem::MixFrameTime() {
    // Exactly the unscaled time this frame advanced, fractions carried to the next.
    const double until = runtime_.Clock().unscaledTime * AudioClip::kRate;
    const int64_t target = static_cast<int64_t>(std::llround(until));
    const int64_t frames = target - framesMixed_;
    if (frames <= 0) return;
    block_.resize(static_cast<size_t>(frames) * AudioClip::kChannels);
    mixer_.Mix(block_.data(), static_cast<int>(frames));
    recorder_.Write(block_.data(), static_cast<size_t>(frames));
    framesMixed_ = target;
    if (!queued_) return;
    // SDL copies the samples into its queue (its own allocation, on the game's thread).
    if (SDL_QueueAudio(device_, block_.data(), static_cast<uint32_t>(frames) * kFrameBytes) != 0) {
        Log::Warning(std::string("audio: the device refused the frame's sound: ") + SDL_GetError());
        return;
    }
    if (!queueStarted_ && SDL_GetQueuedAudioSize(device_) >= kQueueLead * kFrameBytes) {
        SDL_PauseAudioDevice(device_, 0);
        queueStarted_ = true;
    }
}

void AudioSystem::EndFrame() {
    if (device_ != 0 && !queued_) {
        DrainTap();
        // A device that fell behind the game's clock (a loaded machine starves its thread) would
        // pull each later sound early into the recording: the gap is written as the silence it
        // was, so the recording keeps to the game's time.
        if (recorder_.IsOpen()) {
            const int64_t game = static_cast<int64_t>(std::llround(runtime_.Clock().unscaledTime * AudioClip::kRate));
            int64_t behind = game - static_cast<int64_t>(recorder_.FramesWritten()) - 2 * kDeviceBlock;
            block_.assign(static_cast<size_t>(kDeviceBlock) * AudioClip::kChannels, 0.0f);
            for (; behind > 0; behind -= kDeviceBlock)
                recorder_.Write(block_.data(), static_cast<size_t>(std::min<int64_t>(behind, kDeviceBlock)));
        }
    } else {
        MixFrameTime();
    }
    mixer_.Collect();
}

}  // namespace engine
