// WallClock: system calendar time.
#include "engine/platform/WallClock.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Gives the calendar time from one of two sources: the system's realtime clock, or a start second
// in `started` that advances with the engine's real time. StartAt() and UseSystemClock() switch
// between them, and UnixSeconds() picks the source on each call. ToLocal() and FromLocal() convert
// through the C library and ignore `started`.
struct StartedClock {
    int64_t unixSeconds = 0;
    double realtimeAtStart = 0.0;
};
std::optional<StartedClock> started;

double RealtimeNow() { return Runtime::HasCurrent() ? Time::RealtimeSinceStartup() : 0.0; }

}  // namespace

void WallClock::StartAt(int64_t unixSeconds) { started = StartedClock{unixSeconds, RealtimeNow()}; }
void WallClock::UseSystemClock() { started.reset(); }
bool WallClock::IsStarted() { return started.has_value(); }

int64_t WallClock::UnixSeconds() {
    if (started) {
        // A reading below the saved one, such as 0.0 once no runtime is current, must not move the
        // calendar backwards: saved 50.0, read 0.0 gives 0, not -50.
        const double elapsed = std::max(0.0, RealtimeNow() - started->realtimeAtStart);
        return started->unixSeconds + static_cast<int64_t>(std::floor(elapsed));
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec);
}

LocalDateTime WallClock::ToLocal(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    ::localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

int64_t WallClock::FromLocal(const LocalDateTime& local) {
    std::tm t{};
    t.tm_year = local.year - 1900;
    t.tm_mon = local.month - 1;
    t.tm_mday = local.day;
    t.tm_hour = local.hour;
    t.tm_min = local.minute;
    t.tm_sec = local.second;
    // Negative makes mktime work out daylight saving for that date itself.
    t.tm_isdst = -1;
    return static_cast<int64_t>(::mktime(&t));
}

}  // namespace engine
