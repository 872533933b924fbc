// DebugDraw: spheres and boxes as line outlines.
#include "engine/core/DebugDraw.h"

#include <cmath>

namespace engine {

// Draws three circles around the centre, one per axis, each of 16 segments: 48 lines in all.
void DebugDraw::Sphere(const Vector3& center, float radius, const Vector4& color) {
    constexpr int kSegments = 16;
    for (int axis = 0; axis < 3; ++axis) {
        for (int i = 0; i < kSegments; ++i) {
            float a0 = 6.2831853f * static_cast<float>(i) / kSegments;
            float a1 = 6.2831853f * static_cast<float>(i + 1) / kSegments;
            auto point = [&](float a) {
                Vector3 p(0.0f);
                // The circle lies in the plane of the other two axes: axis 0 fills y and z, axis 1
                // z and x, axis 2 x and y.
                p[(axis + 1) % 3] = std::cos(a) * radius;
                p[(axis + 2) % 3] = std::sin(a) * radius;
                return center + p;
            };
            Line(point(a0), point(a1), color);
        }
    }
}

void DebugDraw::Box(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                    const Vector4& color) {
    Vector3 corners[8];
    // Each bit of i picks the sign on one axis: i = 5 (binary 101) is +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        Vector3 local((i & 1) ? halfExtents.x : -halfExtents.x, (i & 2) ? halfExtents.y : -halfExtents.y,
                      (i & 4) ? halfExtents.z : -halfExtents.z);
        corners[i] = center + rotation * local;
    }
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // An edge joins corners that differ in one bit, and is drawn only from the end where
            // that bit is clear. Corner 0 draws to 1, 2 and 4, corner 7 draws nothing, and the 12
            // edges come out once each.
            if (!(i & bit)) Line(corners[i], corners[i | bit], color);
        }
    }
}

}  // namespace engine
