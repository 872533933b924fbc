// The mouse as one finger: per-frame press, hold, release, touch phases and key edges, from
// pushed events and from a polled source.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::InputQueue;
using engine::Key;
using engine::KeyEvent;
using engine::PointerEvent;
using engine::PointerPhase;
using engine::TouchPhase;
using engine::Vector2;

// What the input should report after one frame. The held flag is the state at the frame's end,
// while pressed and released are edges within it, so a tap inside one frame has both edges and is
// not held.
struct FrameCase {
    const char* name;
    std::vector<PointerEvent> events;  // this frame's
    bool held, pressed, released;
    int touchCount;
    // Compared only when touchCount is above zero; in the other rows the value is a filler.
    TouchPhase phase;
    Vector2 position;
};

TEST(InputTest, PointerEventsBecomeOneFingerPerFrame) {
    // One gesture over consecutive frames, then a tap inside a single frame.
    const std::vector<FrameCase> frames = {
        {"idle", {}, false, false, false, 0, TouchPhase::STATIONARY, {0, 0}},
        {"down", {{PointerPhase::DOWN, {10, 20}}}, true, true, false, 1, TouchPhase::BEGAN, {10, 20}},
        {"hold still", {}, true, false, false, 1, TouchPhase::STATIONARY, {10, 20}},
        {"drag", {{PointerPhase::MOVE, {15, 20}}, {PointerPhase::MOVE, {30, 25}}}, true, false, false, 1, TouchPhase::MOVED, {30, 25}},
        {"lift", {{PointerPhase::UP, {31, 26}}}, false, false, true, 1, TouchPhase::ENDED, {31, 26}},
        {"hover", {{PointerPhase::MOVE, {50, 50}}}, false, false, false, 0, TouchPhase::MOVED, {50, 50}},
        {"tap in one frame", {{PointerPhase::DOWN, {5, 5}}, {PointerPhase::UP, {5, 5}}}, false, true, true, 1, TouchPhase::ENDED, {5, 5}},
        {"stray up", {{PointerPhase::UP, {7, 7}}}, false, false, false, 0, TouchPhase::STATIONARY, {5, 5}},
    };
    engine::Runtime runtime;
    Input input;
    // As a system the input is updated by Frame, so the test pushes events and never calls Apply
    // itself.
    runtime.AddSystem(input, 0);
    // One Input lives through all the rows, so their order matters. The stray up, for example,
    // expects position (5, 5), left by the tap before it, and not its own (7, 7).
    for (const FrameCase& f : frames) {
        for (const PointerEvent& e : f.events) input.Push(e);
        runtime.Frame(1.0 / 60.0);
        SCOPED_TRACE(f.name);
        EXPECT_EQ(input.PointerHeld(), f.held);
        EXPECT_EQ(input.PointerPressedThisFrame(), f.pressed);
        EXPECT_EQ(input.PointerReleasedThisFrame(), f.released);
        EXPECT_EQ(input.TouchCount(), f.touchCount);
        if (f.touchCount > 0) {
            EXPECT_EQ(input.GetTouch().phase, f.phase);
        }
        EXPECT_EQ(input.PointerPosition(), f.position);
    }
}

TEST(InputTest, DragDeltaIsSinceThePreviousFrameAndANewTouchStartsWithoutOne) {
    Input input;
    InputQueue q;
    q.Push(PointerEvent{PointerPhase::DOWN, {100, 100}});
    input.Apply(q);
    EXPECT_EQ(input.PointerDelta(), Vector2(0, 0));
    // The queue is reused, so the press is dropped before the move goes in and is not applied a
    // second time.
    q.Clear();
    q.Push(PointerEvent{PointerPhase::MOVE, {110, 95}});
    input.Apply(q);
    // Measured from the previous frame's position: 110 - 100 = 10 and 95 - 100 = -5.
    EXPECT_EQ(input.GetTouch().deltaPosition, Vector2(10, -5));
    q.Clear();
    q.Push(PointerEvent{PointerPhase::UP, {110, 95}});
    // The finger lifts and lands elsewhere within one frame. The jump from (110, 95) to (300, 400)
    // is no drag, so the delta must be zero and not (190, 305).
    q.Push(PointerEvent{PointerPhase::DOWN, {300, 400}});
    input.Apply(q);
    EXPECT_EQ(input.PointerDelta(), Vector2(0, 0));
    EXPECT_TRUE(input.PointerHeld());
}

TEST(InputTest, KeysHaveDownAndUpEdgesAndRepeatsAreNotPresses) {
    Input input;
    InputQueue q;
    q.Push(KeyEvent{Key::SPACE, true});
    input.Apply(q);
    EXPECT_TRUE(input.GetKeyDown(Key::SPACE));
    EXPECT_TRUE(input.GetKey(Key::SPACE));
    // The same queue again, still holding the key-down event. The key is already down, so there is
    // no new edge, but it stays held.
    input.Apply(q);  // the OS repeating the held key
    EXPECT_FALSE(input.GetKeyDown(Key::SPACE));
    EXPECT_TRUE(input.GetKey(Key::SPACE));
    q.Clear();
    q.Push(KeyEvent{Key::SPACE, false});
    input.Apply(q);
    EXPECT_TRUE(input.GetKeyUp(Key::SPACE));
    EXPECT_FALSE(input.GetKey(Key::SPACE));
}

// A scripted source: a press on a given frame.
class PressOnFrame : public engine::InputSource {
public:
    explicit PressOnFrame(int64_t frame) : frame_(frame) {}
    void Poll(int64_t frame, InputQueue& queue) override {
        // Recorded before the frame is compared, so the list shows every poll and not just the one
        // that pressed.
        seen.push_back(frame);
        if (frame == frame_) queue.Push(PointerEvent{PointerPhase::DOWN, {1, 2}});
    }
    std::vector<int64_t> seen;

private:
    int64_t frame_;
};

TEST(InputTest, SourcesArePolledWithTheFrameAboutToRun) {
    engine::Runtime runtime;
    Input input;
    PressOnFrame source(3);
    input.AddSource(source);
    runtime.AddSystem(input, 0);
    // Counts from 1 because the first frame's poll is expected to receive 1; i is then the frame
    // number the source sees.
    for (int i = 1; i <= 4; ++i) {
        runtime.Frame(1.0 / 60.0);
        EXPECT_EQ(input.PointerPressedThisFrame(), i == 3) << "frame " << i;
    }
    EXPECT_EQ(source.seen, (std::vector<int64_t>{1, 2, 3, 4}));
    // The source was declared after the input and so is destroyed before it; taking it out also
    // ends the input's use of it. The fifth frame must leave the list at four entries.
    input.RemoveSource(source);
    runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(source.seen.size(), 4u);
}

// Instances nest like a stack: the inner one takes over, and its destruction gives the place back
// to the outer one. The null checks need no other Input to be alive in the process when this test
// runs.
TEST(InputTest, TheLatestInputIsCurrentUntilItGoes) {
    EXPECT_EQ(Input::Current(), nullptr);
    {
        Input outer;
        {
            Input inner;
            EXPECT_EQ(Input::Current(), &inner);
        }
        EXPECT_EQ(Input::Current(), &outer);
    }
    EXPECT_EQ(Input::Current(), nullptr);
}

}  // namespace
