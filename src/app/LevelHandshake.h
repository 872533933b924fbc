// LevelHandshake: owner of the placed-humans manager of the scene. The game scene's handshake is
// the game controller's now; Connect remains for a scene without one. It performs every requested state at once, except the level complete
// and level failed states, which the game controller shows as result screens instead (here they
// are logged and play waits there).
#pragma once

#include "engine/core/Component.h"
#include "game/LevelController.h"

namespace pellimo::app {

class LevelHandshake : public engine::Component {
  public:
    // Subscribes to `controller`, which must outlive nothing: both live on the game scene.
    void Connect(LevelController& controller);
    // The last state that was requested and not performed (a result screen), if any.
    const std::optional<LevelState>& PendingResult() const { return pendingResult_; }

  private:
    std::optional<LevelState> pendingResult_;
};

}  // namespace pellimo::app
