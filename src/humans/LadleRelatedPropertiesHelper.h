// LadleRelatedPropertiesHelper: switches a human between animated (kinematic bodies that follow
// the bones, animator and agent on) and limp (dynamic bodies, animator off). The ladle's side of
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

    // true: limp (dynamic, joints connected, animator off); false: animated (kinematic).
    void RagdollChange(bool isRagdoll) {
        // An animated figure is not solid: the ladle's walls pass it until it is caught, and
        // its main body still reports every zone it enters as a trigger.
        if (bodyCollider) bodyCollider->SetIsTrigger(!isRagdoll);
        for (engine::Collider* c : ragdollColliders) c->SetEnabled(isRagdoll);
        for (engine::Rigidbody* rb : rbs) rb->SetIsKinematic(!isRagdoll);
        for (const Connection& c : connections) c.joint->SetConnectedBody(isRagdoll ? c.rb : nullptr);
        if (animator) animator->SetEnabled(!isRagdoll);
        if (isRagdoll && agent) agent->SetEnabled(false);
        isRagdoll_ = isRagdoll;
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

}  // namespace pellimo
