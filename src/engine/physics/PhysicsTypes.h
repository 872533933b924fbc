// Plain records the physics module hands to game code: contacts, ray hits, axis locks.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point of a touching contact, in world space. `normal` points from the other collider
// towards the one receiving the report; `separation` is negative when the shapes overlap.
struct ContactPoint {
    Vector3 point{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float separation = 0.0f;
};

// What OnCollisionEnter receives: the other side of the contact. The pointers stay valid for
// the duration of the call only.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, or null for a static collider
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // The receiver's velocity minus the other's at the start of the contact [units/s].
    Vector3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
};

// Axes a rigid body may not move along or turn about, in world space; combine with |.
enum class RigidbodyConstraints : uint32_t {
    NONE = 0,
    FREEZE_POSITION_X = 1u << 1,
    FREEZE_POSITION_Y = 1u << 2,
    FREEZE_POSITION_Z = 1u << 3,
    FREEZE_ROTATION_X = 1u << 4,
    FREEZE_ROTATION_Y = 1u << 5,
    FREEZE_ROTATION_Z = 1u << 6,
    FREEZE_POSITION = (1u << 1) | (1u << 2) | (1u << 3),
    FREEZE_ROTATION = (1u << 4) | (1u << 5) | (1u << 6),
    FREEZE_ALL = FREEZE_POSITION | FREEZE_ROTATION,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

// How AddForce reads its vector: FORCE [N] and ACCELERATION [units/s²] act over the step,
// IMPULSE [N·s] and VELOCITY_CHANGE [units/s] at once.
enum class ForceMode { FORCE = 0, ACCELERATION = 1, IMPULSE = 2, VELOCITY_CHANGE = 3 };

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { IGNORE = 0, COLLIDE = 1 };

// Every layer.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

}  // namespace engine
