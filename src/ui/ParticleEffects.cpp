/*
 * Init collects the emitters once, and Play sends a burst from those active and enabled at that
 * moment.
 */
#include "ui/ParticleEffects.h"

#include "engine/core/GameObject.h"
#include "engine/gui/UiParticles.h"

namespace pellimo {

void ParticleEffects::Init() {
    effects = gameObject().GetComponentsInChildren<engine::gui::UiParticles>(true);
}

void ParticleEffects::Play() {
    for (engine::gui::UiParticles* effect : effects)
        if (effect->IsActiveAndEnabled()) effect->Emit(burstCount);
}

}  // namespace pellimo
