// Building the interface: the layouts first, then each screen's controller on its layout's root
// with its fields pointed at the named elements.
#include "ui/GameUi.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "engine/gui/UiFactory.h"
#include "shop/AdsButtonController.h"
#include "shop/GiftProgressBar.h"
#include "ui/BonusLevelEndScreenController.h"
#include "ui/BonusLevelStartScreenController.h"
#include "ui/DragEventTrigger.h"
#include "ui/DragToStartPanelController.h"
#include "ui/GameScreenController.h"
#include "ui/HandController.h"
#include "ui/LevelCompleteScreenController.h"
#include "ui/LevelFailedScreenController.h"
#include "ui/SlidingNumber.h"
#include "ui/StartGameScreenController.h"
#include "ui/UiAnimatableElement.h"
#include "ui/UiController.h"

namespace pellimo {
namespace {

namespace fs = std::filesystem;
using engine::gui::Button;
using engine::gui::Image;
using engine::gui::Slider;
using engine::gui::Text;

// Built bottom to top: the drag panel lies under everything it must not swallow.
constexpr const char* kBuildOrder[] = {
    "DragToStartPanel",  "GameScreen",          "BonusLevelStartScreen", "StartGameScreen",
    "LevelCompleteScreen", "LevelFailedScreen", "BonusLevelEndScreen",
};

// From DragPanel down, each method wires one screen: it adds the controller to the layout's root,
// points its fields at elements found by name and returns it for BuildGameUi to hand to the
// UiController. The references own nothing, and the hourly button keeps a pointer into content, so
// content has to live as long as the built components, not just as long as the Builder.
struct Builder {
    const GameUiContent& content;
    const GameUiPorts& ports;
    GameUi& ui;
    // One settings object, made together with the Builder, serves both the coins label and the
    // level bonus label. Its initialiser reads content, so content has to stay declared above it.
    std::shared_ptr<const SlidingNumberConfig> slidingConfig =
        std::make_shared<SlidingNumberConfig>(content.widgets.slidingNumber);
    // Shared by the level-complete and level-failed screens, so both read the same settings
    // object.
    std::shared_ptr<const LevelCompleteScreenConfig> levelCompleteConfig =
        std::make_shared<LevelCompleteScreenConfig>(content.screens.levelComplete);

    // The map's at throws std::out_of_range for a name that was not built, so the layouts must be
    // in ui.screens before a screen method runs. The reference stays good because std::map does
    // not move its elements when others are inserted.
    const UiLayoutObjects& L(const char* name) const { return ui.screens.at(name); }

    // Turns a plain text element into a sliding number: the component goes on the very element
    // whose Text it writes to, so the layout has to give that element a Text.
    SlidingNumber& Number(const UiLayoutObjects& l, const std::string& name) {
        SlidingNumber& number = l.Get(name).AddComponent<SlidingNumber>();
        number.numberText = &l.Require<Text>(name);
        number.config = slidingConfig;
        return number;
    }
    // The same pattern for elements that carry an Animator: the wrapper sits beside it on one
    // object and drives it through the pointer.
    UiAnimatableElement& Animatable(const UiLayoutObjects& l, const std::string& name) {
        UiAnimatableElement& element = l.Get(name).AddComponent<UiAnimatableElement>();
        element.animator = &l.Require<engine::Animator>(name);
        return element;
    }

    // The drag trigger and the controller share the panel's root, while the title is a separate
    // element reached through its animatable wrapper.
    DragToStartPanelController& DragPanel() {
        const UiLayoutObjects& l = L("DragToStartPanel");
        l.Root().AddComponent<DragEventTrigger>();
        auto& c = l.Root().AddComponent<DragToStartPanelController>();
        c.title = &Animatable(l, "DragToStartTitle");
        return c;
    }

