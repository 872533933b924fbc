// BonusLevelStartScreenController: the bonus level's intro: a title with a particle burst and the
// x2 badge, shown after a delay of game time. Hiding plays the hide animations; the intro's
// object goes inactive a frame after the title's hide animation ends.
//
// A hide drops a show still waiting for its delay: otherwise a drag during the delay would leave
// the title and the badge over the whole bonus level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/IScreenController.h"

namespace engine {
class Animator;
}

namespace pellimo {

class IUiSound;
class ParticleEffects;
class UiAnimatableElement;

class BonusLevelStartScreenController : public engine::Component, public IScreenController {
  public:
    UiAnimatableElement* title = nullptr;
    engine::Animator* x2BiggerAnimator = nullptr;
    ParticleEffects* titleParticleSystem = nullptr;
    IUiSound* soundManager = nullptr;  // null: silent

    void Init() override;
    // `delay` [s, game time].
    void Show(float delay);
    void Hide() { SetElementsVisibility(false); }
    void SetElementsVisibility(bool isVisible);
    void PlayBonusLevelStartBurst();

    bool HasPendingShow() const { return pendingShow_.index != UINT32_MAX; }
    int Bursts() const { return bursts_; }  // bursts played so far

  private:
    void OnTitleShow();
    void OnTitleHide();
    engine::Routine ShowAfter(float delay);
    engine::Routine DeactivateNextFrame();

    engine::RoutineHandle pendingShow_;
    int bursts_ = 0;
};

}  // namespace pellimo
