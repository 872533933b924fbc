// The hourly bonus button's cooldown arithmetic: how long the button stays locked after a bonus,
// and the countdown text it shows meanwhile.
#pragma once

#include <cstdint>
#include <string>

namespace pellimo {

// "mm:ss" of a whole-second remaining time, minutes counted whole (hours are folded into them):
// 3599 -> "59:59", 3600 -> "60:00", 5 -> "00:05". A negative time reads "00:00".
std::string CooldownText(int wholeSeconds);

// Seconds [0, timeout] the bonus stays locked at Unix time `now` [s] after one granted at
// `lastClick` [s] (0: never granted) with a cooldown of `timeout` seconds. A bonus stamped ahead
// of `now` (taken while the device clock ran ahead, then set right) locks for the full timeout,
// never longer: the stamp itself is left as it was stored.
float CooldownLeft(int64_t lastClick, int64_t now, float timeout);

}  // namespace pellimo
