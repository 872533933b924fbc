// The labels of a human's state machine and how a knocked-off ragdoll decides to get up.
#pragma once

#include <cstdint>

namespace pellimo {

enum class HumanState : int32_t {
    PATROL = 0,
    IDLE = 1,
    RUN = 2,
    INSIDE_LADLE = 3,
    RAGDOLL_OUTSIDE_LADLE = 4,
    BLEND_TO_ANIM = 5,
    STANDING_UP = 6,
    GRAVITY = 7,
};

inline constexpr int kHumanStateCount = 8;

// The label as written in reports ("PATROL", ...).
const char* HumanStateName(HumanState state);

// TIME: a fixed time after the knock-off; VELOCITY: once the main rigid body has come to rest.
enum class RunStateSwitchStrategy : int32_t { TIME = 0, VELOCITY = 1 };

}  // namespace pellimo
