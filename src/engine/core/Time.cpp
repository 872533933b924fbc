// Time: the static facade over the current Runtime's clocks.
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
// The current Runtime is looked up on each call, so nothing here goes stale when another becomes
// current.
TimeState& Clock() { return Runtime::Current().Clock(); }
}  // namespace

float Time::DeltaTime() {
    const TimeState& t = Clock();
    // With the default step this is 0.02 inside a fixed step, however long the frame was.
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return Clock().unscaledDeltaTime; }
float Time::TimeScale() { return Clock().timeScale; }
// A scale of -0.5 becomes 0, which stops game time; there is no upper limit.
void Time::SetTimeScale(float scale) { Clock().timeScale = std::max(0.0f, scale); }
double Time::GameTime() {
    const TimeState& t = Clock();
    // Switches on the same flag as DeltaTime, so the time and the delta belong to the same clock.
    return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::UnscaledTime() { return Clock().unscaledTime; }
double Time::RealtimeSinceStartup() { return Clock().realtime; }
float Time::FixedDeltaTime() { return Clock().fixedDeltaTime; }
double Time::FixedTime() { return Clock().fixedTime; }
int64_t Time::FrameCount() { return Clock().frameCount; }
bool Time::InFixedStep() { return Clock().inFixedStep; }
int Time::TargetFrameRate() { return Clock().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Clock().targetFrameRate = fps; }

}  // namespace engine
