// A sink for debug shapes (lines, spheres, boxes) that physics and navigation fill and the
// renderer or the developer overlay draws. Colours are RGBA in [0, 1].
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class DebugDraw {
public:
    virtual ~DebugDraw() = default;
    virtual void Line(const Vector3& from, const Vector3& to, const Vector4& color) = 0;
    virtual void Sphere(const Vector3& center, float radius, const Vector4& color);
    // A box of `halfExtents` about `center`, turned by `rotation`.
    virtual void Box(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                     const Vector4& color);
};

// Keeps every line it is given until Clear(); spheres and boxes arrive as their outline lines.
class DebugDrawRecorder : public DebugDraw {
public:
    struct LineRecord {
        Vector3 from;
        Vector3 to;
        Vector4 color;
    };
    void Line(const Vector3& from, const Vector3& to, const Vector4& color) override {
        lines_.push_back({from, to, color});
    }
    const std::vector<LineRecord>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    std::vector<LineRecord> lines_;
};

}  // namespace engine
