// The links between the humans and the ladle.
#include "ladle/LadleHumanLinks.h"

#include "engine/physics/Collider.h"
#include "game/GameController.h"
#include "game/Tags.h"
#include "humans/HumanController.h"
#include "humans/HumanLadleStates.h"
#include "ladle/Ladle.h"

namespace pellimo {

LadleHumanLinks::LadleHumanLinks(Ladle& ladle, GameController* game) : ladle_(ladle), game_(game) {
    HumanLadleLink::Set(this);
    HumanGameLink::Set(game ? this : nullptr);
    HumanController::SetLadleStates([](HumanController& human) { return MakeLadleStates(human); });
}

LadleHumanLinks::~LadleHumanLinks() {
    if (HumanLadleLink::Current() == this) HumanLadleLink::Set(nullptr);
    HumanGameLink::Set(nullptr);
    HumanController::SetLadleStates(nullptr);
}

bool LadleHumanLinks::AllowHumansToEscapeLadle() const { return ladle_.AllowHumansToEscapeLadle(); }

bool LadleHumanLinks::ShouldAcceptMoreHumansToTheLadle(engine::GameObject* holder) {
    return ladle_.ShouldAcceptMoreHumansToTheLadle(holder);
}

void LadleHumanLinks::ChangeBlockCatchZoneParametersIfNeed() { ladle_.ChangeBlockCatchZoneParametersIfNeed(); }

engine::Vector3 LadleHumanLinks::CatchZoneCentre() const {
    for (engine::Collider* c : ladle_.Parts().colliders) {
        if (c && c->gameObject().CompareTag(Tags::CATCH_ZONE)) return c->transform().TransformPoint(c->Center());
    }
    return ladle_.transform().Position();
}

void LadleHumanLinks::SetRunStartedIfNeed() {
    if (game_) game_->SetRunStartedIfNeed();
}

void LadleHumanLinks::OnHumanTargetReached(IWaveHuman& human, engine::GameObject* target) {
    if (game_) game_->OnHumanTargetReached(human, target);
}

}  // namespace pellimo
