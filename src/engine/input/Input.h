// Pointer, touch and key state for one frame. The mouse is one finger: button down, drag and up
// are a touch's began, moved and ended. Events arrive from InputSources (polled at the start of
// every frame: a script, a recorded run) or are pushed by the window loop as the OS delivers them;
// they are applied in arrival order at the frame's start, so what a frame sees never changes
// during the frame.
//
// Positions are screen pixels (engine/input/Screen.h): origin at the top-left corner of the game's
// screen, x to the right, y downwards.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase { DOWN, MOVE, UP };

struct PointerEvent {
    PointerPhase phase = PointerPhase::MOVE;
    Vector2 position{0.0f};
};

enum class Key {
    F1, F11, F12, ESCAPE, SPACE, RETURN, BACKSPACE, LEFT, RIGHT, UP, DOWN,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    COUNT
};
// The key's name as scripts write it ("A", "LEFT", "F12"); KeyFromName is false for no key's name.
std::string_view KeyName(Key key);
bool KeyFromName(std::string_view name, Key& key);

struct KeyEvent {
    Key key = Key::SPACE;
    bool down = true;
};

// Events waiting for the next frame's start, in arrival order.
class InputQueue {
public:
    struct Entry {
        bool isPointer;
        PointerEvent pointer;
        KeyEvent key;
    };
    void Push(const PointerEvent& e) { entries_.push_back({true, e, {}}); }
    void Push(const KeyEvent& e) { entries_.push_back({false, {}, e}); }
    const std::vector<Entry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

// Something that produces input for a frame. `frame` is the number of the frame about to run
// (Time::FrameCount() during that frame, from 1).
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(int64_t frame, InputQueue& queue) = 0;
};

// Something drawn over the game that takes the finger while it is open (an advertisement's
// panel): while CapturesPointer() is true every pointer event goes to it and none to the game;
// a finger the game held when the capture began is lifted for the game at that moment.
class PointerCapture {
public:
    virtual ~PointerCapture() = default;
    virtual bool CapturesPointer() const = 0;
    virtual void OnCapturedPointer(const PointerEvent& e) = 0;
};

enum class TouchPhase { BEGAN, MOVED, STATIONARY, ENDED };

struct Touch {
    Vector2 position{0.0f};
    Vector2 deltaPosition{0.0f};  // since the previous frame
    TouchPhase phase = TouchPhase::STATIONARY;
};

// The input module: a FrameSystem whose BeginFrame applies the frame's events. One is current at
// a time (the latest constructed still alive); the static Current() is how components reach it.
class Input : public FrameSystem {
public:
    Input();
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Null when no Input exists (a headless test without input).
    static Input* Current();

    // Sources are not owned; each must outlive its registration.
    void AddSource(InputSource& source);
    void RemoveSource(InputSource& source);
    // Events for the next frame's start.
    void Push(const PointerEvent& e) { pending_.Push(e); }
    void Push(const KeyEvent& e) { pending_.Push(e); }
    // Mouse-wheel notches for the next frame's start (positive away from the player).
    void PushWheel(float notches) { pendingWheel_ += notches; }
    // The wheel notches this frame applied.
    float WheelDelta() const { return wheel_; }

    void BeginFrame() override;

    // The finger (mouse button) is down at the end of the frame's events.
    bool PointerHeld() const { return held_; }
    // Counts the finger's landings: a reader that samples the pointer less often than every frame
    // (a physics tick) tells a new touch from the one it saw last, even when it never saw the lift.
    uint64_t PointerTouchNumber() const { return touches_; }
    bool PointerPressedThisFrame() const { return pressed_; }
    bool PointerReleasedThisFrame() const { return released_; }
    Vector2 PointerPosition() const { return position_; }
    Vector2 PointerDelta() const { return position_ - previousPosition_; }

    // 1 while the finger is down or was lifted this frame, else 0.
    int TouchCount() const { return held_ || released_ ? 1 : 0; }
    // The one touch; meaningful when TouchCount() is 1.
    Touch GetTouch() const;

    bool GetKey(Key key) const { return keys_[Index(key)]; }
    bool GetKeyDown(Key key) const { return keysDown_[Index(key)]; }
    bool GetKeyUp(Key key) const { return keysUp_[Index(key)]; }

    // The events this frame applied, in order (a press and its release can share a frame): only
    // those the game took (a second landing of a held finger, or a lift of none, is not here).
    const InputQueue& FrameEvents() const { return applied_; }

    // One capture at a time, not owned; null removes it.
    void SetPointerCapture(PointerCapture* capture) { capture_ = capture; }
    // Applies events at once, outside a frame; what BeginFrame does after polling.
    void Apply(const InputQueue& queue);

private:
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    void ApplyPointer(const PointerEvent& e);
    void ApplyKey(const KeyEvent& e);

    std::vector<InputSource*> sources_;
    InputQueue pending_;
    InputQueue polled_;
    InputQueue applied_;
    bool held_ = false;
    bool pressed_ = false;
    bool released_ = false;
    bool moved_ = false;
    float pendingWheel_ = 0.0f;
    float wheel_ = 0.0f;
    uint64_t touches_ = 0;
    Vector2 position_{0.0f};
    Vector2 previousPosition_{0.0f};
    static constexpr size_t kKeyCount = static_cast<size_t>(Key::COUNT);
    std::array<bool, kKeyCount> keys_{};
    std::array<bool, kKeyCount> keysDown_{};
    std::array<bool, kKeyCount> keysUp_{};
    Input* previous_ = nullptr;
    PointerCapture* capture_ = nullptr;
};

}  // namespace engine
