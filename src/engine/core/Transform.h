// Position, rotation and scale of a GameObject, its parent and ordered children, and the world
// pose derived from them (cached, refreshed on demand after any change up the chain).
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return gameObject_; }

    // Local pose, relative to the parent (or the world for a root).
    const Vector3& LocalPosition() const { return localPosition_; }
    const Quaternion& LocalRotation() const { return localRotation_; }
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    // World pose.
    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    const Matrix4& LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
    void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }
    // Rotates about the world vertical by `degrees`.
    void RotateAroundUp(float degrees);
    // Turns the forward axis towards `worldPoint`, keeping `up` as close to vertical as it can.
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3(0, 1, 0));

    // Hierarchy. Re-parenting keeps the world pose when `worldPositionStays` (scale approximately,
    // exactly when the new parent's scale is uniform and unrotated relative to the child).
    Transform* Parent() const { return parent_; }
    Transform& Root();
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    Transform& GetChild(size_t index) const { return *children_.at(index); }
    const std::vector<Transform*>& Children() const { return children_; }
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    bool IsChildOf(const Transform& ancestor) const;
    // A direct child by name, or a path of names separated by '/'; null when none.
    Transform* Find(std::string_view path) const;

    // Bumped on every change of this transform's world pose (own or inherited).
    uint64_t Version() const;

private:
    friend class Runtime;
    void MarkDirty();
    void DetachFromParent();

    // What a pose write and a version read touch comes first, side by side: a crowd writes
    // every bone of every figure each frame, and the cached world matrix is read far less.
    GameObject& gameObject_;
    Transform* parent_ = nullptr;
    uint64_t changeCount_ = 0;
    mutable bool worldDirty_ = true;
    Quaternion localRotation_{kIdentityRotation};
    Vector3 localPosition_{0.0f};
    Vector3 localScale_{1.0f};
    std::vector<Transform*> children_;
    mutable Matrix4 world_{1.0f};
};

}  // namespace engine
