// WallClock: the real calendar time. Only the window loop and the saved times read it; play
// runs on the engine's clocks. A run may start it at a chosen second (--now): it then moves
// with the engine's real-time clock (the fixed frame time headless), so replays see the same
// calendar.
#pragma once

#include <cstdint>

namespace engine {

struct LocalDateTime {
    int year = 1970;  // e.g. 2026
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;     // 0..23
    int minute = 0;   // 0..59
    int second = 0;   // 0..60 (leap second)
};

class WallClock {
  public:
    // Seconds since 1970-01-01 00:00 UTC.
    static int64_t UnixSeconds();
    // The local date and time of `unixSeconds` in the system's time zone.
    static LocalDateTime ToLocal(int64_t unixSeconds);
    static LocalDateTime Now() { return ToLocal(UnixSeconds()); }
    // Unix seconds of a local date and time in the system's time zone. Fields past their range
    // carry over (day 32 of January is the 1st of February), daylight saving as the zone has it
    // on that day.
    static int64_t FromLocal(const LocalDateTime& local);

    // From now on UnixSeconds() is `unixSeconds` plus the whole seconds of real time the current
    // runtime has run since this call (none running: `unixSeconds` stays).
    static void StartAt(int64_t unixSeconds);
    // Back to the system clock.
    static void UseSystemClock();
    static bool IsStarted();
};

}  // namespace engine
