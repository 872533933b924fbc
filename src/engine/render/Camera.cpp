// Camera: matrices, projections and the main-camera choice.
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

// Chooses the main camera and converts points between the world, the viewport and screen pixels.
// Cameras join a shared registry when enabled, and Main() searches it. The conversions rebuild
// their matrices on each call, so they follow the transform and screen at once.
Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : RenderRegistry::Get().cameras) {
        // Strictly lower: of equal depths, the earlier in the registry wins.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

float Camera::Aspect() const { return Screen::Aspect(); }

Matrix4 Camera::ViewMatrix() const {
    // The scene's axes are x right, y up, z forward; OpenGL's eye looks down -z: mirror z.
    const Matrix4 eye = glm::translate(Matrix4(1.0f), transform().Position()) * glm::mat4_cast(transform().Rotation());
    // A point 5 ahead of the eye has z 5 after the inverse and -5 after the mirror.
    return glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(eye);
}

Matrix4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 clip = ViewProjectionMatrix() * Vector4(world, 1.0f);
    const float distance = glm::dot(world - transform().Position(), transform().Forward());
    // In the eye's own plane w is near 0 and cannot divide; the screen's centre stands in.
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, distance};
    const Vector3 ndc = Vector3(clip) / clip.w;
    return {0.5f + 0.5f * ndc.x, 0.5f - 0.5f * ndc.y, distance};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::Width()), v.y * static_cast<float>(Screen::Height()), v.z};
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    // On a screen 800 wide, x = 0, 400, 800 gives -1, 0, 1.
    const float ndcX = 2.0f * screen.x / static_cast<float>(Screen::Width()) - 1.0f;
    const float ndcY = 1.0f - 2.0f * screen.y / static_cast<float>(Screen::Height());
    const Matrix4 inverse = glm::inverse(ViewProjectionMatrix());
    // Clip z -1 is the near plane and 1 the far one, so the ray's origin lies on the near plane,
    // not at the eye.
    Vector4 nearPoint = inverse * Vector4(ndcX, ndcY, -1.0f, 1.0f);
    Vector4 farPoint = inverse * Vector4(ndcX, ndcY, 1.0f, 1.0f);
    const Vector3 a = Vector3(nearPoint) / nearPoint.w;
    const Vector3 b = Vector3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

void Camera::OnEnable() { RenderRegistry::Get().Add(RenderRegistry::Get().cameras, this); }
void Camera::OnDisable() { RenderRegistry::Get().Remove(RenderRegistry::Get().cameras, this); }
Camera::~Camera() { RenderRegistry::Get().Remove(RenderRegistry::Get().cameras, this); }

}  // namespace engine
