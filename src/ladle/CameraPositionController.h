// CameraPositionController: places the game camera once, at start, between the two authored
// set-ups whose aspect ratios are nearest the screen's.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "ladle/CameraConfig.h"

namespace engine {
class Camera;
}

namespace pellimo {

struct CameraPlacement {
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation{engine::kIdentityRotation};
    float fov = 60.0f;  // whole degrees
    float t = 0.0f;     // the factor used, in [0, 1]
};

// Orders `configs` by their aspect's distance from `aspect` (ties keep list order); the nearest is
// a, the second b; t = |aspect - a| / |b - a| clamped to [0, 1] (0 when a and b have one aspect).
// Position and Euler angles are interpolated linearly (component by component), the field of view
// too, rounded to the nearest whole degree, halves to even. One config is used as it is; none
// gives the default placement.
CameraPlacement PlaceCamera(float aspect, const std::vector<CameraConfig>& configs);

class CameraPositionController : public engine::Component {
  public:
    CameraPositionController(engine::Camera* camera, std::vector<CameraConfig> configs)
        : camera_(camera), configs_(std::move(configs)) {}
    void Start() override;

  private:
    engine::Camera* camera_;
    std::vector<CameraConfig> configs_;
};

}  // namespace pellimo
