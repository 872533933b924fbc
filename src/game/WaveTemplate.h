// WaveTemplate: the content of one wave file, from which a wave's scene objects are built when
// the wave begins. The humans listed here are placements; what a human is and does comes with
// the human controller, which fills these placements with real humans.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace pellimo {

struct WaveHumanPlacement {
    engine::Vector3 position{0.0f};
    bool isGold = false;  // a gold human earns a level coin when caught
    // A closed patrol route (world points, walked in order, the last back to the first); empty:
    // the human stands idle until the run starts.
    std::vector<engine::Vector3> patrolPath{};
};

// An optimised wave's layout group; the one named "GoldHumansParent" spawns gold humans.
struct WaveHumanParent {
    std::string name;
    std::vector<engine::Vector3> positions;
};

// An exit (humans escape into it) or a target (caught humans are delivered to it). `config`
// names its ExitConfig asset (content path; empty: the humans' default "exits/Exit.json").
struct WaveExit {
    engine::Vector3 position{0.0f};
    std::string config{};
};

// A moving or standing obstacle: a box of `size` at `position`, turned `yaw` degrees about the
// vertical, travelling its closed `path` (world points) as its ObstacleConfig (`config`) says.
struct WaveObstacle {
    std::string config{};
    engine::Vector3 position{0.0f};
    engine::Vector3 size{1.0f};
    float yaw = 0.0f;
    std::vector<engine::Vector3> path;
};

// A trigger box around (part of) the field: a human body part leaving it counts as caught.
struct WaveDestroyerZone {
    engine::Vector3 center{0.0f};
    engine::Vector3 size{1.0f};
};

// The field's rectangle on the ground: x and z of its two corners.
struct WaveBorders {
    engine::Vector2 leftBottom{-4.0f, 0.0f};  // smallest x and z (y holds z)
    engine::Vector2 rightTop{4.0f, 14.0f};    // largest x and z
};

struct WaveTemplate {
    std::string file;          // content-relative path, for messages
    int32_t successCount = 1;  // humans to collect; fewer when the wave ends fails the level
    bool isOptimised = false;  // humans come from layout groups, not placements
    std::vector<WaveHumanPlacement> humans;     // a regular wave's humans
    std::vector<WaveHumanParent> humanParents;  // an optimised wave's layout groups
    std::vector<WaveExit> exits;                // in child order; ties go to the earlier
    std::vector<WaveExit> targets;              // where caught humans are delivered
    std::vector<WaveObstacle> obstacles;
    std::vector<WaveDestroyerZone> destroyerZones;
    std::optional<WaveBorders> borders;  // absent: the level controller's field borders

    // Humans the wave puts on the field.
    int32_t HumanCount() const;
};

}  // namespace pellimo
