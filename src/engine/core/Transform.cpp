// Transform: local-to-world composition with a dirty flag pushed down to children.
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/GameObject.h"

namespace engine {

// Stores each node's pose relative to its parent and derives the world pose from it on demand.
// Local setters write their fields and call MarkDirty, which flags the cached matrix here and
// below; LocalToWorldMatrix later rebuilds it through the parent. World setters convert their
// target into the parent's space and end in the local setters, so both routes share one
// invalidation path. World rotation and scale are not read from the matrix but multiplied up the
// parent chain on each call.
Quaternion EulerDegrees(float x, float y, float z) {
    Quaternion qx = glm::angleAxis(glm::radians(x), Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(glm::radians(y), Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(glm::radians(z), Vector3(0, 0, 1));
    // The product acts right to left: Z turns first, then X, then Y. ToEulerDegrees extracts in
    // the same YXZ order, so the two must change together.
    return qy * qx * qz;
}

Vector3 ToEulerDegrees(const Quaternion& q) {
    Matrix4 m = glm::mat4_cast(q);
    float x = 0, y = 0, z = 0;
    glm::extractEulerAngleYXZ(m, y, x, z);
    // fmod keeps the sign of its input, so negative angles need a full turn added: -30 becomes
    // 330, and 390 becomes 30.
    auto wrap = [](float radians) {
        float d = std::fmod(glm::degrees(radians), 360.0f);
        return d < 0 ? d + 360.0f : d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Repeated multiplication lets a quaternion drift from unit length, which would leak scaling
    // into the matrix, so every rotation write normalizes.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

const Matrix4& Transform::LocalToWorldMatrix() const {
    if (worldDirty_) {
        // Applied right to left to a point: scale, then rotation, then translation.
        Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(Matrix4(1.0f), localScale_);
        // The recursion cleans every dirty ancestor before this one is marked clean. A clean
        // transform therefore never sits below a dirty one, which is what lets MarkDirty stop
        // early.
        world_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::Position() const { return Vector3(LocalToWorldMatrix()[3]); }

Quaternion Transform::Rotation() const {
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

Vector3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

namespace {
// `worldPoint` in the space of `parent`. A parent scaled to nothing on an axis (an object popping
// in from scale 0) has no inverse: along that axis every local value lands on the same world
// point, so the offset is kept as it is instead of becoming infinite.
Vector3 ToParentSpace(const Transform& parent, const Vector3& worldPoint) {
    const Matrix4& m = parent.LocalToWorldMatrix();
    // The determinant is the product of the axis scales: a uniform scale of 0.001 gives 1e-9 and
    // takes the full inverse, while a zero on one axis gives 0 and falls through.
    if (std::abs(glm::determinant(glm::mat3(m))) > 1e-12f) return Vector3(glm::inverse(m) * Vector4(worldPoint, 1.0f));
    // Undoes the parent one part at a time: translation, then rotation, then scale per axis. With
    // a parent scale of (0, 2, 2), a rotated-back offset of (3, 4, 6) becomes (3, 2, 3).
    const Vector3 offset = glm::inverse(parent.Rotation()) * (worldPoint - Vector3(m[3]));
    const Vector3 scale = parent.LossyScale();
    auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
    return {safeDiv(offset.x, scale.x), safeDiv(offset.y, scale.y), safeDiv(offset.z, scale.z)};
}
}  // namespace

void Transform::SetPosition(const Vector3& p) { SetLocalPosition(parent_ ? ToParentSpace(*parent_, p) : p); }

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (!parent_) {
        SetLocalPositionAndRotation(p, q);
        return;
    }
    SetLocalPositionAndRotation(ToParentSpace(*parent_, p), glm::inverse(parent_->Rotation()) * q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(LocalToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(WorldToLocalMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    // Uses rotation only, so the direction keeps its length whatever the scale.
    return glm::inverse(Rotation()) * d;
}

void Transform::RotateAroundUp(float degrees) {
    // The new turn is on the left, so it is about the world's vertical axis rather than the
    // object's own.
    SetRotation(glm::angleAxis(glm::radians(degrees), Vector3(0, 1, 0)) * Rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 dir = worldPoint - Position();
    // A point at the transform's own position gives no direction to normalize; the rotation is
    // left alone.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // With `up` nearly parallel to the view direction the sideways axis is undefined, so looking
    // straight up or down uses world Z instead.
    Vector3 u = std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f ? Vector3(0, 0, 1) : up;
    SetRotation(glm::quatLookAtLH(dir, u));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Relies on parent_ and the parent's children_ agreeing: erasing the end iterator would be
    // undefined. Callers mark the transform dirty themselves.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
    // The world pose has to be read before detaching, because all three calls go through parent_.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        Vector3 parentScale = newParent ? newParent->LossyScale() : Vector3(1.0f);
        auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
        // Written straight to the field; the pose setter below and the final MarkDirty invalidate
        // the cache.
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
        SetPositionAndRotation(worldPos, worldRot);
    }
    MarkDirty();
    gameObject_.OnParentChanged();
}

size_t Transform::GetSiblingIndex() const {
    if (!parent_) return gameObject_.SceneRootIndex();
    auto& s = parent_->children_;
    return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The clamp uses the size after removal: among three children, index 9 becomes 2, the last
    // place. Order does not affect the pose, so nothing is marked dirty.
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.size())), this);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so a transform counts as its own child here.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject_.Name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // A failed descent does not end the search: for "a/b", a later sibling also named "a" is
        // still tried.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

uint64_t Transform::Version() const {
    // MarkDirty does not reach children that are already dirty, so their own counts can miss an
    // ancestor's change; adding the ancestors' counts catches it. Compare versions for equality
    // only, since one parent move can raise the sum by more than one.
    uint64_t v = changeCount_;
    for (const Transform* t = parent_; t; t = t->parent_) v += t->changeCount_;
    return v;
}

void Transform::MarkDirty() {
    // Counted before the early return, so a second write to an already dirty transform still
    // changes Version.
    ++changeCount_;
    // A dirty transform's descendants are all dirty already: their caches are only ever
    // rebuilt through this one's.
    if (worldDirty_) return;
    worldDirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

}  // namespace engine
