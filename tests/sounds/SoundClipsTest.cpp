// The game's clips under content/sounds: tools/sfx-synth renders exactly the committed files from
// its recipe, and each file is a short, clean, even-level clip unlike the others: 16-bit mono
// PCM, at most 1 s (the caught-human jingle under 0.4 s, the fireworks 3 to 5 s), peaks at most
// -1 dBFS, silent first and last milliseconds, no offset from zero, little energy above 8 kHz,
// loudest 50 ms (A-weighted, as heard) within 1.5 dB of the others', and a spectrum of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/TempFolder.h"
#include "services/SoundConfig.h"
#include "support/ProgramRun.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;

const std::filesystem::path kSounds = std::filesystem::path(PELLIMO_SOURCE_DIR) / "content" / "sounds";

struct Wav {
    std::string riff, wave, fmt, data;
    uint32_t format = 0, channels = 0, rate = 0, bits = 0, dataBytes = 0;
    std::vector<double> samples;  // -1..1
    double Seconds() const { return static_cast<double>(samples.size()) / rate; }
};

uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

Wav ReadWav(const std::filesystem::path& path) {
    const std::string b = ReadFile(path);
    Wav w;
    if (b.size() < 44) return w;
    w.riff = b.substr(0, 4);
    w.wave = b.substr(8, 4);
    w.fmt = b.substr(12, 4);
    w.format = Le(b, 20, 2);
    w.channels = Le(b, 22, 2);
    w.rate = Le(b, 24, 4);
    w.bits = Le(b, 34, 2);
    w.data = b.substr(36, 4);
    w.dataBytes = Le(b, 40, 4);
    for (size_t at = 44; at + 1 < b.size(); at += 2)
        w.samples.push_back(static_cast<int16_t>(Le(b, at, 2)) / 32768.0);
    return w;
}

double Db(double level) { return 20.0 * std::log10(std::max(level, 1e-12)); }

double LoudestDb(const Wav& w) {  // RMS of the loudest 50 ms
    const size_t window = w.rate / 20, hop = w.rate / 100;
    double best = 0;
    for (size_t at = 0; at + window <= w.samples.size(); at += hop) {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i) sum += w.samples[i] * w.samples[i];
        best = std::max(best, std::sqrt(sum / static_cast<double>(window)));
    }
    return Db(best);
}

void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * M_PI / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wn = 1;
            for (size_t k = 0; k < len / 2; ++k, wn *= w) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// The A-weighting curve's gain at `hz` (the standard closed form), 1 at 1 kHz.
double AWeight(double hz) {
    auto ra = [](double f) {
        const double f2 = f * f;
        return 12194.0 * 12194.0 * f2 * f2 /
               ((f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) * (f2 + 12194.0 * 12194.0));
    };
    return ra(hz) / ra(1000.0);
}

// RMS of the loudest 50 ms as the ear weighs it: the clip A-weighted in the frequency domain
// (zero phase, padded well past its end), then windowed as LoudestDb does; in dB.
double LoudestWeightedDb(const Wav& w) {
    size_t size = 1;
    while (size < 2 * w.samples.size()) size <<= 1;
    std::vector<std::complex<double>> spectrum(size);
    for (size_t i = 0; i < w.samples.size(); ++i) spectrum[i] = w.samples[i];
    Fft(spectrum);
    for (size_t k = 0; k < size; ++k) {
        // Weighted, then conjugated: a second forward transform gives back the time signal.
        spectrum[k] = std::conj(spectrum[k] * AWeight(static_cast<double>(std::min(k, size - k)) * w.rate / static_cast<double>(size)));
    }
    Fft(spectrum);
    Wav weighted;
    weighted.rate = w.rate;
    for (size_t i = 0; i < w.samples.size(); ++i) weighted.samples.push_back(spectrum[i].real() / static_cast<double>(size));
    return LoudestDb(weighted);
}

// Calls `bin(hz, power)` for every bin but the constant one of each half-overlapping 2048-sample
// Hann-windowed frame of the clip: the short-time spectrum both measures below sum over.
template <typename Bin>
void ForEachSpectrumBin(const Wav& w, Bin bin) {
    constexpr size_t kSize = 2048;
    std::vector<std::complex<double>> frame(kSize);
    for (size_t at = 0; at + kSize <= w.samples.size(); at += kSize / 2) {
        for (size_t i = 0; i < kSize; ++i)
            frame[i] = w.samples[at + i] * (0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / kSize));
        Fft(frame);
        for (size_t k = 1; k < kSize / 2; ++k) bin(static_cast<double>(k) * w.rate / kSize, std::norm(frame[k]));
    }
}

// The share of the clip's energy above `hz` (a hiss a listener hears as harsh).
double ShareAbove(const Wav& w, double hz) {
    double above = 0, total = 0;
    ForEachSpectrumBin(w, [&](double binHz, double power) {
        total += power;
        if (binHz > hz) above += power;
    });
    return total > 0 ? above / total : 0;
}

