// The launch behind the loading screen, and the run's first scene.
#include "app/SaveNoticeBanner.h"
#include "app/LoadingScene.h"

#include "app/AppServices.h"
#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/Cosmetics.h"
#include "app/GameScene.h"
#include "app/GameSession.h"
#include "app/SceneVisuals.h"
#include "assets/LoadConfigFile.h"
#include "assets/LoadingScreenController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "engine/gui/UiFactory.h"
#include "game/GameController.h"
#include "storage/Storage.h"
#include "ui/AnimatedProgressBar.h"
#include "ui/UiAnimatableElement.h"
#include "ui/UiLayout.h"

namespace pellimo::app {
namespace {

// Over every other canvas of the game (the interface, settings, the ads' panels).
constexpr int kLoadingCanvasSortOrder = 1000;

// The game scene's side of the fade-out: the game controller hears it (and plays, when it waited
// for it); the frame goes to the run's record.
class GameFadeOutListener : public IFadingOutListener {
  public:
    // The listener is made with the loading scene, before a game controller exists, so it keeps
    // the runtime to search later and shares the record with the caller of StartFirstScene.
    GameFadeOutListener(engine::Runtime& runtime, std::shared_ptr<LaunchRecord> record)
        : runtime_(runtime), record_(std::move(record)) {}
    // Writes the frame first, so the record is filled even when no game controller is found. The
    // controller is looked up at the moment of the call because the game scene is built long after
    // this object.
    void OnFadingOutFinished() override {
        record_->fadeOutEnded = engine::Time::FrameCount();
        if (GameController* game = runtime_.FindObjectOfType<GameController>()) game->OnFadingOutFinished();
    }

  private:
    // Held by reference: the runtime has to outlive the listener.
    engine::Runtime& runtime_;
    std::shared_ptr<LaunchRecord> record_;
};

// Notes the frame the game scene's objects start in (the frame after the switch).
class GameSceneStartProbe : public engine::Component {
  public:
    explicit GameSceneStartProbe(std::shared_ptr<LaunchRecord> record) : record_(std::move(record)) {}
    // Start runs once, when the engine first starts the object, so the record keeps a single frame
    // number rather than the latest one.
    void Start() override { record_->gameSceneStarted = engine::Time::FrameCount(); }

