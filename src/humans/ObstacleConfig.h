// ObstacleConfig: one kind of obstacle: deadly or not, how it travels its path and turns.
#pragma once

#include <cstdint>
#include <string>

namespace pellimo {

enum class RotateType : int32_t { RotateToTheNextWaypoint = 0, RotateAroundItSelf = 1 };

struct ObstacleConfig {
    std::string file;  // content path, for messages
    bool isDeadly = false;  // crashes the ladle on contact
    float speed = 0.0f;     // [units/s] along the path; 0: it does not travel
    RotateType rotateType = RotateType::RotateToTheNextWaypoint;
    // RotateAroundItSelf: degrees per frame; RotateToTheNextWaypoint: turning factor per second.
    // 0: no turning.
    float rotSpeed = 0.0f;
    float stopTime = 0.0f;  // [s] waited at each reached waypoint, >= 0
};

}  // namespace pellimo
