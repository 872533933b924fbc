// The camera the scene is drawn from: a component whose object's transform is the eye (looking
// along its forward axis, +z, with +y up), a vertical field of view and clip distances. Its aspect
// is the screen's (engine/input/Screen.h). Projections to and from the screen use screen pixels
// with the origin at the top-left, y downwards, and viewport coordinates 0..1 the same way.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees, (0, 180)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Vector4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // cleared to where no background picture is
    int depth = 0;  // the enabled camera of lowest depth is the main one
    // The layers it draws, one bit per layer index (all of them by default): a mesh renderer or a
    // blob shadow on a layer without its bit is not drawn.
    uint32_t cullingMask = 0xFFFFFFFFu;

    // The main camera, or null when no camera is enabled.
    static Camera* Main();

    float Aspect() const;
    // Right-handed view matrix for OpenGL (the eye looks down its -z).
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // x, y in 0..1 from the top-left of the screen; z the distance in front of the eye along its
    // forward axis (negative behind it).
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // x, y in screen pixels; z as above.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The ray from the eye through a screen pixel.
    Ray ScreenPointToRay(const Vector2& screen) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
};

}  // namespace engine
