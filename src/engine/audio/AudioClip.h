// AudioClip: a sound loaded from a WAV file (through SDL) and converted once, at load, to the
// mixer's format: 32-bit float samples, interleaved stereo, at AudioClip::kRate. The mixer then
// only adds and scales; it never resamples or converts while playing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kRate = 48000;   // sample frames per second
    static constexpr int kChannels = 2;   // interleaved left, right

    // Reads and converts a WAV file; null with `error` set ("cannot read sound 'x.wav': ...").
    static std::shared_ptr<const AudioClip> Load(const std::string& path, std::string& error);
    // A clip of samples already in the mixer's format (interleaved stereo at kRate).
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<float> samples);

    const std::string& Name() const { return name_; }
    const float* Samples() const { return samples_.data(); }
    // Length in sample frames (one frame = one left and one right sample).
    size_t FrameCount() const { return samples_.size() / kChannels; }
    double Seconds() const { return static_cast<double>(FrameCount()) / kRate; }

private:
    std::string name_;
    std::vector<float> samples_;
};

}  // namespace engine
