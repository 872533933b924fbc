// Contact forwarding and the destroyer zone.
#include "humans/HumanCollisionDetector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/LevelController.h"
#include "game/Tags.h"
#include "humans/HumanController.h"

namespace pellimo {

void HumanCollisionDetector::Start() {
    humanController = gameObject().GetComponentInParent<HumanController>();
}

void HumanCollisionDetector::OnCollisionEnter(const engine::Collision& collision) {
    if (HumanController* h = humanController.Get()) h->OnDetectorCollisionEnter(collision);
}
void HumanCollisionDetector::OnTriggerEnter(engine::Collider& other) {
    if (HumanController* h = humanController.Get()) h->OnDetectorTriggerEnter(other);
}
void HumanCollisionDetector::OnTriggerStay(engine::Collider& other) {
    if (HumanController* h = humanController.Get()) h->OnDetectorTriggerStay(other);
}
void HumanCollisionDetector::OnTriggerExit(engine::Collider& other) {
    if (HumanController* h = humanController.Get()) h->OnDetectorTriggerExit(other);
}

void HumanDestroyer::Start() {
    if (!levelController)
        levelController = engine::Runtime::Current().FindObjectOfType<LevelController>();
}

void HumanDestroyer::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (!o.CompareTag(Tags::HUMAN_BODY)) return;
    HumanController* human = o.GetComponentInParent<HumanController>();
    // Every body part of a human leaves on its own; the first one decides, the rest of the same
    // human (already leaving) change nothing.
    if (!human || human->IsLeaving() || !levelController) return;
    ++humansTaken_;
    levelController->OnHumanTargetReached(*human, nullptr);
}

}  // namespace pellimo
