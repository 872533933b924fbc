// Timer texts of the game screen: the bonus level's countdown label.
#pragma once

#include <string>

namespace pellimo {

// "ss:f": the seconds component of `seconds` (rounded to the millisecond) as two digits, whole
// minutes not shown, a colon, then the tenths cut off, not rounded: 7.25 -> "07:2",
// 0.05 -> "00:0", 65.5 -> "05:5". A negative or non-finite time reads "00:0".
std::string BonusTimerText(float seconds);

}  // namespace pellimo
