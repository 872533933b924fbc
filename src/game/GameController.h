// GameController: the game scene's hub. It keeps the pause state (GameState, through the engine's
// time scale), performs the level controller's state handshake, starts the run when a human first
// meets the ladle, counts caught humans on the screens, and turns a ladle crash into the explosion
// sequence that fails the level. The screens, sounds, vibration, shop and advertisement flows
// join through the ports below as their subsystems arrive; a null port is skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "game/IGameScreens.h"
#include "game/LevelPorts.h"
#include "game/LevelState.h"
#include "game/UiEvents.h"
#include "game/UiState.h"

namespace pellimo {

class LevelController;

enum class GameState : int32_t { PLAY = 0, STOP = 1, PAUSE = 2 };

// The player's ladle as the game controller uses it.
class IGameLadle {
  public:
    virtual ~IGameLadle() = default;
    // Raised once per crash into a deadly obstacle.
    virtual engine::Event<>& LadleCrashEvent() = 0;
    virtual void DestroyAllHumansInLadle() = 0;
    virtual engine::Vector3 LadlePosition() const = 0;
    // Wrecked by a deadly obstacle, until ResetLadle.
    virtual bool IsCrashed() const = 0;
    virtual void ResetLadle() = 0;
};

class ICameraShake {
  public:
    virtual ~ICameraShake() = default;
    virtual void Shake() = 0;
};

// Haptics and sound the game controller plays; vibrations are named by their configuration
// ("Vibration_HumamCollect", "Vibration_GoldHumanCollect", "Vibration_WinScreen",
// "Vibration_BonusLevelStart", "Vibration_LadleExplosion").
class IGameFeedback {
  public:
    virtual ~IGameFeedback() = default;
    virtual void Vibrate(const std::string& vibration) = 0;
    virtual void PlayLadleCrashed() = 0;
};

// The scene's references for a game controller (what an editor would assign).
struct GameControllerSetup {
    LevelController* levelController = nullptr;  // null: the first one in the scene, at start
    IGameLadle* ladle = nullptr;
    ICameraShake* cameraShake = nullptr;
    IGameScreens* screens = nullptr;
    UiEvents* uiEvents = nullptr;  // the interface's buttons and animation ends (null: none)
    IGameFeedback* feedback = nullptr;
    // Creates the explosion at the crashed ladle's position (the LadleExplosionEffect template).
    std::function<void(const engine::Vector3&)> spawnLadleExplosion;
    // The main camera's world-to-viewport projection (x, y in 0..1 from the top-left).
    std::function<engine::Vector3(const engine::Vector3&)> worldToViewport;
    // The stored coin balance.
    std::function<int32_t()> storedCoins;
};

class GameController : public engine::Singleton<GameController> {
  public:
    GameController() = default;
    explicit GameController(GameControllerSetup setup) : setup_(std::move(setup)) {}

    GameState State() const { return state_; }
    // PLAY sets the engine's time scale to 1, anything else to 0 (physics, animation, game-time
    // waits stop; frame and real-time waits go on).
    void SetState(GameState value);

    // From a human's contact rules whenever it meets the ladle or its zones: starts the run once,
    // in PLAY only (a bonus level's countdown first).
    void SetRunStartedIfNeed();
    // A human touched a "Target" (null: taken by a destroyer zone, counted where the human is):
    // screens and feedback, then the level controller counts it.
    void OnHumanTargetReached(IWaveHuman& human, engine::GameObject* target);
    // The ladle hit a deadly obstacle: once per wave, the explosion sequence.
    void OnLadleCrash();
    // The explosion removed itself: the ladle's riders go, uncounted, and the level fails.
    void OnExplosionEffectFinish();

    Wave GetWave() const;
    // The last result (level complete or failed) requested and shown instead of performed.
    const std::optional<LevelState>& PendingResult() const { return pendingResult_; }
    GameControllerSetup& Setup() { return setup_; }

    // Subscribes to the level controller and the ladle; must start before the level controller.
    void Start() override;

  private:
    void StartBonusLevelIfNeed();
    void OnRequestChangeLevelState(const LevelState& state);
    void OnLevelStateChange(const LevelState& state);
    int32_t StoredCoins() const { return setup_.storedCoins ? setup_.storedCoins() : 0; }
    void Vibrate(const char* name) {
        if (setup_.feedback) setup_.feedback->Vibrate(name);
    }

    LevelController* Levels() const { return levels_.Get(); }

    GameControllerSetup setup_;
    engine::Ref<LevelController> levels_;  // the scene's, as long as it lives
    GameState state_ = GameState::PLAY;
    std::optional<LevelState> pendingResult_;
};

}  // namespace pellimo
