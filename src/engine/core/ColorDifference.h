// Colour difference as the eye sees it: sRGB colours (channels 0..1) to CIE L*a*b* under the D65
// white, and the CIE76 distance between two Lab colours (dE 1 is about the smallest difference
// seen side by side; two flat patches 25 apart read as different colours at a glance).
#pragma once

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

inline Vector3 SrgbToLab(const Vector3& srgb) {
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    const float r = linear(srgb.x), g = linear(srgb.y), b = linear(srgb.z);
    // XYZ relative to the D65 white.
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    auto f = [](float t) { return t > 216.0f / 24389.0f ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f; };
    const float fx = f(x), fy = f(y), fz = f(z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

// CIE76 dE between two Lab colours.
inline float DeltaE76(const Vector3& labA, const Vector3& labB) {
    const Vector3 d = labA - labB;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// The dominant colour of a set of Lab colours: the mean of the most populated cell of a grid of
// `cell` dE units (ties go to the first cell in L, a, b order), and the share of the colours in it.
struct DominantColor {
    Vector3 lab{0.0f};
    float share = 0.0f;
};

inline DominantColor Dominant(const std::vector<Vector3>& labs, float cell = 12.0f) {
    struct Bin {
        Vector3 sum{0.0f};
        int count = 0;
    };
    std::map<std::tuple<int, int, int>, Bin> bins;
    for (const Vector3& c : labs) {
        Bin& bin = bins[{static_cast<int>(std::floor(c.x / cell)), static_cast<int>(std::floor(c.y / cell)),
                         static_cast<int>(std::floor(c.z / cell))}];
        bin.sum += c;
        ++bin.count;
    }
    const Bin* best = nullptr;
    for (const auto& [key, bin] : bins)
        if (!best || bin.count > best->count) best = &bin;
    if (!best) return {};
    return {best->sum / static_cast<float>(best->count), static_cast<float>(best->count) / static_cast<float>(labs.size())};
}

}  // namespace engine
