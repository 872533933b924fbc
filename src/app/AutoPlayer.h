// AutoPlayer: a bot finger for play with nobody at the screen (the play command on a machine
// without a display, soak runs, the --levels runs). Each frame it looks at what a player sees
// (PlayerView, built by the runner) and acts only through the pointer, the way a player would:
// on the field it drags towards the nearest human still free while the bowl should take more,
// then to the nearest target with the riders, round every obstacle, by a gold human when the
// way there costs little; it lifts the finger and
// lands again in the middle of the screen before the finger would leave it. On the screens it
// taps the visible buttons: the advertisement's button first (claim ×3, open the gift, continue,
// the hourly bonus), and when nothing happens the other one; it touches a reward to take it,
// drags on the start panel to play, and taps the skip button on the levels it is told to skip.
// A bot run is as deterministic as a scripted one.
#pragma once

#include <cstdint>
#include <optional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace pellimo::app {

// An obstacle as the bot keeps clear of it: a circle on the ground.
struct AutoPlayerHazard {
    engine::Vector3 centre{0.0f};
    float radius = 0.5f;  // [units] half the obstacle's diagonal on the ground
    bool deadly = true;   // the ladle explodes on it (else it only stops the ladle)
    bool moving = false;  // it travels along a path
};

// Where the bot wants the ladle, from what it sees. Pure, so its choices can be tested alone.
struct AutoPlayerView {
    engine::Vector3 ladle{0.0f};            // the bowl's centre
    int riders = 0;                         // humans in the holder
    int maxRiders = 20;                     // the bowl's room
    int caught = 0;                         // the wave's points so far
    int needed = 1;                         // the wave's successCount
    std::optional<engine::Vector3> nearestFree;    // nearest human not caught, lying or leaving
    engine::Vector3 nearestFreeVelocity{0.0f};     // how it moves [units/s]
    std::optional<engine::Vector3> nearestTarget;  // nearest target of the wave
    float ladleSpeed = 0.3f;               // the ladle's velocity per pointer unit per tick
    float pointerUnitsPerHeight = 1660.0f;  // pointer units in one screen height
    std::vector<AutoPlayerHazard> hazards;  // obstacles, where they are now
    std::vector<engine::Vector3> exits;     // where humans escape
    // Humans on their feet and free, with how they move [units/s].
    std::vector<std::pair<engine::Vector3, engine::Vector3>> runners;
    // Which of `runners` are gold (the same order; one missing is not).
    std::vector<bool> gold;
};

// The point to steer to, or none (nothing to do: the finger rests).
// Collects until the riders would complete the wave (or the bowl is full, or nobody is left to
// collect), then delivers; once the wave is safe it collects everyone before delivering. It
// collects where it meets the most humans at once (AutoPlayerIntercept), else the nearest. On
// the way to deliver it takes a gold human first when that lengthens the way little
// (AutoPlayerGoldOnTheWay).
std::optional<engine::Vector3> AutoPlayerGoal(const AutoPlayerView& view);
// Where the bowl meets the most humans in one scoop, foreseeing each on its way (a runner heads
// straight on to the exit before it, and is gone at that exit's pull): of the points where the
// bowl, coming straight at its cruise speed, meets one human in time, the one with the most
// others around it then, the soonest of those; the middle of that bunch. Before anybody runs it
// is the thick of the crowd. A gold human counts as more than one (its coin) when the bowl is
// there about as soon as at that bunch, the more the less later. None when the bowl would come
// too late for everyone.
std::optional<engine::Vector3> AutoPlayerIntercept(const AutoPlayerView& view);

// Where to meet a gold human on the way from the bowl to `goal` (a target), or none: the one
// that lengthens the way least, if its coin is worth that much (and it is clear of anything
// deadly, and the bowl meets it before an exit takes it).
std::optional<engine::Vector3> AutoPlayerGoldOnTheWay(const AutoPlayerView& view, const engine::Vector3& goal);

// A point off the nearest target (the bowl on it would stand in the way of humans pulled in), or
// none when the bowl is clear of it.
std::optional<engine::Vector3> AutoPlayerClearOfTarget(const AutoPlayerView& view);

// The point to steer to now on the way to `goal`: the goal itself, or a point beside the first
// obstacle the bowl would touch on the straight way there, or, when a deadly one is already that
// close, a point away from it (a harmless one that close is passed along its side, unless the
// goal itself is beside it).
engine::Vector3 AutoPlayerWaypoint(const AutoPlayerView& view, const engine::Vector3& goal);

// Screen pixels (top-left origin, y down) the finger moves this frame to steer from the ladle
// towards `goal`: along the world direction (screen right is +x, screen up is +z), as far as
// gives a ladle speed that falls off near the goal. `screenHeight` in pixels.
engine::Vector2 AutoPlayerFingerStep(const AutoPlayerView& view, const engine::Vector3& goal,
                                     int screenHeight);

struct PlayerView;
struct PlayerEyes;

class AutoPlayer : public engine::InputSource {
  public:
    AutoPlayer() = default;
    // `skipLevels`: level numbers (from 1) whose game screen's skip button it taps;
    // `startLevel`: the level the run starts at (the start screen shows it).
    AutoPlayer(std::vector<int32_t> skipLevels, int32_t startLevel)
        : skipLevels_(std::move(skipLevels)), level_(startLevel) {}

    void Poll(int64_t frame, engine::InputQueue& queue) override;
    // The same with the view given (tests, benchmarks).
    void Act(const std::optional<PlayerView>& view, engine::InputQueue& queue);

    int32_t Level() const { return level_; }
    int Taps() const { return taps_; }
    // [s] of wall time spent looking and deciding, for benchmarks (it decides nothing).
    double PollSeconds() const { return pollSeconds_; }
    int64_t Polls() const { return polls_; }

  private:
    void Lift(engine::InputQueue& queue);
    void Steer(const PlayerView& view, engine::InputQueue& queue);
    // Taps the next button of `order` this screen visit has not tried; false when none is left.
    bool Answer(const PlayerView& view, std::initializer_list<const char*> order,
                engine::InputQueue& queue);
    bool TapButton(const PlayerView& view, const std::string& name, engine::InputQueue& queue);

    bool down_ = false;
    engine::Vector2 finger_{0.0f};
    std::vector<int32_t> skipLevels_;
    int32_t level_ = 1;
    // The screen visit: its key, the buttons tried on it, frames to wait before acting again.
    std::string visit_;
    std::vector<std::string> tried_;
    int wait_ = 0;
    bool tapping_ = false;  // the finger is down on a button: lift it next frame
    bool covered_ = false;  // the fade covered the screen: a level is being left
    bool skipTried_ = false;
    int onTarget_ = 0;  // frames the bowl has stood on the target delivering
    int clearing_ = 0;  // frames left backing off the target
    int taps_ = 0;
    double pollSeconds_ = 0.0;
    int64_t polls_ = 0;
    std::shared_ptr<PlayerEyes> eyes_;
};

}  // namespace pellimo::app