// Power in 24 bands spaced evenly in pitch from 60 Hz to 16 kHz, over the whole clip, as shares.
std::vector<double> Spectrum(const Wav& w) {
    constexpr int kBands = 24;
    std::vector<double> bands(kBands, 0.0);
    ForEachSpectrumBin(w, [&](double hz, double power) {
        const double position = std::log(hz / 60.0) / std::log(16000.0 / 60.0) * kBands;
        if (position >= 0 && position < kBands) bands[static_cast<size_t>(position)] += power;
    });
    double total = 0;
    for (double b : bands) total += b;
    for (double& b : bands) b /= total;
    return bands;
}

std::map<std::string, Wav> CommittedClips() {
    std::map<std::string, Wav> clips;
    for (const pellimo::SoundConfigField& field : pellimo::kSoundConfigFields)
        clips[field.name] = ReadWav(kSounds / (std::string(field.name) + ".wav"));
    return clips;
}

TEST(SoundClips, SfxSynthRendersExactlyTheCommittedFiles) {
    TempFolder out;
    const pellimo::ProgramRun run = pellimo::RunCommand(std::string(SFX_SYNTH_BINARY) + " " + PELLIMO_SOURCE_DIR +
                                                       "/tools/sfx-synth/sounds.json " + out.Path().string() + " 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::set<std::string> expected;
    for (const pellimo::SoundConfigField& field : pellimo::kSoundConfigFields) expected.insert(std::string(field.name) + ".wav");
    EXPECT_EQ(testing_support::ListFolder(out.Path()), expected) << "one clip per SoundConfig field";
    for (const std::string& name : expected)
        EXPECT_TRUE(ReadFile(out / name) == ReadFile(kSounds / name)) << name << " differs from the committed file";
}

TEST(SoundClips, EachIsShortCleanAndAsLoudAsTheOthers) {
    const std::map<std::string, Wav> clips = CommittedClips();
    std::vector<double> loudness;
    for (const auto& [name, w] : clips) loudness.push_back(LoudestWeightedDb(w));
    std::sort(loudness.begin(), loudness.end());
    const double median = loudness[loudness.size() / 2];
    for (const auto& [name, w] : clips) {
        SCOPED_TRACE(name);
        EXPECT_EQ(w.riff + w.wave + w.fmt + w.data, "RIFFWAVEfmt data");
        EXPECT_EQ(w.format, 1u) << "PCM";
        EXPECT_EQ(w.channels, 1u);
        EXPECT_EQ(w.bits, 16u);
        EXPECT_EQ(w.rate, 44100u);
        EXPECT_EQ(w.dataBytes, w.samples.size() * 2);
        if (name == "fireworksLevelCompleteScreen") {
            EXPECT_GE(w.Seconds(), 3.0);
            EXPECT_LE(w.Seconds(), 5.0);
        } else {
            EXPECT_LE(w.Seconds(), name == "commonHumanReachTarget" ? 0.4 : 1.0);
        }
        double peak = 0;
        for (double s : w.samples) peak = std::max(peak, std::fabs(s));
        EXPECT_LE(Db(peak), -1.0);
        // Starts and ends on silence: no click at either end.
        const size_t ms = w.rate / 1000;
        EXPECT_EQ(w.samples.front(), 0.0);
        EXPECT_EQ(w.samples.back(), 0.0);
        for (size_t i = 0; i < ms; ++i) {
            EXPECT_LE(Db(std::fabs(w.samples[i])), -50.0) << "sample " << i;
            EXPECT_LE(Db(std::fabs(w.samples[w.samples.size() - 1 - i])), -50.0) << "sample from the end " << i;
        }
        // As loud as the others as heard: a low boom and a high chime of the same level are not.
        EXPECT_NEAR(LoudestWeightedDb(w), median, 1.5);
        EXPECT_GE(LoudestDb(w), -20.0) << "far too quiet";
        double sum = 0;
        for (double s : w.samples) sum += s;
        EXPECT_LE(std::fabs(sum / static_cast<double>(w.samples.size())), 1e-3) << "an offset from zero";
        EXPECT_LE(ShareAbove(w, 8000.0), 0.02) << "hiss above 8 kHz";
    }
}

TEST(SoundClips, NoTwoHaveTheSameSpectrum) {
    const std::map<std::string, Wav> clips = CommittedClips();
    std::map<std::string, std::vector<double>> spectra;
    for (const auto& [name, w] : clips) spectra[name] = Spectrum(w);
    for (auto a = spectra.begin(); a != spectra.end(); ++a) {
        for (auto b = std::next(a); b != spectra.end(); ++b) {
            double distance = 0;  // total variation: 0 same shape, 1 nothing in common
            for (size_t i = 0; i < a->second.size(); ++i) distance += std::fabs(a->second[i] - b->second[i]) / 2;
            EXPECT_GE(distance, 0.25) << a->first << " and " << b->first;
        }
    }
}

}  // namespace
