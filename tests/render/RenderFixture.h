// An offscreen window, renderer and engine runtime for tests that draw and read pixels back.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace rendertest {

class OffscreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        engine::WindowOptions options;
        options.offscreen = true;
        window_ = engine::Window::Open(options, error).release();
        ASSERT_NE(window_, nullptr) << error;
        renderer_ = new engine::Renderer();
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete window_;
        renderer_ = nullptr;
        window_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(window_, nullptr);
        engine::Screen::SetSize(window_->GameViewport().width, window_->GameViewport().height);
    }

    // Draws the current scene and reads the game's screen back, top row first.
    engine::Image Draw() {
        const engine::Viewport vp = window_->GameViewport();
        renderer_->Render(window_->DrawableWidth(), window_->DrawableHeight(), vp);
        return renderer_->ReadPixels(vp);
    }

    engine::Runtime runtime;
    static inline engine::Window* window_ = nullptr;
    static inline engine::Renderer* renderer_ = nullptr;
};

}  // namespace rendertest
