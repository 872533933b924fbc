// The game scene as far as the game exists: camera, light, the field root, the ladle, and the
// game and level controllers, wired the way an editor would.
#include "app/GameScene.h"

#include "app/CommandLine.h"
#include "app/Cosmetics.h"
#include "app/ContentCheck.h"
#include "app/FeedbackScene.h"
#include "app/GameShop.h"
#include "app/SceneVisuals.h"
#include "app/SettingsPort.h"
#include "app/UiAudio.h"
#include "app/UiReport.h"
#include "app/UiScriptPlayer.h"
#include "app/UiWarmUp.h"
#include "assets/LoadConfigFile.h"
#include "app/PlayLog.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/gui/Image.h"
#include "engine/gui/UiFont.h"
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
#include "services/GameFeedback.h"
#include "services/SoundManager.h"
#include "services/VibrationController.h"
#include "assets/AssetManager.h"
#include "shop/GiftManager.h"
#include "shop/GiftContent.h"
#include "shop/ShopContent.h"
#include "storage/Storage.h"
#include "ui/GameUi.h"
#include "ui/UiController.h"
#include "ui/SettingsController.h"
#include "ui/WidgetScreens.h"

namespace pellimo::app {
namespace {

// The steps the interface's pictures are read in, behind the loading screen (each under a frame).
constexpr int kUiPictureSteps = 4;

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

// The cosmetics alive now (the loading screen's, or the scene's own), if any.
AssetManager* LiveAssets() {
    Cosmetics* cosmetics = engine::Runtime::Current().FindObjectOfType<Cosmetics>();
    return cosmetics ? &cosmetics->Manager() : nullptr;
}

std::string PictureName(const engine::TexturePtr& picture) { return picture ? picture->Name() : std::string(); }

// A gift's icon: the name of the item's picture in the icon packs, which the reward screen finds
// again (AssetManager::FindIcon).
class GiftIconNames final : public IGiftIcons {
  public:
    std::string LadleSkinIcon(LadleSkin skin) const override {
        AssetManager* assets = LiveAssets();
        return assets ? PictureName(assets->GetLadleSkinIcon(skin)) : std::string();
    }
    std::string HumanSkinIcon(HumanSkin skin) const override {
        AssetManager* assets = LiveAssets();
        return assets ? PictureName(assets->GetHumanSkinIcon(skin)) : std::string();
    }
};

// What the scene holds for the game controller's services that are not components.
class GameServices : public engine::Component {
  public:
    GiftIconNames giftIcons;
    std::unique_ptr<GiftManager> gifts;
};

// The game controller's saved progress and gifts; the run's services (AppServices) add the
// advertisements and analytics once the scene is built.
void WireGameServices(engine::GameObject& object, GameController& game, const AppOptions& options,
                      const std::filesystem::path& contentDir, const GameContent& content) {
    GameControllerSetup& setup = game.Setup();
    IPlayerProgressRepository* storage = Storage::Shared().IsEnabled() ? &Storage::Shared() : nullptr;
    setup.storage = storage;
    setup.giftConfig = content.giftConfig;
    auto& services = object.AddComponent<GameServices>();
    ContentErrors shopErrors;  // already refused by the content check when there are any
    const GiftContent shop = ReadGiftContent(contentDir, shopErrors);
    if (storage) {
        services.gifts = std::make_unique<GiftManager>(shop.giftManager, *storage, &services.giftIcons);
        setup.gifts = services.gifts.get();
    }
    // The shop, on the saved progress and the scene's cosmetics (kept by the loading screen, or
    // the scene's own).
    engine::Runtime& runtime = object.GetScene().GetRuntime();
    Cosmetics* cosmetics = object.GetScene().FindObjectOfType<Cosmetics>();
    if (!cosmetics) cosmetics = runtime.PersistentScene().FindObjectOfType<Cosmetics>();
    if (storage && cosmetics) {
        ContentErrors shopItemErrors;  // refused by the content check when there are any
        const ShopContent items = ReadShopContent(contentDir, shopItemErrors);
        // Drawn as the rest of the interface: its font, its rounded panel, its coin.
        ShopLook look;
        const std::filesystem::path ui = contentDir / "ui";
        look.font = engine::gui::UiFont::Load((ui / "fonts/Comfortaa-Bold.ttf").string());
        look.panel = engine::gui::Image::LoadTexture((ui / "art/Panel.png").string());
        look.panelBorder = engine::Vector4(48.0f);
        look.coin = engine::gui::Image::LoadTexture((ui / "art/Coin.png").string());
        look.mark = engine::gui::Image::LoadTexture((ui / "art/Exclamation.png").string());
        setup.shop = &object.AddComponent<GameShop>(game, Storage::Shared(), cosmetics->Manager(), items, options.dev,
                                                    std::move(look));
    }
}

}  // namespace

namespace {
void BuildGameSceneUi(engine::Scene& scene, const AppOptions& options, const GameContent& content,
                      GameController& game);

// The field, the ladle, the controllers and the feedback: all of the game scene but its interface.
GameController& BuildGameSceneWorld(engine::Scene& scene, const AppOptions& options, const GameContent& content,
                                    std::shared_ptr<const FieldContent> fieldContent,
                                    const FeedbackContent* feedback) {
    const std::filesystem::path contentDir = ResolveContentDir(options.contentDir);
    SetUpPhysics(contentDir);
    ContentErrors ladleErrors;  // already refused by the content check when there are any
    const LadleContent ladleContent = ReadLadleContent(contentDir, content.levelManager.get(), ladleErrors);
    // First: a load in steps reads the archives in steps of their own before this one.
    Cosmetics& cosmetics = BuildCosmetics(scene, options);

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
    ladleSetup.assetManager = &cosmetics;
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
    const FeedbackObjects feedbackObjects = feedback ? BuildFeedback(scene, *feedback) : FeedbackObjects{};
    setup.soundManager = feedbackObjects.sound;
    LevelController& controller = levelObject.AddComponent<LevelController>(std::move(setup));
    humans.SetLevelController(&controller);
    cosmetics.Attach(humans, ladle);
    // The game controller performs the requested states.

    ladle.SetLevelController(&controller);
    ladle.SetGameController(&game);
    GameControllerSetup& gameSetup = game.Setup();
    gameSetup.levelController = &controller;
    gameSetup.ladle = &ladle;
    gameSetup.cameraShake = &shake;
    gameSetup.feedback = feedbackObjects.feedback;
    gameSetup.sounds = feedbackObjects.sound;
    gameSetup.giftItems = &cosmetics.Manager();
    if (VibrationController* vibration = scene.FindObjectOfType<VibrationController>()) {
        engine::Ref<VibrationController> ref(vibration);
        gameSetup.setVibrationActive = [ref](bool active) {
            if (VibrationController* v = ref.Get()) v->isActive = active;
        };
    }
    engine::Scene* scenePtr = &scene;
    GameController* gamePtr = &game;
    gameSetup.spawnLadleExplosion = [scenePtr, gamePtr](const engine::Vector3& position) {
        return &BuildLadleExplosion(*scenePtr, position, gamePtr);
    };
    gameSetup.worldToViewport = [](const engine::Vector3& world) {
        const engine::Camera* main = engine::Camera::Main();
        return main ? main->WorldToViewportPoint(world) : engine::Vector3(0.0f);
    };
    gameSetup.storedCoins = [] { return Storage::Shared().IsEnabled() ? Storage::Shared().Coins() : 0; };
    // Behind the loading screen the game may wait for its fade-out to play.
    if (options.loadingScreen) {
        ContentErrors loadErrors;  // refused by the content check when there are any
        gameSetup.shouldWaitForFadeOut = ReadLoadConfigManager(contentDir, loadErrors).loadConfig.shouldWaitForFadeOut;
    }
    return game;
}

// The interface, wired to the game controller.
void BuildGameSceneUi(engine::Scene& scene, const AppOptions& options, const GameContent& content,
                      GameController& game) {
    const std::filesystem::path contentDir = ResolveContentDir(options.contentDir);
    GameControllerSetup& gameSetup = game.Setup();
    // The interface: one canvas for the whole run, kept across scene loads.
    UiController* ui = engine::Runtime::Current().FindObjectOfType<UiController>();
    // The settings screen is closed (inactive) between visits.
    SettingsPort* settingsPort = engine::Runtime::Current().FindObjectOfType<SettingsPort>(true);
    if (!ui) {
        ContentErrors uiErrors;  // refused by the content check when there are any
        const GameUiContent uiContent = ReadGameUiContent(
            contentDir, content.giftConfig ? *content.giftConfig : GiftConfig{}, uiErrors);
        GameUiPorts ports;
        if (Storage::Shared().IsEnabled()) ports.storage = &Storage::Shared();
        // The interface's sounds and master volume, on each scene's sound manager.
        engine::GameObject& audioObject = scene.CreateGameObject("UiAudio");
        engine::DontDestroyOnLoad(&audioObject);
        UiAudio& uiAudio = audioObject.AddComponent<UiAudio>();
        ports.sound = &uiAudio;
        GameUi built = BuildGameUi(scene, uiContent, contentDir, ports);
        // The reward screen shows a gift's icon from the icon packs of the cosmetics then alive
        // (the loading screen's, or the scene's own).
        AddWidgetScreens(built, uiContent, contentDir, ports.sound, [](const std::string& icon) -> engine::TexturePtr {
            AssetManager* assets = LiveAssets();
            return assets ? assets->FindIcon(icon) : nullptr;
        });
        // The settings screen: a canvas of its own beside the interface, kept as long, closed
        // until the game controller opens it (and initialised by it).
        if (Storage::Shared().IsEnabled()) {
            SettingsController& settings = BuildSettingsScreen(scene, contentDir, Storage::Shared(), &uiAudio);
            settingsPort = &settings.gameObject().AddComponent<SettingsPort>(settings);
            engine::DontDestroyOnLoad(&settings.gameObject().transform.Root().gameObject());
        }
        ui = built.controller;
        // No advertising yet: the banner requests are kept for the run's report.
        UiEventLog& log = ui->gameObject().AddComponent<UiEventLog>();
        log.Listen(*ui);
        ui->adsController = &log;
    }
    engine::GameObject& gameObject = game.gameObject();
    WireGameServices(gameObject, game, options, contentDir, content);
    if (options.uiScript) {
        // A UI script drives the interface alone: the game controller neither shows nor hears it.
        scene.CreateGameObject("UiScript").AddComponent<UiScriptPlayer>(UiScript::Load(*options.uiScript), ui);
        return;
    }
    gameSetup.screens = ui;
    gameSetup.uiEvents = &ui->events;
    gameSetup.settings = settingsPort;
    // The run's record of what it played: it hears every change before the game controller.
    gameObject.AddComponent<PlayLog>().Connect(*gameSetup.levelController, game, *ui);
}
}  // namespace

void BuildGameScene(engine::Scene& scene, const AppOptions& options, const GameContent& content,
                    std::shared_ptr<const FieldContent> fieldContent, const FeedbackContent* feedback) {
    GameController& game = BuildGameSceneWorld(scene, options, content, std::move(fieldContent), feedback);
    BuildGameSceneUi(scene, options, content, game);
}

std::vector<engine::Runtime::SceneStep> GameSceneSteps(const AppOptions& options, const GameContent& content,
                                                       std::shared_ptr<const FieldContent> fieldContent,
                                                       const FeedbackContent* feedback) {
    // The controller the first step makes, for the second; a Ref, should the first step fail.
    auto game = std::make_shared<engine::Ref<GameController>>();
    std::vector<engine::Runtime::SceneStep> steps;
    // The cosmetics' archives (when the loading screen has not read them), then the world.
    for (engine::Runtime::SceneStep& cosmetics : CosmeticsSteps(options)) steps.push_back(std::move(cosmetics));
    steps.push_back([&options, &content, fieldContent, feedback, game](engine::Scene& scene) {
        *game = engine::Ref<GameController>(&BuildGameSceneWorld(scene, options, content, fieldContent, feedback));
    });
    // The interface's pictures and fonts first, a few per step: their first reading is most of its build.
    for (engine::Runtime::SceneStep& warmUp : UiWarmUpSteps(ResolveContentDir(options.contentDir), kUiPictureSteps))
        steps.push_back(std::move(warmUp));
    steps.push_back([&options, &content, game](engine::Scene& scene) {
        if (GameController* g = game->Get()) BuildGameSceneUi(scene, options, content, *g);
    });
    return steps;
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
