// sfx-synth: renders the game's sound effects from a recipe file, deterministically (same recipe,
// same bytes), to <out>/<name>.wav: 16-bit PCM mono.
//
//   sfx-synth RECIPE.json OUT_DIR
//
// A recipe names the sample rate, the loudness every clip is brought to (dB of its loudest 50 ms,
// A-weighted: as loud as heard, whatever its pitch), a peak ceiling (dBFS), and per clip its
// length, a noise seed and layers:
//   {"type": "tone", "at": s, "length": s, "freq": [from, to], "partials": [[ratio, gain, decay scale]...],
//    "attack": s, "decay": s, "release": s, "gain": g, "vibrato": [Hz, semitones]}
//       a pitch gliding exponentially from..to, as a sum of partials (default: one sine)
//   {"type": "noise", ..., "lowpass": [from, to], "highpass": Hz}   filtered white noise
//   {"type": "crackle", ..., "count": n, "grain": s, "bunch": k, "lowpass": [..], "highpass": Hz}
//       n short noise grains, each in a Hann window, at random times clustered towards the start
//       (k > 1) with random levels
// Every layer rises and falls on raised-cosine ramps (attack, release: no clicks), decays
// exponentially (decay 0: holds); the mix passes a 20 Hz high-pass (no offset), and the whole
// clip fades in and out over its first and last milliseconds, with 1.5 ms of exact silence at
// each end ("silentEnds"). Randomness is our own
// xorshift, seeded per clip, so the files are the same on every machine with the same floating
// point.
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/WavWriter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    double Uniform() {  // 0..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 4294967296.0;
    }
    double Bipolar() { return Uniform() * 2.0 - 1.0; }
};

// Topology-preserving state-variable filter, cutoff set per sample.
struct Filter {
    double ic1 = 0, ic2 = 0;
    // Returns {lowpass, highpass}.
    std::pair<double, double> Step(double x, double cutoff, double rate) {
        cutoff = std::fmin(std::fmax(cutoff, 10.0), rate * 0.45);
        const double g = std::tan(kPi * cutoff / rate);
        const double k = 1.4142135623730951;  // Q = 0.707
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return {v2, x - k * v1 - v2};
    }
};

double Ramp(double t, double length) {  // raised cosine 0..1 over `length`
    if (length <= 0 || t >= length) return 1.0;
    if (t <= 0) return 0.0;
    return 0.5 - 0.5 * std::cos(kPi * t / length);
}

struct Layer {
    std::string type;
    double at = 0, length = 0.1, attack = 0.002, decay = 0, release = 0.01, gain = 1;
    double freqFrom = 440, freqTo = 440;
    std::vector<std::array<double, 3>> partials{{1.0, 1.0, 1.0}};
    double vibratoRate = 0, vibratoDepth = 0;
    double lowFrom = 0, lowTo = 0, highpass = 0;
    int count = 0;
    double grain = 0.004, bunch = 1;
};

double Get(const nlohmann::json& j, const char* name, double fallback) {
    return j.contains(name) ? j.at(name).get<double>() : fallback;
}

Layer ReadLayer(const nlohmann::json& j) {
    Layer l;
    l.type = j.at("type").get<std::string>();
    l.at = Get(j, "at", 0);
    l.length = Get(j, "length", 0.1);
    l.attack = std::fmax(Get(j, "attack", 0.002), 0.001);
    l.decay = Get(j, "decay", 0);
    l.release = std::fmax(Get(j, "release", 0.01), 0.002);
    l.gain = Get(j, "gain", 1);
    if (j.contains("freq")) {
        l.freqFrom = j["freq"].at(0).get<double>();
        l.freqTo = j["freq"].size() > 1 ? j["freq"].at(1).get<double>() : l.freqFrom;
    }
    if (j.contains("partials")) {
        l.partials.clear();
        for (const auto& p : j["partials"])
            l.partials.push_back({p.at(0).get<double>(), p.at(1).get<double>(), p.size() > 2 ? p.at(2).get<double>() : 1.0});
    }
    if (j.contains("vibrato")) {
        l.vibratoRate = j["vibrato"].at(0).get<double>();
        l.vibratoDepth = j["vibrato"].at(1).get<double>();
    }
    if (j.contains("lowpass")) {
        l.lowFrom = j["lowpass"].at(0).get<double>();
        l.lowTo = j["lowpass"].size() > 1 ? j["lowpass"].at(1).get<double>() : l.lowFrom;
    }
    l.highpass = Get(j, "highpass", 0);
    l.count = static_cast<int>(Get(j, "count", 0));
    l.grain = Get(j, "grain", 0.004);
    l.bunch = Get(j, "bunch", 1);
    return l;
}

