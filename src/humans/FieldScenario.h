// FieldScenario: a headless field for tests, benchmarks and tools: a Runtime with navigation,
// physics, animation and particles, the layer matrix, a level controller (progress in memory)
// with the real human manager, and a handshake that performs every requested state except the
// result screens (kept in `results`). It plays fixed 1/60 s frames from a fixed seed.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/LevelController.h"
#include "humans/FieldContent.h"
#include "humans/HumanCensus.h"
#include "humans/HumanManager.h"

namespace pellimo {

struct FieldScenarioSetup {
    std::shared_ptr<const FieldContent> field;      // required
    std::shared_ptr<LevelManagerConfig> levels;     // required
    int32_t level = 1;                              // level number to play (index + 1)
    int32_t wave = 1;                               // wave number to start at
    ILevelSound* sound = nullptr;
    uint64_t seed = 1;
};

class FieldScenario {
  public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    // Builds the scene and plays the frames until the first wave is on the field.
    explicit FieldScenario(FieldScenarioSetup setup);
    ~FieldScenario();
    FieldScenario(const FieldScenario&) = delete;
    FieldScenario& operator=(const FieldScenario&) = delete;

    void Frames(int count);
    // Frames until `done` holds, at most `limit`; true when it held.
    template <class Fn>
    bool FramesUntil(Fn done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // The level's run starts, as the ladle's first touch would start it.
    void StartRun() { controller_->StartRun(); }

    LevelController& Level() { return *controller_; }
    HumanManager& Manager() { return *manager_; }
    engine::Runtime& Runtime() { return runtime_; }
    // The current wave's humans that are not leaving, in hierarchy order.
    std::vector<HumanController*> Humans() const;
    HumanCensus Census() const { return TakeHumanCensus(*controller_); }

    std::vector<LevelState> results;  // level complete / failed states requested

  private:
    engine::Runtime runtime_;
    engine::NavigationSystem navigation_;
    engine::PhysicsWorld physics_;
    engine::AnimationSystem animation_;
    engine::ParticleSimulation particles_;
    LevelController* controller_ = nullptr;
    HumanManager* manager_ = nullptr;
};

// The shipped (or any) content folder's game and humans content; ContentLoadError on faults.
struct LoadedContent {
    GameContent game;
    std::shared_ptr<const FieldContent> field;
};
LoadedContent LoadAllContent(const std::filesystem::path& dir);

}  // namespace pellimo
