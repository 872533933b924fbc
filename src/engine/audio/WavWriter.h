// WavWriter: a 16-bit PCM WAV file written as it goes (float samples in -1..1, clamped and
// rounded), its sizes filled in by Close.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates (or truncates) `path`; false with `error` naming the file and the system's reason.
    bool Open(const std::string& path, int rate, int channels, std::string& error);
    bool IsOpen() const { return file_ != nullptr; }
    // `frames` frames of interleaved samples.
    void Write(const float* samples, size_t frames);
    // Writes the header's sizes and closes; false when any write failed.
    bool Close(std::string& error);
    uint64_t FramesWritten() const { return frames_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    int rate_ = 48000;
    int channels_ = 2;
    uint64_t frames_ = 0;
    bool failed_ = false;
};

}  // namespace engine
