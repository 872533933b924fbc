// GameFeedback: the game controller's haptics and sound port on the real VibrationController and
// SoundManager. A vibration is named by its asset; a name with no asset plays nothing.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/GameController.h"
#include "services/SoundManager.h"
#include "services/VibrationController.h"

namespace pellimo {

class GameFeedback : public engine::Component, public IGameFeedback {
  public:
    GameFeedback(std::map<std::string, std::shared_ptr<const VibrationConfig>> vibrations,
                 VibrationController* vibration, SoundManager* sound)
        : vibrations_(std::move(vibrations)), vibration_(vibration), sound_(sound) {}

    void Vibrate(const std::string& vibration) override;
    void PlayLadleCrashed() override;

  private:
    std::map<std::string, std::shared_ptr<const VibrationConfig>> vibrations_;
    engine::Ref<VibrationController> vibration_;
    engine::Ref<SoundManager> sound_;
};

}  // namespace pellimo