double Envelope(const Layer& l, double t) {
    double e = Ramp(t, l.attack) * Ramp(l.length - t, l.release);
    if (l.decay > 0) e *= std::exp(-t / l.decay);
    return e;
}

void RenderTone(const Layer& l, double rate, std::vector<double>& out) {
    const size_t start = static_cast<size_t>(std::lround(l.at * rate));
    const size_t n = static_cast<size_t>(std::lround(l.length * rate));
    std::vector<double> phase(l.partials.size(), 0.0);
    for (size_t i = 0; i < n && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double f = l.freqFrom * std::pow(l.freqTo / l.freqFrom, t / l.length);
        if (l.vibratoRate > 0) f *= std::pow(2.0, l.vibratoDepth / 12.0 * std::sin(2 * kPi * l.vibratoRate * t));
        double s = 0;
        for (size_t p = 0; p < l.partials.size(); ++p) {
            const auto& [ratio, gain, decayScale] = l.partials[p];
            const double pf = f * ratio;
            phase[p] += 2 * kPi * pf / rate;
            if (pf >= rate * 0.45) continue;  // above what the rate can carry: left out, no aliasing
            double e = gain;
            if (l.decay > 0 && decayScale != 1.0) e *= std::exp(-t / (l.decay * decayScale)) / std::exp(-t / l.decay);
            s += e * std::sin(phase[p]);
        }
        out[start + i] += l.gain * Envelope(l, t) * s;
    }
}

void RenderNoise(const Layer& l, double rate, Noise& noise, std::vector<double>& out) {
    const size_t start = static_cast<size_t>(std::lround(l.at * rate));
    const size_t n = static_cast<size_t>(std::lround(l.length * rate));
    Filter low, high;
    for (size_t i = 0; i < n && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double x = noise.Bipolar();
        if (l.lowFrom > 0) x = low.Step(x, l.lowFrom * std::pow(l.lowTo / l.lowFrom, t / l.length), rate).first;
        if (l.highpass > 0) x = high.Step(x, l.highpass, rate).second;
        out[start + i] += l.gain * Envelope(l, t) * x;
    }
}

void RenderCrackle(const Layer& l, double rate, Noise& noise, std::vector<double>& out) {
    const size_t grain = static_cast<size_t>(std::lround(l.grain * rate));
    for (int g = 0; g < l.count; ++g) {
        const double when = l.at + l.length * std::pow(noise.Uniform(), l.bunch);
        const double level = 0.3 + 0.7 * noise.Uniform();
        const size_t start = static_cast<size_t>(std::lround(when * rate));
        Filter low, high;
        const double fade = std::exp(-(when - l.at) / (l.decay > 0 ? l.decay : 1e9));
        for (size_t i = 0; i < grain && start + i < out.size(); ++i) {
            double x = noise.Bipolar();
            if (l.lowFrom > 0) x = low.Step(x, l.lowFrom, rate).first;
            if (l.highpass > 0) x = high.Step(x, l.highpass, rate).second;
            const double hann = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / static_cast<double>(grain));
            out[start + i] += l.gain * level * fade * hann * x;
        }
    }
}

// The clip as the ear weighs it on a small speaker (the A-weighting curve: 0 dB at 1 kHz, -19 dB
// at 100 Hz, -30 dB at 50 Hz, -4 dB at 10 kHz): four first-order high-passes (20.6 Hz twice,
// 107.7 Hz, 737.9 Hz) and two low-passes (12194 Hz twice), each by the bilinear transform.
std::vector<double> AWeighted(const std::vector<double>& s, double rate) {
    struct Section {
        double b0, b1, a1;
        double x1 = 0, y1 = 0;
        double Step(double x) {
            const double y = b0 * x + b1 * x1 - a1 * y1;
            x1 = x;
            y1 = y;
            return y;
        }
        double GainAt(double hz, double rate) const {
            const std::complex<double> z = std::polar(1.0, -2 * kPi * hz / rate);  // z^-1
            return std::abs((b0 + b1 * z) / (1.0 + a1 * z));
        }
    };
    const double k = 2 * rate;
    auto highPass = [k](double hz) {
        const double w = 2 * kPi * hz;
        return Section{k / (k + w), -k / (k + w), (w - k) / (k + w)};
    };
    auto lowPass = [k](double hz) {
        const double w = 2 * kPi * hz;
        return Section{w / (k + w), w / (k + w), (w - k) / (k + w)};
    };
    std::vector<Section> sections{highPass(20.598997), highPass(20.598997), highPass(107.65265),
                                  highPass(737.86223), lowPass(12194.217), lowPass(12194.217)};
    double gain = 1;
    for (const Section& section : sections) gain *= section.GainAt(1000, rate);
    std::vector<double> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        double x = s[i];
        for (Section& section : sections) x = section.Step(x);
        out[i] = x / gain;
    }
    return out;
}

