// ScriptedInput: an InputSource that replays a pointer script, for headless runs that must replay
// identically. One event per line:
//   <seconds> down <x> <y>     the finger lands
//   <seconds> move <x> <y>     the finger moves
//   <seconds> up               the finger lifts (where it last was)
//   <seconds> tap NAME         the finger lands on the centre of the active UI object NAME and
//                              lifts on the next frame (through the UI's hit test, UiLocator); an
//                              unknown or inactive NAME is an error of the run naming it
//   <seconds> key NAME down|up a key goes down or up (NAME as KeyName writes it: "C", "LEFT");
//                              a key down while down, or up while up, is a bad line
//   <seconds> background       the application goes to the background (minimised)
//   <seconds> foreground       and comes back
// x and y are fractions of the screen from 0 to 1, origin at the bottom-left corner, y upwards;
// seconds are unscaled frame time since start, never decreasing from line to line. An event is
// delivered at the start of the first frame whose unscaled time has reached it; positions are not
// interpolated between lines. Empty lines and lines starting with '#' are ignored. The verbs are
// one table in ScriptedInput.cpp: a new verb is a row there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

struct ScriptedPointerEvent {
    double seconds = 0.0;
    PointerPhase phase = PointerPhase::MOVE;
    Vector2 fraction{0.0f};  // bottom-left origin; for UP the last position
    int line = 0;
    std::string tap;  // a tap on the UI object of this name (the phase is DOWN, then an UP)
    bool isKey = false;  // a key's event, not the finger's
    KeyEvent key;
};

// The application going to the background (paused) or coming back, delivered by the loop
// between frames: before the first frame whose unscaled time reaches `seconds`.
struct ScriptedAppEvent {
    double seconds = 0.0;
    bool paused = true;
    int line = 0;
};

class ScriptedInput : public InputSource {
  public:
    // Throws FormatError "FILE:LINE: bad input event 'TEXT': REASON" at the first bad line.
    static ScriptedInput Parse(std::string_view text, const std::string& fileName);
    // Throws FormatError naming the file when it cannot be read, or as Parse.
    static ScriptedInput Load(const std::string& path);

    const std::vector<ScriptedPointerEvent>& Events() const { return events_; }
    // Pushes the events due by the current unscaled time, in pixels of the current Screen.
    void Poll(int64_t frame, InputQueue& queue) override;
    bool Finished() const { return next_ >= events_.size() && !liftPending_ && nextApp_ >= appEvents_.size(); }
    const std::vector<ScriptedAppEvent>& AppEvents() const { return appEvents_; }
    // The background/foreground events due by unscaled time `seconds`, each once, in order.
    std::vector<ScriptedAppEvent> TakeAppEvents(double seconds);

  private:
    void PushTap(const ScriptedPointerEvent& e, InputQueue& queue);

    std::vector<ScriptedPointerEvent> events_;
    std::string fileName_;
    size_t next_ = 0;
    bool liftPending_ = false;  // a tap's lift, due at the next poll
    Vector2 liftAt_{0.0f};
    std::vector<ScriptedAppEvent> appEvents_;
    size_t nextApp_ = 0;
};

}  // namespace engine
