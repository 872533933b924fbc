// CameraShake: jiggles the camera's local position for `duration` seconds of real time (so it also
// runs while the game is paused), then puts it back exactly where it was.
#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "game/GameController.h"

namespace pellimo {

class CameraShake : public engine::Singleton<CameraShake>, public ICameraShake {
  public:
    float duration = 0.5f;   // seconds of real time
    float magnitude = 0.3f;  // largest offset along x and y [units]

    void Shake() override;
    // The routine Shake starts: a random offset in [-magnitude, magnitude] per axis every frame.
    engine::Routine Shaking();
};

}  // namespace pellimo
