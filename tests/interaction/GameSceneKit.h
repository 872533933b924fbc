// The whole game scene headless, as the program builds it (field, humans, ladle, camera, game
// and level controllers), stepped in fixed 1/60 s frames from a fixed seed, with pointer events
// from a small input script.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/gui/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/LevelController.h"
#include "game/WaveController.h"
#include "humans/FieldScenario.h"
#include "humans/HumanController.h"
#include "ladle/Ladle.h"
#include "ui/UiController.h"
#include "support/ContentCopy.h"

namespace pellimo::testing {

inline std::string ShippedContentDir() {
    return std::string(PELLIMO_SOURCE_DIR) + "/content";
}

using testsupport::ContentCopy;

class GameScene {
  public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    // `script`: input script text ("<seconds> down|move <x> <y>", "<seconds> up"); may be empty.
    explicit GameScene(const std::string& script = "", uint64_t seed = 7,
                       const std::filesystem::path& contentDir = ShippedContentDir()) {
        engine::Layers::Reset();
        engine::Screen::SetSize(540, 960);
        runtime_.AddSystem(input_, INT_MIN);
        if (!script.empty()) {
            script_ = std::make_unique<engine::ScriptedInput>(
                engine::ScriptedInput::Parse(script, "script"));
            input_.AddSource(*script_);
        }
        engine::Random::InitState(seed);
        app::AppOptions options;
        options.contentDir = contentDir.string();
        LoadedContent content = LoadAllContent(contentDir.string());
        runtime_.LoadScene("Game", [&](engine::Scene& scene) {
            app::BuildGameScene(scene, options, content.game, content.field);
        });
        // The scenes here are about the field: the interface is not drawn and takes no finger,
        // so every stroke of a script steers the ladle.
        if (UiController* ui = runtime_.FindObjectOfType<UiController>()) ui->SetActive(false);
        Frames(1);
        levels_ = runtime_.FindObjectOfType<LevelController>();
        ladle_ = runtime_.FindObjectOfType<Ladle>(true);
    }
    ~GameScene() { engine::Layers::Reset(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime_.Frame(kFrameTime);
    }
    template <class Fn>
    bool FramesUntil(Fn done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // The started humans on the field and in the bowl that are not leaving.
    std::vector<HumanController*> Humans() {
        // Riders hang under the ladle's holder, everybody else under the wave.
        std::vector<HumanController*> all;
        if (WaveController* wave = levels_->CurrentWave())
            all = wave->gameObject().GetComponentsInChildren<HumanController>();
        if (ladle_) {
            for (HumanController* h :
                 ladle_->gameObject().GetComponentsInChildren<HumanController>())
                all.push_back(h);
        }
        std::vector<HumanController*> out;
        for (HumanController* h : all)
            if (h->HasState() && !h->IsLeaving() && !h->gameObject().IsDestroyQueued())
                out.push_back(h);
        return out;
    }
    int CountIn(HumanState state) {
        int n = 0;
        for (HumanController* h : Humans()) n += h->HasState() && h->CurrentState() == state;
        return n;
    }
    int Riders() {
        return ladle_ && ladle_->HumanOriginWhenInLadle()
                   ? static_cast<int>(ladle_->HumanOriginWhenInLadle()->ChildCount())
                   : 0;
    }

    engine::Runtime& Runtime() { return runtime_; }
    LevelController& Level() { return *levels_; }
    Ladle& TheLadle() { return *ladle_; }

  private:
    engine::Runtime runtime_;
    engine::NavigationSystem navigation_{runtime_};
    engine::PhysicsWorld physics_{runtime_};
    engine::AnimationSystem animation_{runtime_};
    engine::ParticleSimulation particles_{runtime_};
    engine::Input input_;
    engine::gui::EventSystem ui_{&runtime_};
    std::unique_ptr<engine::ScriptedInput> script_;
    LevelController* levels_ = nullptr;
    Ladle* ladle_ = nullptr;
};

// A wave on the first level's 10 x 15 field: `humans` (placements), two exits at the far corners,
// a target near the ladle's start on the left and a destroyer zone round the whole field.
inline nlohmann::json FieldWave(nlohmann::json humans) {
    return {
        {"successCount", 1},
        {"humans", std::move(humans)},
        {"exits",
         {{{"position", {-4.5, 0.0, 14.0}}, {"config", "exits/Exit.json"}},
          {{"position", {4.5, 0.0, 14.0}}, {"config", "exits/Exit.json"}}}},
        {"borders", {{"leftBottom", {-5.0, 0.0, 0.0}}, {"rightTop", {5.0, 0.0, 15.0}}}},
        {"targets", {{{"position", {-4.0, 0.0, 1.0}}, {"config", "exits/Target.json"}}}},
        {"destroyerZones", {{{"center", {0.0, 4.0, 7.5}}, {"size", {40.0, 16.0, 50.0}}}}},
    };
}

// Five humans standing close together in the ladle's path, 3 to 3.7 units up the field.
inline nlohmann::json FiveInTheLadlesPath() {
    return {{{"position", {-0.6, 0.0, 3.0}}},
            {{"position", {0.0, 0.0, 3.0}}},
            {{"position", {0.6, 0.0, 3.0}}},
            {{"position", {-0.3, 0.0, 3.7}}},
            {{"position", {0.3, 0.0, 3.7}}}};
}

// Lays `wave` out as level 1's only wave in `content`, the ladle starting at its default pose
// below the field's near edge (the shipped level starts it on the field).
inline void PlaceFieldWave(const ContentCopy& content, const nlohmann::json& wave) {
    content.Patch("waves/Level01_Wave1.json", wave);
    content.Patch("levels/Level01.json", {{"extraLadlePositionConfig", nullptr}});
}

// A straight drag up the screen at x, from y0 to y1 in steps of dy every dt seconds, starting at t.
inline std::string Stroke(double& t, double x, double y0, double y1, double dy, double dt = 0.05) {
    std::string s;
    char line[96];
    std::snprintf(line, sizeof line, "%.3f down %.3f %.3f\n", t, x, y0);
    s += line;
    for (double y = y0; y < y1;) {
        t += dt;
        y = std::min(y + dy, 1.0);
        std::snprintf(line, sizeof line, "%.3f move %.3f %.3f\n", t, x, y);
        s += line;
    }
    t += dt;
    std::snprintf(line, sizeof line, "%.3f up\n", t);
    s += line;
    t += dt;
    return s;
}

}  // namespace pellimo::testing
