// GameFeedback: names to vibration assets; the crash sound.
#include "services/GameFeedback.h"

namespace pellimo {

void GameFeedback::Vibrate(const std::string& vibration) {
    VibrationController* controller = vibration_.Get();
    const auto it = vibrations_.find(vibration);
    if (controller && it != vibrations_.end() && it->second) controller->Vibrate(*it->second);
}

void GameFeedback::PlayLadleCrashed() {
    if (SoundManager* sound = sound_.Get()) sound->PlayLadleCrashed();
}

}  // namespace pellimo
