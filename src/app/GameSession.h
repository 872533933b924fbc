// What every run of the game does before its scene exists, shared by the window and the headless
// loop: the input script read, all content read and checked (levels, ladle, camera, the field's
// humans, exits and obstacles), the saved progress enabled; and the engine systems a game scene
// takes part in.
#pragma once

#include <memory>
#include <optional>

#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Runtime.h"
#include "engine/gui/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/audio/AudioSystem.h"
#include "humans/FieldContent.h"
#include "services/FeedbackContent.h"

namespace pellimo::app {

struct GameSession {
    std::optional<engine::ScriptedInput> script;
    std::optional<AutoPlayer> autoPlayer;  // --autoplay
    ContentReport content;
    std::shared_ptr<const FieldContent> field;
    std::shared_ptr<const FeedbackContent> feedback;  // sounds and vibrations
    int exitCode = 0;        // non-zero: the run stops before it starts, with this code
    int contentErrors = 0;   // faults printed, when the content was refused
};

// A bad input script is a bad argument (exit 2, like a bad flag); content the game cannot play
// and a data folder that cannot be found exit 1. Faults are printed; nothing is written.
GameSession StartGameSession(const AppOptions& options);

// The engine systems of a game scene, registered on `runtime` in the frame order they need.
struct GameSystems {
    GameSystems(engine::Runtime& runtime, GameSession& session);
    engine::NavigationSystem navigation;
    engine::PhysicsWorld physics;
    engine::AnimationSystem animation;
    engine::ParticleSimulation particles;
    engine::Input input;
    engine::gui::EventSystem ui;  // the pointer against the UI, right after the input
    engine::AudioSystem audio;  // pulled by the frame loop unless a window opens a device
};

}  // namespace pellimo::app
