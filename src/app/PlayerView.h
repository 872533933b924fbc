// PlayerView: what a player sees of the game, as the bot gets it each frame. The runner builds
// it from the scene's visible things only: the ladle and its riders, the humans (where they are,
// how they move, whether they stand, run, tumble or are gold), exits and targets, obstacles and
// whether they kill, the field's borders, the counters and the screen with its visible buttons.
// Nothing of the level controller's state, the random source, the advertisement policy or the
// waves to come is in it.
#pragma once

#include <optional>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/ScreenView.h"
#include "engine/core/Object.h"

namespace pellimo {
class ExitController;
class HumanController;
class Ladle;
class Obstacle;
class PlayerInputController;
class UiController;
}  // namespace pellimo

namespace pellimo::app {

struct SeenHuman {
    engine::Vector3 position{0.0f};
    engine::Vector3 velocity{0.0f};
    bool standing = false;  // on its feet (idle, patrolling or running), not leaving
    bool running = false;
    bool gold = false;
};

struct PlayerView {
    AutoPlayerView field;           // what the steering needs (ladle, nearest human, targets)
    std::vector<SeenHuman> humans;  // on the field, not in the bowl
    std::vector<engine::Vector3> exits;
    std::vector<engine::Vector3> targets;
    ScreenSnapshot screen;
    bool ladleShown = false;  // a ladle to steer is on the field
};

// Where the eyes found things last: the objects are looked up again only every so many frames
// (or when one is gone), what they show is read every frame.
struct PlayerEyes {
    int framesToLookAgain = 0;
    const void* runtime = nullptr;
    engine::Ref<UiController> screens;
    engine::Ref<Ladle> ladle;
    engine::Ref<PlayerInputController> input;
    std::vector<engine::Ref<HumanController>> humans;
    std::vector<engine::Ref<Obstacle>> obstacles;
    std::vector<engine::Ref<ExitController>> exits;
};

// The view of the game now current, or none when there is no game scene.
std::optional<PlayerView> LookAtTheGame(PlayerEyes& eyes);

}  // namespace pellimo::app
