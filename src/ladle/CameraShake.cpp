// CameraShake: a real-time routine on the camera object.
#include "ladle/CameraShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace pellimo {

void CameraShake::Shake() {
    StartRoutine(Shaking());
}

engine::Routine CameraShake::Shaking() {
    // A shake started during another keeps the displaced position as its rest: one per crash.
    const engine::Vector3 rest = transform().LocalPosition();
    const double end = engine::Time::RealtimeSinceStartup() + duration;
    while (end > engine::Time::RealtimeSinceStartup()) {
        const float x = engine::Random::Range(-1.0f, 1.0f) * magnitude;
        const float y = engine::Random::Range(-1.0f, 1.0f) * magnitude;
        transform().SetLocalPosition(rest + engine::Vector3(x, y, 0.0f));
        co_await engine::NextFrame{};
    }
    transform().SetLocalPosition(rest);
}

}  // namespace pellimo
