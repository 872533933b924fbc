// The link from the humans to the ladle. A ladle already gone (the scene tearing down) takes
// nobody and lets nobody out.
#include "ladle/LadleHumanLinks.h"

#include "engine/physics/Collider.h"
#include "game/Tags.h"
#include "humans/HumanController.h"
#include "humans/HumanLadleStates.h"
#include "ladle/Ladle.h"

namespace pellimo {

// Registers itself as the humans' current ladle link and installs the factory for their ladle
// states, then forwards their questions to the ladle. The ladle is looked up again on every call,
// and a null result gives false, no action or the zero vector.
LadleHumanLinks::LadleHumanLinks(Ladle& ladle) : ladle_(&ladle) {
    HumanLadleLink::Set(this);
    HumanController::SetLadleStates([](HumanController& human) { return MakeLadleStates(human); });
}

LadleHumanLinks::~LadleHumanLinks() {
    // Clears the registration only if it is still this object, so a link registered later is not
    // removed.
    if (HumanLadleLink::Current() == this) HumanLadleLink::Set(nullptr);
    HumanController::SetLadleStates(nullptr);
}

bool LadleHumanLinks::AllowHumansToEscapeLadle() const {
    const Ladle* ladle = ladle_.Get();
    return ladle && ladle->AllowHumansToEscapeLadle();
}

bool LadleHumanLinks::ShouldAcceptMoreHumansToTheLadle(engine::GameObject* holder) {
    const Ladle* ladle = ladle_.Get();
    return ladle && ladle->ShouldAcceptMoreHumansToTheLadle(holder);
}

void LadleHumanLinks::ChangeBlockCatchZoneParametersIfNeed() {
    if (Ladle* ladle = ladle_.Get()) ladle->ChangeBlockCatchZoneParametersIfNeed();
}

// The first collider tagged CATCH_ZONE decides. Its centre is local to the collider, so it is
// transformed to world space; without such a collider the ladle's own position serves.
engine::Vector3 LadleHumanLinks::CatchZoneCentre() const {
    const Ladle* ladle = ladle_.Get();
    if (!ladle) return engine::Vector3(0.0f);
    for (engine::Collider* c : ladle->Parts().colliders) {
        if (c && c->gameObject().CompareTag(Tags::CATCH_ZONE))
            return c->transform().TransformPoint(c->Center());
    }
    return ladle->transform().Position();
}

}  // namespace pellimo
