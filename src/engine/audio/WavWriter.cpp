// WavWriter: RIFF header, little-endian 16-bit samples.
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

using WavHeader = std::array<uint8_t, 44>;

// Writes the lowest byte first whatever the machine's byte order: 48000 (0xBB80) in 4 bytes
// becomes 80 BB 00 00.
void Put(WavHeader& h, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) h[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

WavHeader Header(int rate, int channels, uint32_t dataBytes) {
    WavHeader h{};
    std::memcpy(h.data(), "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header adds 36.
    Put(h, 4, 36 + dataBytes, 4);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    Put(h, 16, 16, 4);
    Put(h, 20, 1, 2);  // PCM
    Put(h, 22, static_cast<uint32_t>(channels), 2);
    Put(h, 24, static_cast<uint32_t>(rate), 4);
    // Bytes per second: 48000 Hz in stereo gives 48000 * 2 * 2 = 192000.
    Put(h, 28, static_cast<uint32_t>(rate * channels * 2), 4);
    Put(h, 32, static_cast<uint32_t>(channels * 2), 2);
    Put(h, 34, 16, 2);
    std::memcpy(h.data() + 36, "data", 4);
    Put(h, 40, dataBytes, 4);
    return h;
}

}  // namespace

WavWriter::~WavWriter() {
    std::string ignored;
    Close(ignored);
}

bool WavWriter::Open(const std::string& path, int rate, int channels, std::string& error) {
    // A file still open is finished first, so its header gets its sizes; an error from that is
    // dropped, not reported as this file's.
    std::string ignored;
    Close(ignored);
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    path_ = path;
    channels_ = channels;
    frames_ = 0;
    failed_ = false;
    // A header with zero sizes holds the first 44 bytes, so samples can be appended before their
    // number is known. Close writes over it.
    const WavHeader header = Header(rate, channels, 0);
    rate_ = rate;
    failed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
    if (failed_) error = "cannot write '" + path + "': " + std::strerror(errno);
    return !failed_;
}

void WavWriter::Write(const float* samples, size_t frames) {
    if (!file_ || frames == 0) return;
    int16_t block[1024];
    const size_t total = frames * static_cast<size_t>(channels_);
    for (size_t done = 0; done < total;) {
        const size_t n = std::min(total - done, sizeof block / sizeof block[0]);
        for (size_t i = 0; i < n; ++i) {
            float x = samples[done + i];
            // Clamped before scaling, since a value beyond 1 would not fit 16 bits. Full scale is
            // 32767 both ways, so -1 gives -32767 and -32768 is not used.
            x = x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : x);
            const int16_t s = static_cast<int16_t>(std::lrint(x * 32767.0f));
            // Little-endian on disk whatever the machine.
            const uint8_t bytes[2] = {static_cast<uint8_t>(s & 0xff), static_cast<uint8_t>((s >> 8) & 0xff)};
            std::memcpy(&block[i], bytes, 2);
        }
        // A short write is only remembered here; Close reports it, and the caller's mixing goes
        // on.
        if (std::fwrite(block, sizeof block[0], n, file_) != n) failed_ = true;
        done += n;
    }
    frames_ += frames;
}

bool WavWriter::Close(std::string& error) {
    if (!file_) return true;
    const uint64_t dataBytes = frames_ * static_cast<uint64_t>(channels_) * 2;
    // The RIFF size field holds dataBytes + 36 in 32 bits, hence the limit. At 192000 bytes a
    // second that is a little over six hours. The count itself is 64-bit, so it does not wrap
    // before this test.
    bool ok = !failed_ && dataBytes <= 0xffffffffu - 36;
    if (ok) {
        const WavHeader header = Header(rate_, channels_, static_cast<uint32_t>(dataBytes));
        ok = std::fseek(file_, 0, SEEK_SET) == 0 &&
             std::fwrite(header.data(), 1, header.size(), file_) == header.size();
    }
    // fclose stands first so that it runs even after an earlier failure. It also flushes buffered
    // data, so its own result counts.
    ok = std::fclose(file_) == 0 && ok;
    // Makes a second Close, such as the destructor's, return true without touching the file.
    file_ = nullptr;
    if (!ok) error = "cannot write '" + path_ + "' (disk full, or longer than a WAV file holds)";
    return ok;
}

}  // namespace engine