double Loudest(const std::vector<double>& s, double rate) {  // RMS of the loudest 50 ms
    const size_t window = static_cast<size_t>(rate * 0.05), hop = static_cast<size_t>(rate * 0.01);
    double best = 0;
    for (size_t at = 0; at + window <= s.size(); at += hop) {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i) sum += s[i] * s[i];
        best = std::fmax(best, std::sqrt(sum / static_cast<double>(window)));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sfx-synth RECIPE.json OUT_DIR\n");
        return 2;
    }
    nlohmann::json recipe;
    try {
        std::ifstream in(argv[1]);
        recipe = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sfx-synth: %s: %s\n", argv[1], e.what());
        return 1;
    }
    const int rate = recipe.at("rate").get<int>();
    const double loudness = std::pow(10.0, recipe.at("loudness").get<double>() / 20.0);
    const double ceiling = std::pow(10.0, recipe.at("peak").get<double>() / 20.0);
    const double edge = recipe.value("edgeFade", 0.003);
    // Silence before the first layer and after the fade-out: the clip's ends are exact zeros.
    const double lead = recipe.value("silentEnds", 0.0015);
    for (const auto& clip : recipe.at("clips")) {
        const std::string name = clip.at("name").get<std::string>();
        const double length = clip.at("length").get<double>();
        Noise noise(clip.value("seed", 1u));
        std::vector<double> s(static_cast<size_t>(std::lround((length + 2 * lead) * rate)), 0.0);
        try {
            for (const auto& j : clip.at("layers")) {
                Layer l = ReadLayer(j);
                l.at += lead;
                if (l.type == "tone") RenderTone(l, rate, s);
                else if (l.type == "noise") RenderNoise(l, rate, noise, s);
                else if (l.type == "crackle") RenderCrackle(l, rate, noise, s);
                else throw std::runtime_error("unknown layer type '" + l.type + "'");
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "sfx-synth: %s: clip %s: %s\n", argv[1], name.c_str(), e.what());
            return 1;
        }
        // No offset or rumble below hearing to eat the headroom: a 20 Hz high-pass over the clip.
        {
            Filter dc;
            for (double& x : s) x = dc.Step(x, 20.0, rate).second;
        }
        // Even loudness as heard (A-weighted), under the ceiling, then silent ends.
        double peak = 0;
        for (double x : s) peak = std::fmax(peak, std::fabs(x));
        const double loud = Loudest(AWeighted(s, rate), rate);
        double scale = loud > 0 ? loudness / loud : 0;
        if (peak * scale > ceiling) scale = ceiling / peak;
        const double fade = edge * rate, quiet = lead * rate;
        for (size_t i = 0; i < s.size(); ++i) {
            const double fromStart = static_cast<double>(i) - quiet;
            const double fromEnd = static_cast<double>(s.size() - 1 - i) - quiet;
            s[i] *= scale * Ramp(fromStart, fade) * Ramp(fromEnd, fade);
        }
        std::vector<float> samples(s.begin(), s.end());
        const std::string path = std::string(argv[2]) + "/" + name + ".wav";
        engine::WavWriter writer;
        std::string error;
        if (!writer.Open(path, rate, 1, error)) {
            std::fprintf(stderr, "sfx-synth: %s\n", error.c_str());
            return 1;
        }
        writer.Write(samples.data(), samples.size());
        if (!writer.Close(error)) {
            std::fprintf(stderr, "sfx-synth: %s\n", error.c_str());
            return 1;
        }
        std::printf("%-30s %.4f s  loudest 50 ms %6.1f dBFS, %6.1f dB(A)  peak %6.1f dBFS%s\n", name.c_str(),
                    static_cast<double>(s.size()) / rate, 20 * std::log10(std::fmax(Loudest(s, rate), 1e-9)),
                    20 * std::log10(std::fmax(Loudest(AWeighted(s, rate), rate), 1e-9)), 20 * std::log10(std::fmax(peak * scale, 1e-9)),
                    peak * scale >= ceiling * 0.999 && loud * scale < loudness * 0.999 ? "  (held by the peak ceiling)" : "");
    }
    return 0;
}
