// The game scene as far as the game exists: camera, light, the field root, the ladle, and the
// game and level controllers, wired the way an editor would.
#include "app/GameScene.h"

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/PlayLog.h"
#include "app/SceneVisuals.h"
#include "app/StandInAds.h"
#include "app/StandInAnalytics.h"
#include "app/StandInScreens.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "humans/HumanController.h"
#include "humans/HumanManager.h"
#include "ladle/CameraPositionController.h"
#include "ladle/CameraShake.h"
#include "ladle/ExplosionEffect.h"
#include "ladle/LadleBuilder.h"
#include "ladle/LadleContent.h"
#include "ladle/LadleHumanLinks.h"
#include "shop/GiftManager.h"
#include "shop/ShopContent.h"
#include "storage/Storage.h"

namespace pellimo::app {
namespace {

// The layer names and matrix come first: every collider built below takes its layer by name.
// Two substeps keep riders inside walls 0.25 thick at the ladle's top speed.
void SetUpPhysics(const std::filesystem::path& contentDir) {
    engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
    if (!world) return;
    world->SetSubsteps(2);
    std::error_code ec;
    const std::filesystem::path matrix = LayerMatrixPath(contentDir);
    if (std::filesystem::is_regular_file(matrix, ec)) world->LoadLayerMatrix(matrix.generic_string());
}

// What the scene holds for the game controller's services that are not components.
class GameServices : public engine::Component {
  public:
    StandInAnalytics analytics;
    std::unique_ptr<GiftManager> gifts;
};

// The game controller's services: the saved progress, gifts, and the stand-ins of the
// interface, the advertisement network and analytics until their own subsystems are here.
void WireGameServices(engine::GameObject& object, GameController& game, const AppOptions& options,
                      const std::filesystem::path& contentDir, const GameContent& content) {
    GameControllerSetup& setup = game.Setup();
    IPlayerProgressRepository* storage = Storage::Shared().IsEnabled() ? &Storage::Shared() : nullptr;
    setup.storage = storage;
    setup.giftConfig = content.giftConfig;
    auto& services = object.AddComponent<GameServices>();
    setup.analytics = &services.analytics;
    ContentErrors shopErrors;  // already refused by the content check when there are any
    const ShopContent shop = ReadShopContent(contentDir, shopErrors);
    if (storage) {
        services.gifts = std::make_unique<GiftManager>(shop.giftManager, *storage);
        setup.gifts = services.gifts.get();
    }
    auto& screens = object.AddComponent<StandInScreens>(storage, content.giftConfig);
    setup.screens = &screens;
    setup.uiEvents = &screens.Events();
    setup.ads = &object.AddComponent<StandInAds>(options.ads);
}

}  // namespace

void BuildGameScene(engine::Scene& scene, const AppOptions& options, const GameContent& content,
                    std::shared_ptr<const FieldContent> fieldContent) {
    const std::filesystem::path contentDir = ResolveContentDir(options.contentDir);
    SetUpPhysics(contentDir);
    ContentErrors ladleErrors;  // already refused by the content check when there are any
    const LadleContent ladleContent = ReadLadleContent(contentDir, content.levelManager.get(), ladleErrors);

    engine::GameObject& camera = scene.CreateGameObject("Main Camera");
    camera.transform.SetPosition({0.0f, 18.0f, -10.0f});
    camera.transform.LookAt({0.0f, 0.0f, 2.0f});
    auto& cameraComponent = camera.AddComponent<engine::Camera>();
    camera.AddComponent<CameraPositionController>(&cameraComponent, ladleContent.cameraConfigs);
    CameraShake& shake = camera.AddComponent<CameraShake>();
    engine::GameObject& light = scene.CreateGameObject("Directional Light");
    light.transform.SetRotation(engine::EulerDegrees(50.0f, -30.0f, 0.0f));
    engine::GameObject& field = scene.CreateGameObject("Field");

    LadleSetup ladleSetup;
    ladleSetup.ladleConfig = ladleContent.ladleConfig;
    ladleSetup.bonusLevelConfig = ladleContent.bonusLevelConfig;
    ladleSetup.positions = ladleContent.positions;
    Ladle& ladle = BuildLadle(scene, std::move(ladleSetup));

    engine::GameObject& gameObject = scene.CreateGameObject("GameController");
    GameController& game = gameObject.AddComponent<GameController>();
    // Its start subscribes to the level controller, whose start requests the first state at once.
    game.SetStartOrder(-1);
    // The humans' contact rules reach the ladle and the game controller through it.
    ladle.gameObject().AddComponent<LadleHumanLinks>(ladle);

    engine::GameObject& levelObject = scene.CreateGameObject("LevelController");
    LevelControllerSetup setup;
    setup.config = content.levelManager;
    setup.giftConfig = content.giftConfig;
    setup.defaultCoinBonus = content.defaultCoinBonus;
    if (options.level) setup.debugSettings = DebugSettings{*options.level, 1};
    if (Storage::Shared().IsEnabled()) setup.savingSystem = &Storage::Shared();
    HumanManager& humans = levelObject.AddComponent<HumanManager>(std::move(fieldContent), nullptr);
    setup.humanManager = &humans;
    setup.ladle = &ladle;
    setup.waveParent = &field.transform;
    setup.background = &CreateLevelBackground(scene, options);
    LevelController& controller = levelObject.AddComponent<LevelController>(std::move(setup));
    humans.SetLevelController(&controller);
    // The game controller performs the requested states.

    ladle.SetLevelController(&controller);
    ladle.SetGameController(&game);
    GameControllerSetup& gameSetup = game.Setup();
    gameSetup.levelController = &controller;
    gameSetup.ladle = &ladle;
    gameSetup.cameraShake = &shake;
    engine::Scene* scenePtr = &scene;
    GameController* gamePtr = &game;
    gameSetup.spawnLadleExplosion = [scenePtr, gamePtr](const engine::Vector3& position) {
        BuildLadleExplosion(*scenePtr, position, gamePtr);
    };
    gameSetup.worldToViewport = [](const engine::Vector3& world) {
        const engine::Camera* main = engine::Camera::Main();
        return main ? main->WorldToViewportPoint(world) : engine::Vector3(0.0f);
    };
    gameSetup.storedCoins = [] { return Storage::Shared().IsEnabled() ? Storage::Shared().Coins() : 0; };
    WireGameServices(gameObject, game, options, contentDir, content);
    // The run's record of what it played: it hears every change before the game controller.
    gameObject.AddComponent<PlayLog>().Connect(controller, game, *gameObject.GetComponent<StandInScreens>(),
                                               *gameObject.GetComponent<StandInAds>());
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
