// What a navigation mesh is baked from: a field's walkable ground as triangles, the static
// obstacles standing on it as boxes, and the size of the agents that walk it. Plain engine types,
// so the level code can hand over its layout without knowing the physics or the navigation library.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A static obstacle: a box of `halfExtents` about `center`, turned by `rotation`. The ground under
// its footprint (the outline seen from above) and a margin of the agent radius around it are not
// walkable.
struct NavObstacle {
    Vector3 center{0.0f};
    Vector3 halfExtents{0.5f};
    Quaternion rotation{kIdentityRotation};

    bool operator==(const NavObstacle&) const = default;
};

// Agent size and voxel resolution of the bake. Lengths in world units, angles in degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.3f;     // clearance kept from walls and obstacles [> 0]
    float agentHeight = 1.8f;     // headroom an agent needs [> 0]
    float agentMaxClimb = 0.3f;   // step height an agent walks up [>= 0]
    float agentMaxSlope = 45.0f;  // steepest walkable ground [0, 90)
    float cellSize = 0.1f;        // horizontal voxel size [> 0]; smaller is finer and slower
    float cellHeight = 0.1f;      // vertical voxel size [> 0]

    bool operator==(const NavMeshBuildSettings&) const = default;
};

struct NavMeshBuildInput {
    std::vector<Vector3> groundVertices;
    std::vector<int> groundTriangles;  // three indices into groundVertices per triangle
    std::vector<NavObstacle> obstacles;
    NavMeshBuildSettings settings;

    // Adds a flat rectangle from (minX, minZ) to (maxX, maxZ) at height y.
    void AddGroundRectangle(float minX, float minZ, float maxX, float maxZ, float y = 0.0f);
    void AddObstacle(const Vector3& center, const Vector3& halfExtents,
                     const Quaternion& rotation = kIdentityRotation);

    // A hash of everything above: equal layouts hash equal, so a bake can be cached per layout.
    uint64_t Hash() const;

    bool operator==(const NavMeshBuildInput&) const = default;
};

}  // namespace engine
