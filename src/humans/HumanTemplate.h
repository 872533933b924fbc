// The human figure builder: turns an object into a human of a HumanConfig. Figure, 1 unit tall,
// its origin at the feet:
//   <object>   HumanController, NavMeshAgent, Animator (layer "HumanField")
//     Hips     the main body: capsule (bodyCollider), the first Rigidbody
//       Spine, Head, UpperArmL/R, LowerArmL/R, UpperLegL/R, LowerLegL/R
// every bone with a BonePosition, a limb collider, a Rigidbody (kinematic while animated), a
// CharacterJoint to its parent bone (the Hips have none), the tag "HumanBody" and a
// HumanCollisionDetector.
#pragma once

#include <memory>

#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "humans/HumanConfig.h"

namespace pellimo {

class HumanController;

struct HumanTemplate {
    std::shared_ptr<const HumanConfig> config;     // common or gold
    std::shared_ptr<const HumanConfig> goldHuman;  // the gold config, for IsGold
    std::shared_ptr<const engine::AnimatorController> animator;
};

// The animator controller every human plays: float "offset", bool "run", triggers "idle",
// "stand_up_face", "stand_up_back"; clips idle, run and two stand-ups whose end events call
// OnStandUpAnimationEnd.
std::shared_ptr<const engine::AnimatorController> BuildHumanAnimatorController();

// Builds the figure on `object` and returns its controller (not yet started).
HumanController& BuildHuman(engine::GameObject& object, const HumanTemplate& t);

}  // namespace pellimo
