// The whole saved progress as one JSON object, for `pellimo --print-saves` and for comparing
// saves in tests and fuzz targets. Each value is under its settings key or file name, in the form
// it is saved in: ints as numbers, 64-bit times as decimal texts, switches as 1 or 0, last-used
// items as member names, lists as arrays of member names, exclamation states as their state
// texts, the user id as text:
//   {"COINS_KEY":12, ..., "LAST_HOURLY_BONUS_CLICK_TIME":"0", ..., "Sound":1, ...,
//    "USER_ID_KEY":"...", "humans_skins":["DEFAULT"], ..., "exclamation_points":[]}
#pragma once

#include <string>

#include "storage/PlayerProgressRepository.h"

namespace pellimo {

// `indent` < 0: compact, one line.
std::string ProgressAsJson(const PlayerProgressRepository& repo, int indent = -1);

}  // namespace pellimo
