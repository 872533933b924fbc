// CameraConfig: one authored camera set-up, made for a screen of width:height proportions.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace pellimo {

struct CameraConfig {
    std::string file;   // content path, for messages
    int32_t width = 9;  // screen proportions the set-up was made for (> 0)
    int32_t height = 16;
    int32_t fov = 60;  // vertical field of view, degrees
    engine::Vector3 position{0.0f};
    engine::Vector3 rotation{0.0f};  // Euler angles, degrees

    float GetAspect() const { return static_cast<float>(width) / static_cast<float>(height); }
};

}  // namespace pellimo
