// A headless scene for the ladle tests: a runtime with physics and input, the shipped layer
// matrix, a game controller in PLAY and the ladle built by the game's own builder. One frame is
// exactly one physics tick; the finger is driven in whole pixels with one pixel = one pointer unit.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameController.h"
#include "ladle/Ladle.h"
#include "ladle/LadleBuilder.h"
#include "ladle/PlayerInputController.h"

namespace pellimo::testing {

inline std::string ShippedContent() {
    return std::string(PELLIMO_SOURCE_DIR) + "/content";
}

inline std::shared_ptr<LadleConfig> TestConfig() {
    auto config = std::make_shared<LadleConfig>();
    config->defaultScale = engine::Vector3(1.0f);
    auto pose = std::make_shared<LadlePositionConfig>();
    pose->position = engine::Vector3(0.0f, 0.029f, 0.0f);
    config->DefaultLadlePositionConfig = pose;
    return config;
}

// The engine pieces of one scene; a fixture makes a fresh one per case of a table.
struct LadleWorld {
    LadleWorld() {
        engine::Layers::Reset();
        engine::Screen::SetSize(540, 960);
        runtime.AddSystem(input, INT_MIN);
        world.SetSubsteps(2);
        world.LoadLayerMatrix(ShippedContent() + "/physics/layers.json");
    }
    ~LadleWorld() { engine::Layers::Reset(); }
    engine::Runtime runtime;
    engine::PhysicsWorld world{runtime};
    engine::ParticleSimulation particles{runtime};
    engine::Input input;
};

class LadleFixture : public ::testing::Test {
  protected:
    // A new, empty scene (the previous one and everything in it are gone).
    void Fresh() {
        game = nullptr;
        ladle = nullptr;
        scene_.reset();
        scene_ = std::make_unique<LadleWorld>();
    }

    // Builds the game controller and the ladle, then runs one frame (their starts).
    Ladle& Create(std::shared_ptr<LadleConfig> config = TestConfig()) {
        game = &runtime()
                    .ActiveScene()
                    .CreateGameObject("GameController")
                    .AddComponent<GameController>();
        LadleSetup setup;
        setup.ladleConfig = config;
        setup.gameController = game;
        ladle = &BuildLadle(runtime().ActiveScene(), std::move(setup));
        Frame();
        PlayerInputController::Instance()->pixelMultipler = 960.0f;  // one pixel, one unit
        return *ladle;
    }
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) runtime().Frame(runtime().Clock().fixedDeltaTime);
    }
    // Pointer events for the next frame, in pointer units (x right, y up from the bottom).
    void Down(float x, float y) {
        input().Push(engine::PointerEvent{engine::PointerPhase::DOWN, Pixels(x, y)});
    }
    void Move(float x, float y) {
        input().Push(engine::PointerEvent{engine::PointerPhase::MOVE, Pixels(x, y)});
    }
    void Up() {
        input().Push(engine::PointerEvent{engine::PointerPhase::UP, input().PointerPosition()});
    }
    static engine::Vector2 Pixels(float x, float y) { return {x, 960.0f - y}; }

    float Yaw() const {
        float y = engine::ToEulerDegrees(ladle->transform().Rotation()).y;
        return y > 180.0f ? y - 360.0f : y;
    }
    engine::Vector3 Velocity() const { return ladle->Body()->Velocity(); }

    engine::GameObject& Ball(const std::string& name, const engine::Vector3& at,
                             float radius = 0.2f) {
        engine::GameObject& o = runtime().ActiveScene().CreateGameObject(name);
        o.transform.SetPosition(at);
        o.SetLayer("HumanLadle");
        o.AddComponent<engine::SphereCollider>().SetRadius(radius);
        o.AddComponent<engine::Rigidbody>().SetMass(1.0f);
        return o;
    }

    engine::Runtime& runtime() { return scene_->runtime; }
    engine::Input& input() { return scene_->input; }
    engine::PhysicsWorld& world() { return scene_->world; }

    std::unique_ptr<LadleWorld> scene_ = std::make_unique<LadleWorld>();
    GameController* game = nullptr;
    Ladle* ladle = nullptr;
};

}  // namespace pellimo::testing
