// Performing the level controller's requests in the game scene.
#include "app/LevelHandshake.h"

#include "engine/core/Log.h"

namespace pellimo::app {

// Routes each state the controller requests: a result state is logged and kept in pendingResult_
// without being performed, so play waits, while any other goes straight back through
// ChangeLevelState. The weak target is checked at the call.
void LevelHandshake::Connect(LevelController& controller) {
    engine::Ref<LevelController> target(&controller);
    controller.OnRequestChangeLevelState.Add(*this, [this, target](LevelState state) {
        const bool result = state.uiState && (state.uiState->Is<UiState::LevelComplete>() ||
                                              state.uiState->Is<UiState::LevelFailed>());
        if (result) {
            engine::Log::Info("level result: " + ToString(state));
            pendingResult_ = state;
            return;
        }
        if (LevelController* c = target.Get()) c->ChangeLevelState(state);
    });
}

}  // namespace pellimo::app
