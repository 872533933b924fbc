// The clocks of the running game: scaled game time (stops at time scale 0), unscaled and real
// time, the fixed physics step, and the frame counter. Real time is advanced only by the frame
// loop: by the wall clock in a window, by the fixed frame time headless.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    double realtime = 0.0;       // seconds since start-up, advanced by each frame's real delta
    double unscaledTime = 0.0;   // same as realtime, kept separately for clarity of intent
    double time = 0.0;           // game time, sum of scaled frame deltas
    double fixedTime = 0.0;      // game time of the last fixed step
    double accumulator = 0.0;    // scaled time not yet covered by fixed steps
    float deltaTime = 0.0f;      // scaled frame delta
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is counted as this long in game time
    int maxFixedStepsPerFrame = 8;
    int targetFrameRate = 60;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

// Static view of the current Runtime's clocks, the way components read them.
class Time {
public:
    // Scaled frame delta; inside FixedUpdate the fixed step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    // Negative scales are clamped to 0.
    static void SetTimeScale(float scale);
    // Game time in seconds; inside FixedUpdate the time of the fixed step.
    static double GameTime();
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    static float FixedDeltaTime();
    static double FixedTime();
    static int64_t FrameCount();
    static bool InFixedStep();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
