// LoadingScreenController: the chain of the loading screen's animation ends.
#include "assets/LoadingScreenController.h"

#include "assets/AssetManager.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "storage/IPlayerProgressRepository.h"
#include "ui/AnimatedProgressBar.h"
#include "ui/UiAnimatableElement.h"

namespace pellimo {

// Runs the loading screen as a chain in which the end of one animation starts the next step. The
// shown logo brings in the progress display, whose own show event loads the cosmetics and starts
// the scene load. Update passes the load's progress to the bar; when the bar is full, the logo and
// progress display hide. Once they are gone and the new scene has started, the background hides,
// the listener is told and the object destroys itself. Flags keep repeated events from running a
// stage twice.
void LoadingScreenController::Start() {
    // The object must survive the scene switch, since it still has to watch load_ and hide the
    // background afterwards.
    engine::DontDestroyOnLoad(&gameObject());
    if (progressBar) progressBar->OnProgressAnimationEnd.Add(*this, [this] { OnProgressAnimationEnd(); });
    if (logo) logo->OnShow.Add(*this, [this] { OnLogoShow(); });
    if (loadProgress) {
        loadProgress->OnShow.Add(*this, [this] { OnLoadScreenStartAnimationsEnd(); });
        loadProgress->OnHide.Add(*this, [this] { OnLoadScreenFinishAnimationsEnd(); });
    }
    if (background) {
        background->OnHide.Add(*this, [this] { OnBackgroundHide(); });
        background->Show(false);
    }
    // Comes after the subscriptions, because the logo's show event sets the chain going.
    if (logo) logo->Show(true);
}

void LoadingScreenController::OnLogoShow() {
    if (loadProgress) loadProgress->Show(true);
}

void LoadingScreenController::OnLoadScreenStartAnimationsEnd() {
    if (loadStarted_) return;
    loadStarted_ = true;
    if (assetManager) assetManager->LoadIcons();
    LoadAssets();
    LoadAsync();
}

void LoadingScreenController::LoadAssets() {
    if (!savingSystem || !assetManager) return;
    for (ItemType type : {ItemType::LADLE_SKIN, ItemType::HUMAN_SKIN, ItemType::LADLE_FORM}) {
        // The stored item's actual type picks the loader; an asset that is none of the three kinds
        // throws.
        const Asset asset = savingSystem->GetLastUsed(type);
        if (const auto* h = asset.As<HumanSkinAsset>()) assetManager->LoadHumanSkinAsset(h->humanSkin);
        else if (const auto* shape = asset.As<LadleShapeAsset>()) assetManager->LoadLadleShapeAsset(shape->ladleShape);
        else if (const auto* skin = asset.As<LadleSkinAsset>()) assetManager->LoadLadleSkinsAssets(skin->ladleSkin);
        else throw engine::ArgumentOutOfRangeError("asset", "not a cosmetic item kind");
    }
}

void LoadingScreenController::LoadAsync() {
    std::vector<engine::Runtime::SceneStep> steps = sceneSteps ? sceneSteps() : std::vector<engine::Runtime::SceneStep>{};
    load_ = gameObject().GetScene().GetRuntime().LoadSceneAsync(sceneName, std::move(steps), stepsPerFrame);
}

void LoadingScreenController::Update() {
    // A finished load counts as 1 whatever Progress returns, so the bar can reach its end.
    if (load_ && progressBar) progressBar->SetMaxAvailableValue(load_->IsDone() ? 1.0f : load_->Progress());
    // The hide animation may end before the scene is ready, so the attempt is repeated each frame
    // until the background starts to hide.
    if (finishEnded_ && !backgroundHiding_) HideBackgroundWhenGameStarted();
}

void LoadingScreenController::OnProgressAnimationEnd() {
    if (barFilled_) return;  // the bar says so again on every frame past its end
    barFilled_ = true;
    if (loadProgress) loadProgress->Hide(true);
    if (logo) logo->Hide(true);
}

void LoadingScreenController::OnLoadScreenFinishAnimationsEnd() {
    if (finishEnded_) return;
    finishEnded_ = true;
    HideBackgroundWhenGameStarted();
}

// Returns without effect until the frame after activation: with activation on frame 100, frame 100
// still waits and frame 101 goes on.
void LoadingScreenController::HideBackgroundWhenGameStarted() {
    // The new scene's objects start on the frame after the switch.
    if (!load_ || !load_->IsDone() || engine::Time::FrameCount() <= load_->ActivatedOnFrame()) return;
    // Must be set before the hide, because OnBackgroundHide ignores calls while it is false.
    backgroundHiding_ = true;
    if (background) background->Hide(true);
    else OnBackgroundHide();
}

void LoadingScreenController::OnBackgroundHide() {
    // Ignores a hide event that this controller did not ask for, and any repeat after the first.
    if (faded_ || !backgroundHiding_) return;
    faded_ = true;
    if (findFadingOutListener) {
        // The listener is looked up only now, when the new scene's objects have started; finding
        // none is accepted.
        if (IFadingOutListener* listener = findFadingOutListener()) listener->OnFadingOutFinished();
    }
    // Kept across scene loads, the object has to be removed explicitly.
    engine::Destroy(&gameObject());
}

}  // namespace pellimo