    GameScreenController& GameScreen() {
        const UiLayoutObjects& l = L("GameScreen");
        auto& c = l.Root().AddComponent<GameScreenController>();
        // Replaces the default-valued config that the controller creates for itself with the
        // values read from the content folder.
        c.config = std::make_shared<GameScreenControllerConfig>(content.screens.gameScreen);
        c.bonusLevelTimer = &l.Get("BonusLevelTimer");
        c.bonusLevelTimeLeftLabel = &l.Require<Text>("BonusLevelTimeLeftLabel");
        c.levelSkipButton = &l.Require<Button>("LevelSkipButton");
        c.coinsView = &l.Get("CoinsView");
        c.coinsLabel = &Number(l, "CoinsLabel");
        c.collectedHumans = &l.Require<Text>("CollectedHumans");
        c.maxCollectedHumans = &l.Require<Text>("MaxCollectedHumans");
        c.waveLabel = &l.Require<Image>("WaveLabel");
        c.firstWaveProgress = &l.Require<Slider>("FirstWaveProgress");
        c.secondWaveProgress = &l.Require<Slider>("SecondWaveProgress");
        c.currentLevelLabel = &l.Require<Text>("CurrentLevelLabel");
        c.nextLevelLabel = &l.Require<Text>("NextLevelLabel");
        // Despite the field's name, this is the animator on the WaveLabel element, the same one
        // whose Image is held in waveLabel; NextLevelLabel supplies only its Text.
        c.nextLevelLabelAnimator = &l.Require<engine::Animator>("WaveLabel");
        c.bonusLevelTimerAnimator = &l.Require<engine::Animator>("BonusLevelTimer");
        c.skipLevelButtonAnimator = &l.Require<engine::Animator>("LevelSkipButton");
        c.levelProgressView = &l.Get("LevelProgressView");
        c.CrashLightning = &l.Require<Image>("CrashLightning");
        c.soundManager = ports.sound;
        return c;
    }

    // Wires the start screen in two parts: the buttons and the hand in every case, then the hourly
    // bonus button only when a storage port was given.
    StartGameScreenController& StartScreen() {
        const UiLayoutObjects& l = L("StartGameScreen");
        auto& c = l.Root().AddComponent<StartGameScreenController>();
        c.shopButton = &l.Require<Button>("ShopButton");
        // Comes from the ports rather than from the layout, so it is null when the caller supplies
        // no mark.
        c.shopExclamationPoint = ports.shopMark;
        c.sideAds = &l.Get("SideAds");
        c.settingsButton = &l.Require<Button>("SettingsButton");
        c.animator = &l.Require<engine::Animator>("StartGameScreen");
        // The hand needs both pointers: the animator takes its state, and the rect transform is
        // what gets held in place while the hand hides.
        auto& hand = l.Get("TutorialHand").AddComponent<HandController>();
        hand.rectTransform = &l.Require<engine::gui::RectTransform>("TutorialHand");
        hand.animator = &l.Require<engine::Animator>("TutorialHand");
        c.hand = &hand;
        // The hourly button keeps its time in the player's progress: without one it is left out.
        if (!ports.storage) return c;
        auto& hourly = l.Get("HourlyBonusButton").AddComponent<AdsButtonController>();
        // LoadTexture gets these paths as they stand; ReadGameUiContent has already put the
        // content folder in front of them.
        hourly.config.activeBonusButton = Image::LoadTexture(content.shop.adsButton.activeBonusButton);
        hourly.config.inactiveBonusButton = Image::LoadTexture(content.shop.adsButton.inactiveBonusButton);
        hourly.storage = ports.storage;
        // Points into content instead of copying, which is one reason BuildGameUi passes the
        // Builder a copy that the UiController holds.
        hourly.giftConfig = &content.gifts;
        hourly.timerLabel = &l.Require<Text>("HourlyBonusTimerLabel");
        c.hourlyBonusButton = &hourly;
        return c;
    }

    LevelCompleteScreenController& LevelComplete() {
        const UiLayoutObjects& l = L("LevelCompleteScreen");
        auto& c = l.Root().AddComponent<LevelCompleteScreenController>();
        c.title = &l.Require<Text>("LevelCompleteTitle");
        // The GiftProgress element carries both the Slider and this component. Its limit and
        // timing come from the shop content, not from the screens content that configures the rest
        // of this screen.
        auto& bar = l.Get("GiftProgress").AddComponent<GiftProgressBar>();
        bar.giftProgressBar = &l.Require<Slider>("GiftProgress");
        bar.giftProgressLabel = &l.Require<Text>("GiftProgressLabel");
        bar.maxGiftProgress = content.shop.giftProgressBar.maxGiftProgress;
        bar.animationTime = content.shop.giftProgressBar.animationTime;
        c.giftProgressBar = &bar;
        c.levelBonusLabel = &Number(l, "LevelBonusLabel");
        c.claimBonusButton = &l.Require<Button>("ClaimBonusButton");
        c.continueButton = &l.Require<Button>("ContinueButton");
        c.config = levelCompleteConfig;
        c.soundManager = ports.sound;
        return c;
    }

    LevelFailedScreenController& LevelFailed() {
        const UiLayoutObjects& l = L("LevelFailedScreen");
        auto& c = l.Root().AddComponent<LevelFailedScreenController>();
        c.continueButton = &l.Require<Button>("FailedContinueButton");
        c.restartButton = &l.Require<Button>("RestartButton");
        // The failed screen has no config of its own and takes the level-complete one.
        c.config = levelCompleteConfig;
        return c;
    }

    // BonusTitle gets the animatable wrapper, while the X2Badge animator is handed over directly.
    BonusLevelStartScreenController& BonusStart() {
        const UiLayoutObjects& l = L("BonusLevelStartScreen");
        auto& c = l.Root().AddComponent<BonusLevelStartScreenController>();
        c.title = &Animatable(l, "BonusTitle");
        c.x2BiggerAnimator = &l.Require<engine::Animator>("X2Badge");
        c.soundManager = ports.sound;
        return c;
    }

    BonusLevelEndScreenController& BonusEnd() {
        const UiLayoutObjects& l = L("BonusLevelEndScreen");
        auto& c = l.Root().AddComponent<BonusLevelEndScreenController>();
        c.bonusLevelContinueButton = &l.Require<Button>("BonusContinueButton");
        c.bonusLevelNextLevelButton = &l.Require<Button>("BonusNextLevelButton");
        c.bonusLevelEndPanelCollectedCoinsLabel = &l.Require<Text>("BonusCollectedCoinsLabel");
        return c;
    }
};

}  // namespace

// Reads the three content groups in turn, passing the same errors collector to each. The gifts are
// used by the shop reader and then stored too, because the hourly button needs them later.
GameUiContent ReadGameUiContent(const fs::path& contentDir, const GiftConfig& gifts,
                                ContentErrors& errors) {
    GameUiContent c;
    c.screens = ReadUiScreensContent(contentDir, errors);
    c.widgets = ReadUiWidgetContent(contentDir, errors);
    c.shop = ReadShopUiContent(contentDir, gifts, errors);
    c.gifts = gifts;
    // The hourly button's pictures are written inside the content folder.
    c.shop.adsButton.activeBonusButton = (contentDir / c.shop.adsButton.activeBonusButton).string();
    // The path operator joins the two, so "content" and "ui/off.png" give "content/ui/off.png"; an
    // absolute picture path would replace the folder altogether. This runs once per read: a second
    // pass over a relative folder would put it in front twice.
    c.shop.adsButton.inactiveBonusButton = (contentDir / c.shop.adsButton.inactiveBonusButton).string();
    return c;
}

// The order matters: canvas, then layouts, then the held copy of the content, then the Builder,
// whose methods look up the finished layouts and fill the controller's fields.
GameUi BuildGameUi(engine::Scene& scene, const GameUiContent& content, const fs::path& contentDir,
                   const GameUiPorts& ports) {
    GameUi ui;
    engine::gui::Canvas& canvas = engine::gui::CreateCanvas(scene, kGameUiCanvasName, kGameUiSortOrder);
    ui.canvas = &canvas;
    // The array fixes the stacking order. The map sorts by name, so walking ui.screens later does
    // not give that order back. A layout missing from the content makes at throw here.
    for (const char* name : kBuildOrder)
        ui.screens.emplace(name, BuildUiLayout(content.screens.layouts.at(name), canvas.gameObject(), contentDir));

    UiController& controller = canvas.gameObject().AddComponent<UiController>();
    // Its start initialises the screens before the game controller's start asks for the first one.
    controller.SetStartOrder(-2);
    // The components point into this copy, so it is made before the Builder and the controller
    // shares its ownership; the pointers then stay good after this function returns.
    auto held = std::make_shared<GameUiContent>(content);
    controller.contentHold = held;
    Builder b{*held, ports, ui};
    controller.config = std::make_shared<UiConfig>(held->screens.ui);
    controller.dragToStartPanelController = &b.DragPanel();
    controller.gameScreenController = &b.GameScreen();
    controller.startGameScreenController = &b.StartScreen();
    // Read back from the start screen controller, so it has to follow the StartScreen call above,
    // which is where the hourly button is assigned.
    controller.adsButtonController = controller.startGameScreenController->hourlyBonusButton;
    controller.levelCompleteScreenController = &b.LevelComplete();
    controller.levelFailedScreenController = &b.LevelFailed();
    controller.bonusLevelStartScreenController = &b.BonusStart();
    controller.bonusLevelEndScreenController = &b.BonusEnd();
    controller.canvas = &canvas;
    controller.canvasRect = canvas.gameObject().GetComponent<engine::gui::RectTransform>();
    controller.adsController = ports.banner;
    controller.layouts = ui.screens;
    ui.controller = &controller;
    return ui;
}

}  // namespace pellimo
