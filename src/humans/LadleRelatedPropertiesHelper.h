// LadleRelatedPropertiesHelper: switches a human between animated (kinematic bodies that follow
// the bones, sensed through the body collider alone) and limp (a dynamic ragdoll). The ladle's side of
// it (parent, layers, IsInsideLadle) is ChangeInsideLadleRelatedProperties (HumanLadleStates.h).
#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace pellimo {

// One joint of the ragdoll and the body it was joined to when the human was built.
struct Connection {
    engine::Joint* joint = nullptr;
    engine::Rigidbody* rb = nullptr;
};

class LadleRelatedPropertiesHelper {
  public:
    LadleRelatedPropertiesHelper(engine::GameObject& humanObject, engine::Collider* bodyCollider,
                                 std::vector<engine::Collider*> ragdollColliders,
                                 engine::Animator* animator, engine::NavMeshAgent* agent,
                                 std::vector<engine::Rigidbody*> rbs,
                                 std::vector<Connection> connections)
        : humanObject(humanObject), bodyCollider(bodyCollider),
          ragdollColliders(std::move(ragdollColliders)), animator(animator), agent(agent),
          rbs(std::move(rbs)), connections(std::move(connections)) {}

    // true: limp (dynamic bodies, limb colliders on, joints connected, animator off); false:
    // animated (kinematic bodies, only the body collider, as a trigger). Switching the ragdoll
    // off leaves the animator as it is: the blend back to animation switches it on.
    void RagdollChange(bool isRagdoll) {
        if (isRagdoll && animator) animator->SetEnabled(false);
        if (bodyCollider) bodyCollider->SetIsTrigger(!isRagdoll);
        for (engine::Collider* c : ragdollColliders) c->SetEnabled(isRagdoll);
        for (size_t i = 0; i < rbs.size(); ++i) {
            rbs[i]->SetIsKinematic(!isRagdoll);
            // An animated limb has no collider on: its kinematic body would only be moved
            // through the broadphase every step for nothing, so it sleeps out of the world. The
            // main body stays: it carries the body collider's contacts.
            if (i > 0) rbs[i]->SetEnabled(isRagdoll);
        }
        UpdateConnections(isRagdoll);
        isRagdoll_ = isRagdoll;
    }
    void UpdateConnections(bool isRagdoll) {
        for (const Connection& c : connections) c.joint->SetConnectedBody(isRagdoll ? c.rb : nullptr);
    }
    bool IsRagdoll() const { return isRagdoll_; }

    bool IsInsideLadle = false;

    engine::GameObject& humanObject;
    engine::Collider* bodyCollider;
    std::vector<engine::Collider*> ragdollColliders;
    engine::Animator* animator;
    engine::NavMeshAgent* agent;
    std::vector<engine::Rigidbody*> rbs;
    std::vector<Connection> connections;

  private:
    bool isRagdoll_ = false;
};

// The top of the field's ground: the wave's ground box ends here.
inline constexpr float FIELD_GROUND_Y = 0.0f;

// Riders pass through the ground (their layers ignore it), so a rider that slid out of the bowl
// may be sunk into it by the time it counts as fallen out. Handed back to the ground like that,
// the solver pushes the deepest limbs out through the ground's underside and the joints hook
// the figure round the ground for good. Called where the figure starts meeting the ground
// again: a figure with a collider below FIELD_GROUND_Y is raised, as a whole, until its lowest
// collider touches the ground, and stops sinking; one above it is left alone.
void LiftOutOfTheGround(LadleRelatedPropertiesHelper& helper);

}  // namespace pellimo
