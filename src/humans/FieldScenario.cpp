// The headless field.
#include "humans/FieldScenario.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/WaveController.h"

namespace pellimo {

// The manager and the controller need each other, so the manager is built first, handed over in
// the setup, and given the controller afterwards. The layer reset and the seed come before any
// object is created, so that building the field starts from the same state each time.
FieldScenario::FieldScenario(FieldScenarioSetup setup)
    : navigation_(runtime_), physics_(runtime_), animation_(runtime_), particles_(runtime_) {
    engine::Layers::Reset();
    physics_.SetSubsteps(2);  // as the game scene steps it (the ladle's riders need two)
    if (!setup.field->layerMatrix.empty()) physics_.LoadLayerMatrix(setup.field->layerMatrix.string());
    engine::Random::InitState(setup.seed);
    engine::Scene& scene = runtime_.ActiveScene();
    engine::GameObject& field = scene.CreateGameObject("Field");
    engine::GameObject& levelObject = scene.CreateGameObject("LevelController");
    manager_ = &levelObject.AddComponent<HumanManager>(setup.field, nullptr);
    LevelControllerSetup level;
    level.config = std::move(setup.levels);
    level.giftConfig = std::make_shared<GiftConfig>();
    level.defaultCoinBonus = std::make_shared<CoinBonusConfig>(CoinBonusConfig{10, 10});
    level.debugSettings = DebugSettings{setup.level, setup.wave};
    level.humanManager = manager_;
    level.soundManager = setup.sound;
    level.waveParent = &field.transform;
    controller_ = &levelObject.AddComponent<LevelController>(std::move(level));
    manager_->SetLevelController(controller_);
    engine::Ref<LevelController> target(controller_);
    // Level results are recorded and not applied, so the level stays where it ended; every other
    // request is passed straight back to the controller. It must be attached before the frames
    // below run.
    controller_->OnRequestChangeLevelState.Add([this, target](LevelState state) {
        const bool result = state.uiState && (state.uiState->Is<UiState::LevelComplete>() ||
                                              state.uiState->Is<UiState::LevelFailed>());
        if (result) {
            results.push_back(state);
            return;
        }
        if (LevelController* c = target.Get()) c->ChangeLevelState(state);
    });
    FramesUntil([this] { return controller_->CurrentWave() != nullptr; }, 10);
    Frames(1);  // the humans start
}

// Quits in the destructor's body, while the member systems still exist.
FieldScenario::~FieldScenario() { runtime_.Quit(); }

// Each frame advances by the same kFrameTime, independent of the real clock.
void FieldScenario::Frames(int count) {
    for (int i = 0; i < count; ++i) runtime_.Frame(kFrameTime);
}

// Empty while no wave is up. The pointers are not owning, so fetch them again after running
// frames.
std::vector<HumanController*> FieldScenario::Humans() const {
    std::vector<HumanController*> out;
    WaveController* wave = controller_->CurrentWave();
    if (!wave) return out;
    for (HumanController* h : wave->gameObject().GetComponentsInChildren<HumanController>()) {
        if (!h->IsLeaving()) out.push_back(h);
    }
    return out;
}

// The game content is loaded first because the wave checks read it. Field faults are gathered and
// thrown together.
LoadedContent LoadAllContent(const std::filesystem::path& dir) {
    LoadedContent loaded;
    loaded.game = LoadContent(dir);
    ContentErrors errors;
    loaded.field = std::make_shared<const FieldContent>(ReadFieldContent(dir, errors, &loaded.game));
    if (!errors.empty()) throw ContentLoadError(std::move(errors));
    return loaded;
}

}  // namespace pellimo
