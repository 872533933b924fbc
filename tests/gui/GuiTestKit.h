// A runtime with the UI's event system, a screen size and one canvas, for the toolkit's tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UiFactory.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace guitest {

// Tests derive from the fixture, build elements under the canvas's root object, call Layout(),
// then compare screen rectangles or send pointer events straight to the event system without
// running a frame. The screen size outlives a test, so the destructor puts 540 x 960 back.
inline void ExpectRect(const engine::Rect& r, float x, float y, float w, float h, float tolerance = 0.01f) {
    EXPECT_NEAR(r.x, x, tolerance);
    EXPECT_NEAR(r.y, y, tolerance);
    EXPECT_NEAR(r.width, w, tolerance);
    EXPECT_NEAR(r.height, h, tolerance);
}

class GuiTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the canvas is created under the
    // previous screen size; rectangles follow the new one at the next Layout().
    explicit GuiTest(int width = 1080, int height = 1920) { engine::Screen::SetSize(width, height); }
    ~GuiTest() override { engine::Screen::SetSize(540, 960); }

    engine::GameObject& Root() { return canvas->gameObject(); }
    void Press(engine::Vector2 p) { events.Process({engine::PointerPhase::DOWN, p}); }
    void Move(engine::Vector2 p) { events.Process({engine::PointerPhase::MOVE, p}); }
    void Release(engine::Vector2 p) { events.Process({engine::PointerPhase::UP, p}); }
    void Click(engine::Vector2 p) {
        Press(p);
        Release(p);
    }

    // Declared first because events and canvas are initialised from it.
    engine::Runtime runtime;
    engine::gui::EventSystem events{&runtime};
    engine::gui::Canvas* canvas = &engine::gui::CreateCanvas(runtime.ActiveScene(), "Canvas");
};

}  // namespace guitest
