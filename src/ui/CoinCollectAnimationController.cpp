/*
 * Emits a single coin through a UI particle emitter, converting the world position to screen
 * pixels and then to canvas coordinates. The emitter is looked up on first need and kept for later
 * calls.
 */
#include "ui/CoinCollectAnimationController.h"

#include "engine/core/GameObject.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UiParticles.h"
#include "engine/render/Camera.h"

namespace pellimo {

void CoinCollectAnimationController::Start() {
    Particles();
}

engine::gui::UiParticles* CoinCollectAnimationController::Particles() {
    if (!particleSystem) particleSystem = gameObject().GetComponent<engine::gui::UiParticles>();
    return particleSystem;
}

void CoinCollectAnimationController::PlayCoinCollectedAnimation(
    std::optional<engine::Vector3> emissionPos) {
    engine::gui::UiParticles* particles = Particles();
    if (!particles) return;
    const engine::Camera* camera = engine::Camera::Main();
    engine::gui::Canvas* canvas = particles->rectTransform().LaidOutBy();
    int n = 0;
    // Without a position, a main camera or a canvas the conversion is impossible, and the coin
    // starts at the emitter's own place.
    if (emissionPos && camera && canvas) {
        const engine::Vector3 screen = camera->WorldToScreenPoint(*emissionPos);
        n = particles->Emit(1, canvas->ScreenToCanvas({screen.x, screen.y}));
    } else {
        n = particles->Emit(1);
    }
    emitted_ += n;
}

}  // namespace pellimo
