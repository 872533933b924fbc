// BonePosition: one bone's authored stand-up poses (the first frame of the face-down and the
// face-up stand-up clips), which the ragdoll-to-animation blend moves the bone towards.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pellimo {

struct BonePose {
    engine::Vector3 localPosition{0.0f};
    engine::Quaternion localRotation{engine::kIdentityRotation};
};

class BonePosition : public engine::Component {
  public:
    BonePose standUpFace;  // lying on the face
    BonePose standUpBack;  // lying on the back
};

}  // namespace pellimo
