// HumanCensus: what the current wave's humans are doing, for reports and scenario tests: how
// many the wave started with, how many of those on the field are in each HumanState, how many
// were caught and how many escaped, and each one's state and place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "humans/HumanState.h"


namespace pellimo {

class LevelController;

// One human of the wave, on the field or in the ladle.
struct HumanSnapshot {
    int32_t id = -1;  // its number in the wave's spawn order, from 0
    HumanState state = HumanState::IDLE;
    float position[3] = {0, 0, 0};  // world position of its main body (rbs[0]), world units
};

struct HumanCensus {
    int32_t humansAtStart = 0;
    std::array<int32_t, kHumanStateCount> inState{};  // by HumanState value; leaving humans excluded
    int32_t onField = 0;
    int32_t caught = 0;   // the wave's points: targets and destroyer zones
    // Removed and counted, but not caught: escaped through exits, fallen off the field or with no
    // place to stand, counted as each is removed. (After a crash removals no longer count, so
    // this stays where the crash left it.)
    int32_t escaped = 0;
    // The wave's humans the level controller still counts as in play (on the field and in the
    // ladle); equals onField unless humans vanished uncounted (a crash clears the bowl silently).
    int32_t remaining = 0;
    std::vector<HumanSnapshot> each;  // the humans counted in onField, by id

    int32_t In(HumanState s) const { return inState[static_cast<size_t>(s)]; }
};

HumanCensus TakeHumanCensus(const LevelController& level);

}  // namespace pellimo
