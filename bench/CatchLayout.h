// The field of the catch benchmarks (BM_CatchFrame and BM_CatchFrame_Raw): where the 20 humans
// to catch stand, where the 180 runners start, the exits they run to, and the finger's path that
// first drives the ladle into the crowd and then steers the full bowl in a figure-eight. Both
// benchmarks read it, so the game and the raw libraries carry the same bodies over the same field.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace bench::catchlayout {

constexpr int kRiders = 20;
constexpr int kRunners = 180;
constexpr int kFramesPerSecond = 60;
constexpr double kFrameTime = 1.0 / 60.0;

// The field: x from -20 to 20, z from -5 to 75 [units]; the ladle starts at z -2.835.
constexpr glm::vec2 kLeftBottom{-20.0f, -5.0f};
constexpr glm::vec2 kRightTop{20.0f, 75.0f};
// Exits along the far end; the middle one is straight ahead of the crowd to catch, so it flees
// in one body along the ladle's path.
constexpr std::array<glm::vec3, 5> kExits{{
    {-14.0f, 0.0f, 74.0f}, {-7.0f, 0.0f, 74.0f}, {0.0f, 0.0f, 74.0f}, {7.0f, 0.0f, 74.0f}, {14.0f, 0.0f, 74.0f}}};
// One target in a corner behind the ladle, out of the bowl's way (a wave needs one).
constexpr glm::vec3 kTarget{-19.0f, 0.0f, -4.0f};
// A destroyer zone over the whole field, as the shipped waves have one.
constexpr glm::vec3 kDestroyerCentre{0.0f, 2.0f, 35.0f};
constexpr glm::vec3 kDestroyerSize{44.0f, 8.0f, 84.0f};

// The crowd to catch: 5 across and 4 deep, 0.4 apart, just in front of the ladle's mouth.
inline std::vector<glm::vec3> CrowdToCatch() {
    std::vector<glm::vec3> out;
    for (int i = 0; i < kRiders; ++i)
        out.push_back({-0.8f + 0.4f * static_cast<float>(i % 5), 0.0f, 1.5f + 0.4f * static_cast<float>(i / 5)});
    return out;
}

// The runners: 9 rows of 20, 1.5 apart, far enough ahead that none reaches an exit for about
// 11 s of running at 3.2 units/s.
inline std::vector<glm::vec3> Runners() {
    std::vector<glm::vec3> out;
    for (int i = 0; i < kRunners; ++i)
        out.push_back({-14.25f + 1.5f * static_cast<float>(i % 20), 0.0f, 25.0f + 1.3f * static_cast<float>(i / 20)});
    return out;
}

// The field for `runners` runners (BM_CatchFrame/N runs N - kRiders): rows of 20 per 180 runners
// at the same spacing, about nine deep, so they keep the same density and the same run to the
// exits whatever their number; the field widens and holds an exit every 7 units across. At 180
// it is the field above.
struct SizedField {
    glm::vec2 leftBottom, rightTop;
    std::vector<glm::vec3> exits;
    glm::vec3 destroyerCentre, destroyerSize;
    std::vector<glm::vec3> runners;
};
inline SizedField FieldFor(int runners) {
    const int columns = 20 * ((runners + kRunners - 1) / kRunners);
    const float halfWidth = std::max(kRightTop.x, 0.75f * static_cast<float>(columns) + 6.0f);
    SizedField f;
    f.leftBottom = {-halfWidth, kLeftBottom.y};
    f.rightTop = {halfWidth, kRightTop.y};
    for (float x = 0.0f; x <= halfWidth - 6.0f; x += 7.0f) {
        f.exits.push_back({x, 0.0f, 74.0f});
        if (x > 0.0f) f.exits.push_back({-x, 0.0f, 74.0f});
    }
    f.destroyerCentre = kDestroyerCentre;
    f.destroyerSize = {2.0f * halfWidth + 4.0f, kDestroyerSize.y, kDestroyerSize.z};
    const float left = -0.75f * static_cast<float>(columns - 1);
    for (int i = 0; i < runners; ++i)
        f.runners.push_back({left + 1.5f * static_cast<float>(i % columns), 0.0f, 25.0f + 1.3f * static_cast<float>(i / columns)});
    return f;
}

// The finger, as fractions of the screen (origin bottom-left, y up), `t` seconds after the
// figure-eight began: centred on the screen, 0.2 screen heights wide each way, one loop in
// kLoopSeconds. A finger on a figure-eight moves the ladle on one too (about 2 units each way at
// 3 to 4 units/s) and never asks for a reversal, so the riders stay in.
constexpr double kLoopSeconds = 3.2;
constexpr float kLoopAmplitude = 0.2f;  // [screen heights]
inline glm::vec2 FigureEightFinger(double t, float aspect /* width / height */) {
    const double w = 2.0 * 3.14159265358979 / kLoopSeconds;
    const float x = kLoopAmplitude * static_cast<float>(std::sin(w * t)) / aspect;
    const float y = 0.5f * kLoopAmplitude * static_cast<float>(std::sin(2.0 * w * t));
    return {0.5f + x, 0.5f + y};
}

}  // namespace bench::catchlayout
