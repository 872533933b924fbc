// UiScriptPlayer: replays a UI script (game/UiScript.h) on the interface of the game scene: each
// step runs at the first frame whose unscaled time has reached it, in file order. With it the
// game controller is left unwired from the interface, so what shows is the script's alone.
#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "game/UiScript.h"

namespace pellimo {
class UiController;
}

namespace pellimo::app {

class UiScriptPlayer : public engine::Component {
  public:
    UiScriptPlayer(UiScript script, UiController* ui) : script_(std::move(script)), ui_(ui) {}

    bool Finished() const { return next_ >= script_.steps.size(); }
    void Update() override;

  private:
    UiScript script_;
    UiController* ui_;
    size_t next_ = 0;
};

}  // namespace pellimo::app
