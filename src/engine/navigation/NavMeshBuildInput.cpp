// NavMeshBuildInput: ground helpers and the layout hash.
#include "engine/navigation/NavMeshBuildInput.h"

#include <cstring>

namespace engine {

void NavMeshBuildInput::AddGroundRectangle(float minX, float minZ, float maxX, float maxZ, float y) {
    const int base = static_cast<int>(groundVertices.size());
    groundVertices.push_back({minX, y, minZ});
    groundVertices.push_back({minX, y, maxZ});
    groundVertices.push_back({maxX, y, maxZ});
    groundVertices.push_back({maxX, y, minZ});
    // Counter-clockwise seen from above (+y), the winding the baker takes as facing up.
    for (int i : {0, 1, 2, 0, 2, 3}) groundTriangles.push_back(base + i);
}

void NavMeshBuildInput::AddObstacle(const Vector3& center, const Vector3& halfExtents,
                                    const Quaternion& rotation) {
    obstacles.push_back({center, halfExtents, rotation});
}

namespace {

// FNV-1a over the raw bytes: floats hash by bit pattern, so only an identical layout matches.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    void Float(float f) {
        if (f == 0.0f) f = 0.0f;  // -0 and +0 are the same layout
        Bytes(&f, sizeof f);
    }
    void Vec(const Vector3& v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    void Int(int64_t i) { Bytes(&i, sizeof i); }
};

}  // namespace

uint64_t NavMeshBuildInput::Hash() const {
    Fnv f;
    f.Int(static_cast<int64_t>(groundVertices.size()));
    for (const Vector3& v : groundVertices) f.Vec(v);
    f.Int(static_cast<int64_t>(groundTriangles.size()));
    for (int i : groundTriangles) f.Int(i);
    f.Int(static_cast<int64_t>(obstacles.size()));
    for (const NavObstacle& o : obstacles) {
        f.Vec(o.center);
        f.Vec(o.halfExtents);
        f.Float(o.rotation.w);
        f.Float(o.rotation.x);
        f.Float(o.rotation.y);
        f.Float(o.rotation.z);
    }
    const NavMeshBuildSettings& s = settings;
    for (float v : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight}) {
        f.Float(v);
    }
    return f.h;
}

}  // namespace engine
