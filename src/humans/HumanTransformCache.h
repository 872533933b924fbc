// A cached pose of one human to create: world position and rotation, local scale (kept for the
// record; created humans keep their template's scale).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace pellimo {

struct HumanTransformCache {
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation{engine::kIdentityRotation};
    engine::Vector3 scale{1.0f};

    static HumanTransformCache From(const engine::Transform& t) {
        return {t.Position(), t.Rotation(), t.LocalScale()};
    }
};

}  // namespace pellimo
