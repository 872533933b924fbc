// AudioSystem: the frame system that owns the mixer and decides who pulls it.
//
// Headless (and in a window with no sound device at all) the frame loop pulls: each frame mixes
// exactly the unscaled time it advanced (800 frames per 1/60 s at 48 kHz, with the fractions
// carried), so a recording lasts exactly its frames and a sound starts at the frame that played
// it. A window playing on real time opens the device with Pull::DEVICE: SDL's audio thread pulls
// in its callback; a recording then taps what the device was given, with silence written where
// the device fell more than two blocks behind the game's clock, so it keeps to the game's time.
// A window replaying an input script opens it with Pull::FRAME_LOOP: the frame loop goes on
// mixing exactly each frame's time, records it, and queues the same samples to the device, which
// plays them a little behind (silence where the frame loop falls behind the speaker, nothing
// skipped). Either way the sound follows the unscaled clock and goes on while the game is
// paused. One per Runtime; AudioSources find it through Current().
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/FrameSystem.h"

namespace engine {

class Runtime;

class AudioSystem : public FrameSystem {
public:
    static constexpr int kDefaultOrder = 20;
    static constexpr int kDeviceBlock = 1024;  // sample frames per device callback

    // Registers itself on `runtime` (and unregisters when destroyed); pulled by the frame loop
    // until OpenDevice finds a device.
    explicit AudioSystem(Runtime& runtime, int order = kDefaultOrder);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();
    AudioMixer& Mixer() { return mixer_; }

    enum class Pull { DEVICE, FRAME_LOOP };
    // For a window: the system's sound device, else SDL's dummy driver, else none (the frame loop
    // goes on mixing, to no speaker). Logs one info line saying which. `pull` says who mixes:
    // the device's thread as the speaker asks, or the frame loop, frame by frame.
    void OpenDevice(Pull pull = Pull::DEVICE);
    bool HasDevice() const { return device_ != 0; }
    const std::string& DriverName() const { return driver_; }

    // Writes all that is mixed from now on to `path`: 16-bit PCM stereo at AudioClip::kRate.
    bool StartRecording(const std::string& path, std::string& error);
    // Fills in the file's header; false (with `error`) when a write failed.
    bool FinishRecording(std::string& error);
    bool IsRecording() const { return recorder_.IsOpen(); }
    // A device fed by the frame loop: waits (at most twice the time the queued sound lasts and a
    // second) until the speaker has played all it was given, so a replay's end is heard.
    void PlayOutQueued();

    // The frame loop's share: pull the mixer (no device) or drain the device's tap, then free
    // the clips of ended voices.
    void EndFrame() override;
    // Sample frames the frame loop has mixed so far (0 with a device that pulls).
    int64_t FramesMixed() const { return framesMixed_; }

private:
    static void DeviceCallback(void* self, uint8_t* stream, int bytes);
    void DrainTap();
    void MixFrameTime();

    Runtime& runtime_;
    AudioMixer mixer_;
    uint32_t device_ = 0;
    bool ownsDummyDriver_ = false;
    bool queued_ = false;         // the device plays what the frame loop queues
    bool queueStarted_ = false;   // unpaused once a lead of sound is queued
    std::string driver_;
    int64_t framesMixed_ = 0;
    std::vector<float> block_;
    WavWriter recorder_;
    // Single-producer (device callback), single-consumer (EndFrame) ring of samples for recording.
    std::vector<float> tap_;
    std::atomic<size_t> tapWrite_{0};
    std::atomic<size_t> tapRead_{0};
    std::atomic<bool> tapOn_{false};
    std::atomic<uint64_t> tapDropped_{0};
    AudioSystem* previous_ = nullptr;
};

}  // namespace engine
