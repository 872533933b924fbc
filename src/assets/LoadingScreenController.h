// LoadingScreenController: the launch's loading scene. Background at once, then the logo, then the
// bar; with the bar shown it loads the icons and the three items in use and starts the game scene
// loading in the background, feeding its progress to the bar. When the bar has filled the bar and
// logo hide, then the background; once it has hidden, the game scene's fading-out listener is told
// and the loading screen goes.
//
// Two guards the animations alone do not give: the bar raises its end on every frame past it, and
// each link of the chain runs once all the same; and the background starts hiding only once the
// game scene is loaded and started (a load slower than the bar holds the screen), so the listener
// is always there to be told.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace pellimo {

class AnimatedProgressBar;
class AssetManager;
class IPlayerProgressRepository;
class UiAnimatableElement;

// Told when the loading screen has faded out over the started game.
class IFadingOutListener {
  public:
    virtual ~IFadingOutListener() = default;
    virtual void OnFadingOutFinished() = 0;
};

class LoadingScreenController : public engine::Component {
  public:
    AnimatedProgressBar* progressBar = nullptr;
    std::string sceneName = "Game";
    IPlayerProgressRepository* savingSystem = nullptr;
    AssetManager* assetManager = nullptr;
    UiAnimatableElement* logo = nullptr;
    UiAnimatableElement* loadProgress = nullptr;
    UiAnimatableElement* background = nullptr;
    // The game scene's build, step by step, and the loads per frame.
    std::function<std::vector<engine::Runtime::SceneStep>()> sceneSteps;
    int stepsPerFrame = 1;
    // The listener in the loaded game scene, or null.
    std::function<IFadingOutListener*()> findFadingOutListener;

    void Start() override;
    void Update() override;

    // The chain's links (the elements' and the bar's events).
    void OnLogoShow();
    void OnLoadScreenStartAnimationsEnd();
    void OnProgressAnimationEnd();
    void OnLoadScreenFinishAnimationsEnd();
    void OnBackgroundHide();
    // The items in use, by kind in declared order.
    void LoadAssets();

    const engine::Runtime::SceneLoadOperation* Load() const { return load_.get(); }
    bool BackgroundHideStarted() const { return backgroundHiding_; }

  private:
    void LoadAsync();
    void HideBackgroundWhenGameStarted();

    std::shared_ptr<const engine::Runtime::SceneLoadOperation> load_;
    bool loadStarted_ = false;
    bool barFilled_ = false;
    bool finishEnded_ = false;
    bool backgroundHiding_ = false;
    bool faded_ = false;
};

}  // namespace pellimo