  private:
    std::shared_ptr<LaunchRecord> record_;
};

// Adds the fading element to a layout object and links it to the Animator already on that object.
// The layout must therefore give each name passed here an Animator.
UiAnimatableElement& Animatable(const UiLayoutObjects& layout, const std::string& name) {
    UiAnimatableElement& element = layout.Get(name).AddComponent<UiAnimatableElement>();
    element.animator = &layout.Require<engine::Animator>(name);
    return element;
}

}  // namespace

// Reads the content, builds the canvas and wires the controller, which does the loading itself
// later on. The game scene's steps are passed in as a function, so nothing of the game scene is
// made here.
LoadingScreenController& BuildLoadingScene(engine::Scene& scene, const AppOptions& options,
                                           std::function<std::vector<engine::Runtime::SceneStep>()> gameSteps,
                                           std::shared_ptr<LaunchRecord> record) {
    const std::filesystem::path contentDir = ResolveContentDir(options.contentDir);
    ContentErrors errors;
    const LoadConfigManager loadConfig = ReadLoadConfigManager(contentDir, errors);
    std::optional<UiLayoutFile> layout = ReadUiLayout(contentDir, "LoadingScreen", errors);
    // Both files are read before this check, so one exception carries the faults of both. Nothing
    // has been added to the scene yet when it is thrown.
    if (!layout || !errors.empty()) throw ContentLoadError(std::move(errors));

    // The cosmetics outlive this scene: the game scene's ladle and humans take what it loaded.
    Cosmetics& cosmetics = BuildLoadingCosmetics(scene, options, loadConfig.loadConfig.shouldLoadIconsAlways);
    engine::DontDestroyOnLoad(&cosmetics.gameObject());

    engine::gui::Canvas& canvas = engine::gui::CreateCanvas(scene, "LoadingCanvas", kLoadingCanvasSortOrder);
    const UiLayoutObjects objects = BuildUiLayout(*layout, canvas.gameObject(), contentDir);
    auto& bar = objects.Get("Bar").AddComponent<AnimatedProgressBar>();
    // The bar's object carries both the slider and the progress component that drives it; the
    // percentage text is a separate object of the layout.
    bar.slider = &objects.Require<engine::gui::Slider>("Bar");
    bar.percentage = &objects.Require<engine::gui::Text>("Percent");

    auto& controller = canvas.gameObject().AddComponent<LoadingScreenController>();
    controller.progressBar = &bar;
    controller.sceneName = "Game";
    // With storage disabled the controller keeps its default savingSystem.
    if (Storage::Shared().IsEnabled()) controller.savingSystem = &Storage::Shared();
    controller.assetManager = &cosmetics.Manager();
    controller.logo = &Animatable(objects, "Logo");
    controller.loadProgress = &Animatable(objects, "LoadProgress");
    controller.background = &Animatable(objects, "Background");
    // The step list is made only when the controller asks for it. The record is captured by value,
    // so it lives as long as the steps do.
    controller.sceneSteps = [gameSteps = std::move(gameSteps), record] {
        std::vector<engine::Runtime::SceneStep> steps = gameSteps();
        // The probe is added as the last step, after the caller's own steps, so it joins a game
        // scene that is already fully built.
        steps.push_back([record](engine::Scene& game) {
            game.CreateGameObject("LaunchProbe").AddComponent<GameSceneStartProbe>(record);
        });
        return steps;
    };
    // The controller only gets a raw pointer, so the lambda's captured shared_ptr is what keeps
    // the listener alive. Capturing the bare pointer instead would leave it dangling once this
    // function returns.
    auto listener = std::make_shared<GameFadeOutListener>(scene.GetRuntime(), record);
    controller.findFadingOutListener = [listener]() -> IFadingOutListener* { return listener.get(); };
    return controller;
}

// The options, session and services are captured by reference in steps that run in later frames
// behind the loading screen, so all three must outlive the load and not just this call.
std::shared_ptr<LaunchRecord> StartFirstScene(engine::Runtime& runtime, const AppOptions& options,
                                              GameSession& session, AppServices& services,
                                              const std::function<void(engine::Scene&)>& afterBuild) {
    auto record = std::make_shared<LaunchRecord>();
    // Shared by both ways of starting, so the game scene gets the same additions in the same
    // order. afterBuild comes last and sees the services, the visuals and the banner; it is copied
    // because it may run after this function has returned.
    const auto buildGame = [&options, &session, &services, afterBuild](engine::Scene& scene) {
        services.AddToScene(scene);
        DressGameScene(scene, options);
        AddSaveNoticeBanner(scene);
        if (afterBuild) afterBuild(scene);
    };
    // On this path no probe or listener is made, so both frame numbers in the record stay 0 and
    // loadingScreen stays false.
    if (!options.loadingScreen) {
        runtime.LoadScene("Game", [&](engine::Scene& scene) {
            BuildGameScene(scene, options, session.content.content, session.field, session.feedback.get());
            buildGame(scene);
        });
        return record;
    }
    record->loadingScreen = true;
    auto gameSteps = [&options, &session, buildGame] {
        std::vector<engine::Runtime::SceneStep> steps =
            GameSceneSteps(options, session.content.content, session.field, session.feedback.get());
        // Goes after the scene's own steps because it dresses objects they create.
        // BuildLoadingScene adds its probe step behind this one.
        steps.push_back(buildGame);
        return steps;
    };
    // The builder refers to locals of this function, so it has to run before LoadScene returns.
    // What must live longer, gameSteps and record, is copied into BuildLoadingScene's parameters.
    runtime.LoadScene("Loading", [&](engine::Scene& scene) { BuildLoadingScene(scene, options, gameSteps, record); });
    return record;
}

}  // namespace pellimo::app
