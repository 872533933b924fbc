// HumanParent: an optimised wave's layout group, the cached poses of the humans to create under
// it, in creation order. The one named "GoldHumansParent" creates gold humans.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "humans/HumanTransformCache.h"

namespace pellimo {

class HumanParent : public engine::Component {
  public:
    static constexpr const char* GOLD_PARENT_NAME = "GoldHumansParent";

    engine::Vector4 gizmoColor{0.0f, 0.0f, 1.0f, 1.0f};  // editor drawing only
    float gizmoRadius = 0.1f;                           // editor drawing only
    std::vector<HumanTransformCache> humanTransforms;

    void AddHumanTransformCache(const HumanTransformCache& cache) { humanTransforms.push_back(cache); }
};

}  // namespace pellimo
