// AutoPlayer: a bot finger for play with nobody at the screen (the play command on a machine
// without a display, soak runs). Each frame it looks at the field and drags the way a player
// would: towards the nearest human still free while the bowl should take more, then to the
// nearest target with the riders, round deadly obstacles; it lifts the finger and lands again in the middle of the
// screen before the finger would leave it. It only reads the scene and pushes pointer events,
// so a bot run is as deterministic as a scripted one.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace pellimo::app {

// A deadly obstacle as the bot keeps clear of it: a circle on the ground.
struct AutoPlayerHazard {
    engine::Vector3 centre{0.0f};
    float radius = 0.5f;  // [units] half the obstacle's diagonal on the ground
};

// Where the bot wants the ladle, from what it sees. Pure, so its choices can be tested alone.
struct AutoPlayerView {
    engine::Vector3 ladle{0.0f};            // the bowl's centre
    int riders = 0;                         // humans in the holder
    int maxRiders = 20;                     // the bowl's room
    int caught = 0;                         // the wave's points so far
    int needed = 1;                         // the wave's successCount
    std::optional<engine::Vector3> nearestFree;    // nearest human not caught, lying or leaving
    std::optional<engine::Vector3> nearestTarget;  // nearest target of the wave
    float ladleSpeed = 0.3f;               // the ladle's velocity per pointer unit per tick
    float pointerUnitsPerHeight = 1660.0f;  // pointer units in one screen height
    std::vector<AutoPlayerHazard> hazards;  // deadly obstacles, where they are now
};

// The point to steer to, or none (nothing to do: the finger rests).
// Collects until the riders would complete the wave (or the bowl is full, or nobody is left to
// collect), then delivers; once the wave is safe it collects everyone before delivering.
std::optional<engine::Vector3> AutoPlayerGoal(const AutoPlayerView& view);

// The point to steer to now on the way to `goal`: the goal itself, or a point beside the first
// deadly obstacle the bowl would touch on the straight way there, or, when one is already that
// close, a point away from it.
engine::Vector3 AutoPlayerWaypoint(const AutoPlayerView& view, const engine::Vector3& goal);

// Screen pixels (top-left origin, y down) the finger moves this frame to steer from the ladle
// towards `goal`: along the world direction (screen right is +x, screen up is +z), as far as
// gives a ladle speed that falls off near the goal. `screenHeight` in pixels.
engine::Vector2 AutoPlayerFingerStep(const AutoPlayerView& view, const engine::Vector3& goal,
                                     int screenHeight);

class AutoPlayer : public engine::InputSource {
  public:
    void Poll(int64_t frame, engine::InputQueue& queue) override;

  private:
    bool down_ = false;
    engine::Vector2 finger_{0.0f};
};

}  // namespace pellimo::app
