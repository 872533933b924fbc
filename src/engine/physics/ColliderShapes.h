// The collider shapes: box, sphere, capsule and static triangle mesh. Sizes are in the object's
// local units; the object's scale applies when the shape is built.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::BOX) {}
    // Full edge lengths [units], each > 0.
    const Vector3& Size() const { return size_; }
    void SetSize(const Vector3& size);

private:
    Vector3 size_{1.0f};
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::SPHERE) {}
    // [units] > 0; the largest axis of the object's scale applies.
    float Radius() const { return radius_; }
    void SetRadius(float radius);

private:
    float radius_ = 0.5f;
};

enum class CapsuleDirection { X_AXIS = 0, Y_AXIS = 1, Z_AXIS = 2 };

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::CAPSULE) {}
    // Radius [units] > 0; height [units] end to end including both caps (at least 2 × radius).
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    CapsuleDirection Direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Y_AXIS;
};

// A triangle mesh for static ground and obstacles (or kinematic ones). On a dynamic body it is
// left out of the body's shape with a warning: Bullet cannot simulate concave meshes.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(ColliderShape::MESH) {}
    // Vertices in local units; three indices per triangle.
    void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine
