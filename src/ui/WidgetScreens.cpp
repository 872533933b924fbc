// Building the widgets' and reward screens' objects from their layouts and wiring their parts.
#include "ui/WidgetScreens.h"

#include "engine/animation/Animator.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/gui/Toggle.h"
#include "engine/gui/UiFactory.h"
#include "engine/gui/UiParticles.h"
#include "shop/GetRewardScreenController.h"
#include "shop/GiftPreviewScreenController.h"
#include "shop/TouchEventTrigger.h"
#include "ui/CoinCollectAnimationController.h"
#include "ui/BonusLevelStartScreenController.h"
#include "ui/FadeInOutScreenController.h"
#include "ui/GameScreenController.h"
#include "ui/GameUi.h"
#include "ui/LevelCompleteScreenController.h"
#include "ui/ParticleEffects.h"
#include "ui/UiController.h"
#include "ui/PellimoCounter.h"
#include "ui/PellimoCounterSpawner.h"
#include "ui/SettingsController.h"
#include "ui/ToggleExtention.h"
#include "ui/UiAnimatableElement.h"
#include "ui/UiLayout.h"

namespace pellimo {
namespace {

// The layout `name` built under `parent`; a fault is an InvalidOperationError with every line.
UiLayoutObjects Build(engine::GameObject& parent, const std::filesystem::path& contentDir,
                      const std::string& name) {
    // A layout can come back with faulty parts at their defaults, so having a tree is not enough:
    // one recorded fault also stops the build. The throw comes before any object of the layout is
    // made under the parent.
    ContentErrors errors;
    std::optional<UiLayoutFile> layout = ReadUiLayout(contentDir, name, errors);
    if (!layout || !errors.empty()) {
        std::string message = "the layout " + name + " cannot be built:";
        for (const ContentError& e : errors) message += "\n" + e.ToLine();
        throw engine::InvalidOperationError(message);
    }
    return BuildUiLayout(*layout, parent, contentDir);
}

}  // namespace

// Uses the fixed layout "PellimoCounter", whatever template the spawner's config names. The layout
// must have an element of that same name carrying a text, or Require throws.
PellimoCounter& BuildPellimoCounter(engine::GameObject& parent, const std::filesystem::path& contentDir) {
    const UiLayoutObjects objects = Build(parent, contentDir, "PellimoCounter");
    PellimoCounter& counter = objects.Root().AddComponent<PellimoCounter>();
    counter.text = &objects.Require<engine::gui::Text>("PellimoCounter");
    return counter;
}

// Makes the spawner with its own copy of the config and a factory for labels. No label is built in
// this function; that happens when the factory is called. The sound pointer is kept as given, so
// what it points to must outlive the spawner.
PellimoCounterSpawner& BuildPellimoCounterSpawner(engine::GameObject& canvasRoot,
                                                  const std::filesystem::path& contentDir,
                                                  const PellimoCounterSpawnerConfig& config,
                                                  IUiSound* sound) {
    engine::gui::RectTransform& rect =
        engine::gui::CreateElement(canvasRoot, "PellimoCounterSpawner", {0.5f, 0.5f}, {0.0f, 0.0f});
    PellimoCounterSpawner& spawner = rect.gameObject().AddComponent<PellimoCounterSpawner>();
    spawner.config = std::make_shared<PellimoCounterSpawnerConfig>(config);
    spawner.soundManager = sound;
    // The template names a layout file under ui/layouts; its name is the file's stem.
    const std::string layout = std::filesystem::path(config.pellimoCounterTemplate).stem().string();
    // The folder and name are captured by value because the factory outlives this call and its
    // reference parameters. Each call reads the layout file again, so a layout fault surfaces as
    // an exception when a label is made, not when the spawner is built.
    spawner.pellimoCounterTemplate = [contentDir, layout](engine::GameObject& parent) -> PellimoCounter& {
        const UiLayoutObjects objects = Build(parent, contentDir, layout);
        PellimoCounter& counter = objects.Root().AddComponent<PellimoCounter>();
        // The text is looked up on the root itself rather than by element name, because the config
        // may name a template whose elements are called something else.
        counter.text = objects.Root().GetComponent<engine::gui::Text>();
        if (!counter.text)
            throw engine::InvalidOperationError(objects.File() + ": the label's root has no text");
        return counter;
    };
    return spawner;
}

// Puts the particles and their controller on the same element. The target is held by pointer and
// may belong to another screen, so it has to live as long as the particles can fly to it.
CoinCollectAnimationController& AttachCoinCollectAnimation(engine::GameObject& element,
                                                           engine::gui::RectTransform& target,
                                                           const std::filesystem::path& contentDir) {
    auto& particles = element.AddComponent<engine::gui::UiParticles>(16);
    particles.texture = engine::gui::Image::LoadTexture((contentDir / "ui/art/Coin.png").string());
    particles.target = &target;
    particles.size = {90.0f, 90.0f};
    particles.flightTime = 0.7f;
    particles.flightTimeSpread = 0.15f;
    auto& controller = element.AddComponent<CoinCollectAnimationController>();
    controller.particleSystem = &particles;
    return controller;
}

// The animated element and the fade controller both go on the layout's root, and the controller
// reaches the animator through that element. The root must have an animator in the layout, or
// Require throws.
FadeInOutScreenController& BuildFadeScreen(engine::GameObject& parent,
                                           const std::filesystem::path& contentDir) {
    const UiLayoutObjects objects = Build(parent, contentDir, "FadeScreen");
    engine::GameObject& root = objects.Root();
    auto& element = root.AddComponent<UiAnimatableElement>();
    element.animator = &objects.Require<engine::Animator>("FadeScreen");
    // Uncovered and taking no pointer until the first fade.
    element.Hide(false);
    auto& fade = root.AddComponent<FadeInOutScreenController>();
    fade.fadeInOutElement = &element;
    return fade;
}

// Finds the screen's parts by element name, so renaming an element in the layout without changing
// the string here makes the build throw. The storage and volume objects are kept as pointers and
// must outlive the screen.
SettingsController& BuildSettingsScreen(engine::Scene& scene, const std::filesystem::path& contentDir,
                                        IPlayerProgressRepository& storage, IMasterVolume* masterVolume) {
    // The settings get a canvas of their own, so their place over other canvases comes from the
    // sort order and not from sibling positions.
    engine::gui::Canvas& canvas =
        engine::gui::CreateCanvas(scene, "SettingsCanvas", kSettingsCanvasSortOrder);
    const UiLayoutObjects o = Build(canvas.gameObject(), contentDir, "SettingsScreen");
    SettingsController& s = o.Root().AddComponent<SettingsController>();
    s.storage = &storage;
    s.masterVolume = masterVolume;
    s.homeButton = &o.Require<engine::gui::Button>("HomeButton");
    s.SoundOn = &o.Require<engine::gui::Image>("SoundOn");
    s.soundOnText = &o.Require<engine::gui::Text>("SoundOnText");
    s.SoundOff = &o.Require<engine::gui::Image>("SoundOff");
    s.soundOffText = &o.Require<engine::gui::Text>("SoundOffText");
    s.VibrOn = &o.Require<engine::gui::Image>("VibrOn");
    s.VibrOnText = &o.Require<engine::gui::Text>("VibrOnText");
    s.VibrOff = &o.Require<engine::gui::Image>("VibrOff");
    s.VibrOffText = &o.Require<engine::gui::Text>("VibrOffText");
    s.soundToggle = &o.Require<engine::gui::Toggle>("SoundToggle");
    s.vibrationToggle = &o.Require<engine::gui::Toggle>("VibrToggle");
    // The screen's bindings: each toggle's two lists call the switch with the new value.
    auto& sound = s.soundToggle->gameObject().AddComponent<ToggleExtention>();
    sound.toggleOn.Add(s, [&s] { s.SoundSettings(true); });
    sound.toggleOff.Add(s, [&s] { s.SoundSettings(false); });
    auto& vibration = s.vibrationToggle->gameObject().AddComponent<ToggleExtention>();
    vibration.toggleOn.Add(s, [&s] { s.VibrationSettings(true); });
    vibration.toggleOff.Add(s, [&s] { s.VibrationSettings(false); });
    // The canvas is switched off, not the layout's root, so opening the settings means activating
    // the canvas object. This comes last, after all parts are found and bound.
    canvas.gameObject().SetActive(false);
    return s;
}

// The config is copied into the screen, so later changes to the caller's config do not reach it.
// The open and continue elements must each carry both an animator and a button in the layout.
GiftPreviewScreenController& BuildGiftPreviewScreen(engine::GameObject& parent,
                                                    const std::filesystem::path& contentDir,
                                                    const GiftPreviewScreenConfig& config) {
    const UiLayoutObjects o = Build(parent, contentDir, "GiftPreviewScreen");
    auto& screen = o.Root().AddComponent<GiftPreviewScreenController>();
    screen.config = std::make_shared<GiftPreviewScreenConfig>(config);
    screen.giftImageAnimator = &o.Require<engine::Animator>("GiftImage");
    screen.openGiftButtonAnimator = &o.Require<engine::Animator>("OpenGiftButton");
    screen.continueButtonAnimator = &o.Require<engine::Animator>("GiftContinueButton");
    screen.openGiftButton = &o.Require<engine::gui::Button>("OpenGiftButton");
    screen.continueButton = &o.Require<engine::gui::Button>("GiftContinueButton");
    return screen;
}

// Wires three reward layouts, for the human skin, the ladle asset and coins, plus the continue
// label. The config is copied, the icon lookup is moved in, and the sound is kept as a bare
// pointer that must outlive the screen.
GetRewardScreenController& BuildGetRewardScreen(
    engine::GameObject& parent, const std::filesystem::path& contentDir,
    const GetRewardScreenConfig& config, IUiSound* sound,
    std::function<engine::TexturePtr(const std::string&)> iconLookup) {
    const UiLayoutObjects o = Build(parent, contentDir, "GetRewardScreen");
    o.Root().AddComponent<TouchEventTrigger>();
    auto& screen = o.Root().AddComponent<GetRewardScreenController>();
    screen.config = std::make_shared<GetRewardScreenConfig>(config);
    screen.soundManager = sound;
    screen.iconLookup = std::move(iconLookup);
    // The same element supplies the object and, below, its animator. Get only needs the element to
    // exist, while Require also throws when the component is absent.
    screen.humanSkinLayout = &o.Get("HumanSkinLayout");
    screen.humanSkinImage = &o.Require<engine::gui::Image>("HumanSkinImage");
    screen.humanSkinLayoutAnimator = &o.Require<engine::Animator>("HumanSkinLayout");
    screen.ladleAssetLayout = &o.Get("LadleAssetLayout");
    screen.ladleAssetTitle = &o.Require<engine::gui::Text>("LadleAssetTitle");
    screen.ladleAssetImage = &o.Require<engine::gui::Image>("LadleAssetImage");
    screen.ladleAssetLayoutAnimator = &o.Require<engine::Animator>("LadleAssetLayout");
    screen.coinsLayout = &o.Get("CoinsLayout");
    screen.coinsTitle = &o.Require<engine::gui::Text>("CoinsTitle");
    screen.coinsLayoutAnimator = &o.Require<engine::Animator>("CoinsLayout");
    screen.tapToContinueLabelAnimator = &o.Require<engine::Animator>("TapToContinue");
    return screen;
}

// Completes a UI whose main screens already exist: the controller, its game, level complete and
// bonus start controllers, and the canvas are dereferenced without a check, and the three layouts
// are taken from the screens by name. The new screens are built here and stored in the controller.
void AddWidgetScreens(GameUi& ui, const GameUiContent& content,
                      const std::filesystem::path& contentDir, IUiSound* sound,
                      std::function<engine::TexturePtr(const std::string&)> iconLookup) {
    UiController& controller = *ui.controller;
    engine::GameObject& canvasRoot = ui.canvas->gameObject();
    const UiLayoutObjects& game = ui.screens.at("GameScreen");

    // Above the game screen, below the result screens that open over a last catch.
    PellimoCounterSpawner& spawner =
        BuildPellimoCounterSpawner(canvasRoot, contentDir, content.widgets.counterSpawner, sound);
    // With the game screen at sibling index 2 the spawner moves to 3, and whatever stood at 3 or
    // later is drawn after it.
    spawner.transform().SetSiblingIndex(game.Root().transform.GetSiblingIndex() + 1);
    controller.pellimoCounterSpawner = &spawner;

    // This one icon is the target of both coin effects below.
    auto& coinTarget = game.Require<engine::gui::RectTransform>("CoinsIcon");
    engine::gui::RectTransform& gameFlyIn = engine::gui::CreateElement(game.Root(), "CoinFlyIn");
    // The effect gets an element of its own, stretched over the game screen's root, so the
    // screen's own elements need no extra components.
    gameFlyIn.Stretch();
    controller.gameScreenController->targetCoinCollectAnimationController =
        &AttachCoinCollectAnimation(gameFlyIn.gameObject(), coinTarget, contentDir);
    const UiLayoutObjects& complete = ui.screens.at("LevelCompleteScreen");
    engine::gui::RectTransform& bonusFlyIn =
        engine::gui::CreateElement(complete.Get("LevelBonusLabel"), "BonusCoinFlyIn");
    bonusFlyIn.Stretch();
    // These coins start on the level complete screen's bonus label but still fly to the coin icon
    // of the game screen, so the two screens are tied together through the target pointer.
    controller.levelCompleteScreenController->levelCompleteCoinCollectAnimationController =
        &AttachCoinCollectAnimation(bonusFlyIn.gameObject(), coinTarget, contentDir);

    const UiLayoutObjects& bonus = ui.screens.at("BonusLevelStartScreen");
    engine::GameObject& burst = bonus.Get("BonusTitleBurst");
    auto& sparks = burst.AddComponent<engine::gui::UiParticles>(48);
    sparks.texture = engine::gui::Image::LoadTexture((contentDir / "ui/art/Sparkle.png").string());
    // The sparks' target is an element of the same bonus screen, and a layout without it makes
    // Require throw.
    sparks.target = &bonus.Require<engine::gui::RectTransform>("X2Badge");
    sparks.size = {70.0f, 70.0f};
    sparks.spread = 700.0f;
    sparks.landingSpread = 1.0f;
    sparks.flightTime = 0.6f;
    // Added to the object that already holds the sparks. The controller is given this component,
    // not the particles themselves.
    controller.bonusLevelStartScreenController->titleParticleSystem =
        &burst.AddComponent<ParticleEffects>();

    controller.giftPreviewScreenController =
        &BuildGiftPreviewScreen(canvasRoot, contentDir, content.shop.giftPreviewScreen);
    // The lookup is moved because this is its last use; code added below must not call it.
    controller.getRewardScreenController = &BuildGetRewardScreen(
        canvasRoot, contentDir, content.shop.getRewardScreen, sound, std::move(iconLookup));
    // Built after the gift and reward screens under the same canvas, so that as a later sibling it
    // can cover them.
    controller.fadeInOutScreenController = &BuildFadeScreen(canvasRoot, contentDir);
}

}  // namespace pellimo
