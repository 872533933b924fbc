// WaveTemplate: the content of one wave file, from which a wave's scene objects are built when
// the wave begins. The humans listed here are placements; what a human is and does comes with
// the human controller, which fills these placements with real humans.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace pellimo {

struct WaveHumanPlacement {
    engine::Vector3 position{0.0f};
    bool isGold = false;  // a gold human earns a level coin when caught
};

// An optimised wave's layout group; the one named "GoldHumansParent" spawns gold humans.
struct WaveHumanParent {
    std::string name;
    std::vector<engine::Vector3> positions;
};

struct WaveExit {
    engine::Vector3 position{0.0f};
};

struct WaveTemplate {
    std::string file;          // content-relative path, for messages
    int32_t successCount = 1;  // humans to collect; fewer when the wave ends fails the level
    bool isOptimised = false;  // humans come from layout groups, not placements
    std::vector<WaveHumanPlacement> humans;     // a regular wave's humans
    std::vector<WaveHumanParent> humanParents;  // an optimised wave's layout groups
    std::vector<WaveExit> exits;                // in child order; ties go to the earlier

    // Humans the wave puts on the field.
    int32_t HumanCount() const;
};

}  // namespace pellimo
