// HumanCensus: what the current wave's humans are doing, for reports and scenario tests: how
// many the wave started with, how many of those on the field are in each HumanState, how many
// were caught and how many escaped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "humans/HumanState.h"


namespace pellimo {

class LevelController;

struct HumanCensus {
    int32_t humansAtStart = 0;
    std::array<int32_t, kHumanStateCount> inState{};  // by HumanState value; leaving humans excluded
    int32_t onField = 0;
    int32_t caught = 0;   // the wave's points: targets and destroyer zones
    // Removed and counted, but not caught: escaped through exits. (After a crash removals no
    // longer count, so this stays where the crash left it.)
    int32_t escaped = 0;

    int32_t In(HumanState s) const { return inState[static_cast<size_t>(s)]; }
};

HumanCensus TakeHumanCensus(const LevelController& level);

}  // namespace pellimo
