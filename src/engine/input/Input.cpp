// Input: per-frame pointer and key state built from queued events.
#include "engine/input/Input.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
// Turns queued events into the state that one frame reads. BeginFrame gathers pushed events, then
// those of the polled sources, and hands them to Apply, which resets the per-frame flags and feeds
// each event to ApplyPointer or ApplyKey. Those two update the lasting state (held finger,
// position, keys down) and record accepted events in applied_. The current Input sits in a
// function-local static, and each instance remembers the one it replaced.
Input*& CurrentInput() {
    static Input* current = nullptr;
    return current;
}
}  // namespace

Input::Input() : previous_(CurrentInput()) { CurrentInput() = this; }

Input::~Input() {
    if (CurrentInput() == this) CurrentInput() = previous_;
}

Input* Input::Current() { return CurrentInput(); }

void Input::AddSource(InputSource& source) {
    // A source added twice is kept once, so it is not polled twice in a frame.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void Input::RemoveSource(InputSource& source) { std::erase(sources_, &source); }

void Input::BeginFrame() {
    const int64_t frame = Runtime::HasCurrent() ? Runtime::Current().Clock().frameCount : 0;
    polled_.Clear();
    // Pushed events happened before this frame began; polled ones belong to it.
    for (const auto& e : pending_.Entries()) {
        if (e.isPointer) polled_.Push(e.pointer);
        else polled_.Push(e.key);
    }
    pending_.Clear();
    for (InputSource* s : sources_) s->Poll(frame, polled_);
    // Moves the notches over and empties the store, so each notch counts in one frame only. Apply
    // on its own leaves the wheel alone.
    wheel_ = pendingWheel_;
    pendingWheel_ = 0.0f;
    Apply(polled_);
}

void Input::Apply(const InputQueue& queue) {
    // Only the per-frame flags are reset; held_ and keys_ carry over, because a finger or key
    // stays down until its up event.
    pressed_ = released_ = moved_ = false;
    keysDown_.fill(false);
    keysUp_.fill(false);
    previousPosition_ = position_;
    applied_.Clear();
    for (const auto& e : queue.Entries()) {
        if (e.isPointer) ApplyPointer(e.pointer);
        else ApplyKey(e.key);
    }
}

void Input::ApplyPointer(const PointerEvent& e) {
    if (capture_ && capture_->CapturesPointer()) {
        // The lift keeps the last position the game saw, and neither it nor the captured event is
        // recorded in applied_.
        if (held_) {  // the game's finger leaves where it was when the panel took over
            held_ = false;
            released_ = true;
        }
        capture_->OnCapturedPointer(e);
        return;
    }
    switch (e.phase) {
    case PointerPhase::DOWN:
        if (held_) return;  // a second down without an up: the finger is already down
        held_ = true;
        pressed_ = true;
        ++touches_;
        // A new touch starts where it lands: no delta from the last touch's end.
        position_ = previousPosition_ = e.position;
        break;
    case PointerPhase::MOVE:
        // A move is taken with the finger up too, so the position follows a hovering mouse.
        if (e.position != position_) moved_ = true;
        position_ = e.position;
        break;
    case PointerPhase::UP:
        if (!held_) return;
        held_ = false;
        released_ = true;
        position_ = e.position;
        break;
    }
    applied_.Push(e);
}

std::string_view KeyName(Key key) {
    static constexpr std::string_view kNames[] = {
        "F1", "F11", "F12", "ESCAPE", "SPACE", "RETURN", "BACKSPACE", "LEFT", "RIGHT", "UP", "DOWN",
        "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    // This checks the number of names, not their order: a new key must be put at the same place in
    // both lists.
    static_assert(std::size(kNames) == static_cast<size_t>(Key::COUNT));
    const size_t i = static_cast<size_t>(key);
    return i < std::size(kNames) ? kNames[i] : std::string_view();
}

bool KeyFromName(std::string_view name, Key& key) {
    // COUNT is left out, and every real key has a name, so an empty name matches nothing. On
    // failure key stays untouched.
    for (size_t i = 0; i < static_cast<size_t>(Key::COUNT); ++i) {
        if (KeyName(static_cast<Key>(i)) == name) {
            key = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}

void Input::ApplyKey(const KeyEvent& e) {
    const size_t i = Index(e.key);
    if (i >= kKeyCount) return;
    // Both tests need the old keys_ value, so it is updated after them. Down and up within one
    // frame set both flags.
    if (e.down && !keys_[i]) keysDown_[i] = true;  // key repeat is not a new press
    if (!e.down && keys_[i]) keysUp_[i] = true;
    keys_[i] = e.down;
    applied_.Push(e);
}

Touch Input::GetTouch() const {
    Touch t;
    t.position = position_;
    t.deltaPosition = PointerDelta();
    // A lift wins over a press: a touch that lands and lifts in one frame reports ENDED, and its
    // BEGAN shows only in FrameEvents().
    if (released_) t.phase = TouchPhase::ENDED;
    else if (pressed_) t.phase = TouchPhase::BEGAN;
    else if (moved_) t.phase = TouchPhase::MOVED;
    else t.phase = TouchPhase::STATIONARY;
    return t;
}

}  // namespace engine
