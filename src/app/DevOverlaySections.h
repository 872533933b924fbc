// The game's sections of the developer overlay (F1): the wave's humans (how many in each state
// and a table of each one's name, state and position), physics and navigation debug drawing
// with the body and agent counts, and the level and wave to jump to. The jump and the list of
// humans are plain functions, so they are tested without ImGui.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "humans/HumanState.h"

namespace engine {
class OverlayPanel;
class Renderer;
}  // namespace engine

namespace pellimo {
class GameController;
class LevelController;
}  // namespace pellimo

namespace pellimo::app {

// Asks the level controller to play wave `wave` of level `level` (both counted from 1, as the
// player sees them) the way the game moves on to a level: one level change request, with the
// ladle put back at its start, which the game controller performs; the wave is on the field two
// frames later. A started bonus level is left first as the game leaves one (its countdown
// paused, so it never runs on into the level jumped to). When `game` is given and not playing
// (a result screen pauses it), play resumes. Returns an empty string, or what is wrong (a level
// or a wave that does not exist) with nothing requested.
std::string JumpToLevel(LevelController& levels, GameController* game, int32_t level, int32_t wave);

struct HumanRow {
    std::string name;          // the human object's name and its place in the list, "Human 3"
    HumanState state;
    engine::Vector3 position;  // world, of the figure's origin (its feet while animated)
};

// The current wave's humans still in play (those leaving excluded), riders in the ladle's holder
// last, as the wave's census counts them.
std::vector<HumanRow> ListWaveHumans(const LevelController& levels);

class GameOverlaySections {
public:
    // Adds the sections; `renderer` draws the debug lines while a toggle is on.
    explicit GameOverlaySections(engine::Renderer& renderer);
    ~GameOverlaySections();
    GameOverlaySections(const GameOverlaySections&) = delete;
    GameOverlaySections& operator=(const GameOverlaySections&) = delete;

private:
    LevelController* Levels();
    void DrawHumans(engine::OverlayPanel& panel);
    void DrawDebug(engine::OverlayPanel& panel);
    void DrawJump(engine::OverlayPanel& panel);
    void SetDebugSource(int& source, bool on, bool physics);

    engine::Renderer& renderer_;
    std::vector<int> sections_;
    engine::Ref<LevelController> levels_;
    bool physicsLines_ = false;
    bool navigationLines_ = false;
    int physicsSource_ = 0;     // 0: none registered
    int navigationSource_ = 0;
    int jumpLevel_ = 1;
    int jumpWave_ = 1;
    std::string jumpMessage_;
};

}  // namespace pellimo::app
