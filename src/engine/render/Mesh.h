// Triangle meshes kept on the CPU (the renderer uploads each once, on first use) and the
// procedural shapes the game draws with: box, capsule, sphere, plane, cylinder, and the ladle
// placeholder (a bowl with a handle). Lengths are in world units (metres); shapes are centred on
// their origin unless a builder says otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
    Vector3 position{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Vector2 uv{0.0f};
};

// Vertices and triangles being built. Triangles are wound counter-clockwise seen from the side
// their normals face.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    // Adds the triangle (a, b, c) of existing vertices, wound to face the vertices' normals;
    // a triangle of no area is dropped.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Appends `other` moved by `transform` (normals turned by its rotation part).
    void Append(const MeshData& other, const Matrix4& transform);
};

class Mesh {
public:
    Mesh(MeshData data, std::string name);
    const std::vector<MeshVertex>& Vertices() const { return data_.vertices; }
    const std::vector<uint32_t>& Indices() const { return data_.indices; }
    const std::string& Name() const { return name_; }
    // Unique for the process's lifetime; the renderer keys its uploaded copy by it.
    uint64_t Id() const { return id_; }
    Vector3 BoundsMin() const { return min_; }
    Vector3 BoundsMax() const { return max_; }

private:
    MeshData data_;
    std::string name_;
    uint64_t id_;
    Vector3 min_{0.0f};
    Vector3 max_{0.0f};
};

using MeshPtr = std::shared_ptr<const Mesh>;

namespace meshes {

// A box of `size` (full extents).
MeshData BoxData(const Vector3& size);
MeshPtr Box(const Vector3& size = Vector3(1.0f));
// Along the y axis: `height` is the full length including the two caps (at least 2 * radius).
MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12);
MeshPtr Sphere(float radius = 0.5f, int segments = 16);
// Along the y axis, centred, with caps.
MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
// Flat in x and z, facing +y; uv (0,0) at the -x,-z corner.
MeshPtr Plane(float width = 10.0f, float depth = 10.0f);
// The ladle placeholder: an open bowl whose rim circle lies in the y = 0 plane around the origin
// (depth `bowlDepth` below it), walls `wall` thick, and a flat handle of `handleLength` leaving
// the rim towards -z and rising by 15 degrees.
MeshPtr Ladle(float bowlRadius = 1.5f, float bowlDepth = 0.8f, float wall = 0.25f, float handleLength = 3.0f);

}  // namespace meshes
}  // namespace engine
