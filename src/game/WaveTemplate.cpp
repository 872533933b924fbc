// Wave content queries.
#include "game/WaveTemplate.h"

namespace pellimo {

// Counts single placements for a regular wave, or sums every layout group's positions for an
// optimised one.
int32_t WaveTemplate::HumanCount() const {
    if (!isOptimised) return static_cast<int32_t>(humans.size());
    size_t count = 0;
    for (const WaveHumanParent& parent : humanParents) count += parent.positions.size();
    return static_cast<int32_t>(count);
}

}  // namespace pellimo
