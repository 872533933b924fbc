// PatrolPath: a closed route whose waypoints are this object's children, in child order (after
// the last comes the first). The gizmo fields only serve the editor drawing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace pellimo {

class PatrolPath : public engine::Component {
  public:
    float gizmoRadius = 0.1f;                        // [units], sphere at each waypoint
    engine::Vector4 gizmoColor{1.0f, 0.0f, 0.0f, 1.0f};  // red

    size_t WaypointCount() const { return transform().ChildCount(); }
    engine::Vector3 Waypoint(size_t index) const { return transform().GetChild(index).Position(); }
};

}  // namespace pellimo
