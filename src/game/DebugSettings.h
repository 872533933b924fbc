// DebugSettings: a developer's start level and wave, both counted from 1. Given (by the --level
// flag), it overrides the saved level at launch.
#pragma once

#include <cstdint>

namespace pellimo {

struct DebugSettings {
    int32_t level = 1;  // 1 .. 2147483646
    int32_t wave = 1;   // 1 .. waves of that level
};

}  // namespace pellimo
