// Camera placement by aspect ratio.
#include "ladle/CameraPositionController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace pellimo {

// Ranks the set-ups by how close their aspect is to the screen's and blends the nearest two into
// one placement. PlaceCamera works from its arguments alone; Start passes it the camera's aspect
// and writes the result to the camera, so an aspect that changes later does not move it.
CameraPlacement PlaceCamera(float aspect, const std::vector<CameraConfig>& configs) {
    CameraPlacement placement;
    if (configs.empty()) return placement;
    std::vector<const CameraConfig*> order;
    for (const CameraConfig& c : configs) order.push_back(&c);
    std::stable_sort(
        order.begin(), order.end(), [aspect](const CameraConfig* x, const CameraConfig* y) {
            return std::fabs(aspect - x->GetAspect()) < std::fabs(aspect - y->GetAspect());
        });
    const CameraConfig& a = *order[0];
    const CameraConfig& b = order.size() > 1 ? *order[1] : a;
    const float span = std::fabs(b.GetAspect() - a.GetAspect());
    // Set-ups of aspect 0.5 and 0.75 on a 0.6 screen: a is 0.5, the span 0.25 and t = 0.1 / 0.25 =
    // 0.4. A zero span would divide by zero, so it takes a unchanged.
    const float t =
        span > 0.0f ? std::clamp(std::fabs(aspect - a.GetAspect()) / span, 0.0f, 1.0f) : 0.0f;
    placement.t = t;
    placement.position = glm::mix(a.position, b.position, t);
    placement.rotation = engine::EulerDegrees(glm::mix(a.rotation, b.rotation, t));
    const float fov =
        static_cast<float>(a.fov) + (static_cast<float>(b.fov) - static_cast<float>(a.fov)) * t;
    placement.fov = std::nearbyint(fov);  // the default rounding mode: halves to even
    return placement;
}

void CameraPositionController::Start() {
    if (!camera_) return;
    const CameraPlacement p = PlaceCamera(camera_->Aspect(), configs_);
    // Without set-ups the camera keeps its own pose instead of taking the default placement.
    if (configs_.empty()) return;
    camera_->transform().SetPosition(p.position);
    camera_->transform().SetRotation(p.rotation);
    camera_->fieldOfView = p.fov;
}

}  // namespace pellimo
