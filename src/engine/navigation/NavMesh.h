// A baked navigation mesh: the walkable polygons of one field layout, the queries the game and
// the crowd run on it, and its debug outline. Baked in process from a NavMeshBuildInput; cached per
// layout by NavMeshCache.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/DebugDraw.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMeshBuildInput.h"

namespace engine {

// How far a path gets: to its end, to the nearest reachable point, or nowhere.
enum class NavMeshPathStatus { PATH_COMPLETE = 0, PATH_PARTIAL = 1, PATH_INVALID = 2 };

struct NavMeshPath {
    std::vector<Vector3> corners;  // start, the turning points, then the end (on the mesh)
    NavMeshPathStatus status = NavMeshPathStatus::PATH_INVALID;
    float Length() const;
};

class NavMesh {
public:
    // Bakes the mesh. Throws ArgumentOutOfRangeError naming the field for bad input (no ground, an
    // index out of range, a setting out of its range) and InvalidOperationError when the bake fails.
    static std::shared_ptr<NavMesh> Bake(const NavMeshBuildInput& input);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavMeshBuildInput& Input() const { return input_; }
    uint64_t LayoutHash() const { return hash_; }
    int PolygonCount() const;

    // The nearest point of the mesh within `halfExtents` (a box about `point`), or false.
    bool SamplePosition(const Vector3& point, const Vector3& halfExtents, Vector3* hit) const;
    // A path between the mesh points nearest `from` and `to` (found within `halfExtents`).
    NavMeshPath CalculatePath(const Vector3& from, const Vector3& to,
                              const Vector3& halfExtents = Vector3(2.0f, 4.0f, 2.0f)) const;

    // Polygon edges: outer boundary in `boundaryColor`, inner edges in `edgeColor`.
    void DrawDebug(DebugDraw& draw, const Vector4& edgeColor = Vector4(0.2f, 0.6f, 1.0f, 0.5f),
                   const Vector4& boundaryColor = Vector4(0.0f, 0.3f, 1.0f, 1.0f)) const;

    // For the crowd inside this module: the library's mesh and query objects.
    struct Native;
    Native& GetNative() const { return *native_; }

private:
    NavMesh(NavMeshBuildInput input, std::unique_ptr<Native> native);

    NavMeshBuildInput input_;
    uint64_t hash_ = 0;
    std::unique_ptr<Native> native_;
};

// Baked meshes by layout: the same layout asked again gets the same mesh without a new bake.
class NavMeshCache {
public:
    std::shared_ptr<NavMesh> GetOrBake(const NavMeshBuildInput& input);
    size_t Size() const { return entries_.size(); }
    int BakeCount() const { return bakes_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<std::shared_ptr<NavMesh>> entries_;
    int bakes_ = 0;
};

}  // namespace engine
