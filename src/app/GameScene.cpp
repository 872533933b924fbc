// The game scene as far as the game exists: camera, light, the field root and the level
// controller with the scene's side of its handshake.
#include "app/GameScene.h"

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/LevelHandshake.h"
#include "app/SceneVisuals.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/LevelController.h"
#include "humans/HumanManager.h"
#include "storage/Storage.h"

namespace pellimo::app {

void BuildGameScene(engine::Scene& scene, const AppOptions& options, const GameContent& content,
                    std::shared_ptr<const FieldContent> fieldContent) {
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
        physics && !fieldContent->layerMatrix.empty()) {
        physics->LoadLayerMatrix(fieldContent->layerMatrix.string());
    }
    engine::GameObject& camera = scene.CreateGameObject("Main Camera");
    camera.transform.SetPosition({0.0f, 18.0f, -10.0f});
    camera.transform.LookAt({0.0f, 0.0f, 2.0f});
    engine::GameObject& light = scene.CreateGameObject("Directional Light");
    light.transform.SetRotation(engine::EulerDegrees(50.0f, -30.0f, 0.0f));
    engine::GameObject& field = scene.CreateGameObject("Field");

    engine::GameObject& levelObject = scene.CreateGameObject("LevelController");
    LevelHandshake& handshake = levelObject.AddComponent<LevelHandshake>();
    LevelControllerSetup setup;
    setup.config = content.levelManager;
    setup.giftConfig = content.giftConfig;
    setup.defaultCoinBonus = content.defaultCoinBonus;
    if (options.level) setup.debugSettings = DebugSettings{*options.level, 1};
    if (Storage::Shared().IsEnabled()) setup.savingSystem = &Storage::Shared();
    HumanManager& humans = levelObject.AddComponent<HumanManager>(std::move(fieldContent), nullptr);
    setup.humanManager = &humans;
    setup.waveParent = &field.transform;
    setup.background = &CreateLevelBackground(scene, options);
    LevelController& controller = levelObject.AddComponent<LevelController>(std::move(setup));
    humans.SetLevelController(&controller);
    handshake.Connect(controller);
}

void BuildGameScene(engine::Scene& scene, const AppOptions& options, const GameContent& content) {
    const auto dir = ResolveContentDir(options.contentDir);
    ContentErrors errors;
    auto field = std::make_shared<const FieldContent>(ReadFieldContent(dir, errors, &content));
    if (!errors.empty()) throw ContentLoadError(std::move(errors));
    BuildGameScene(scene, options, content, std::move(field));
}

void BuildGameScene(engine::Scene& scene, const AppOptions& options) {
    BuildGameScene(scene, options, LoadContent(ResolveContentDir(options.contentDir)));
}

}  // namespace pellimo::app
