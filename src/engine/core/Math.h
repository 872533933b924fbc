// The engine's vector types (GLM) and a few helpers every module uses.
#pragma once

#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline const Quaternion kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees, applied z, then x, then y (yaw last).
Quaternion EulerDegrees(float x, float y, float z);
inline Quaternion EulerDegrees(const Vector3& e) { return EulerDegrees(e.x, e.y, e.z); }
// The inverse of EulerDegrees, in [0, 360) per axis.
Vector3 ToEulerDegrees(const Quaternion& q);

}  // namespace engine
