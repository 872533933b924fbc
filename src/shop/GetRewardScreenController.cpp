/*
 * Moves a reward panel through shown, leaving and hidden by setting one shared integer on its
 * animators. Init connects presses to the tap routine; Show maps the gift to a UI state and fills
 * in just the parts that state carries. A tap starts the leaving animations and raises OnTouch
 * after a wait, but does not close the panel: Hide has to be called for that.
 */
#include "shop/GetRewardScreenController.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "game/UiSoundPorts.h"
#include "shop/TouchEventTrigger.h"

namespace pellimo {

int GetRewardScreenController::StateId() {
    // The name is hashed once, on the first call, and the id is reused afterwards.
    static const int id = engine::Animator::StringToHash("State");
    return id;
}

void GetRewardScreenController::Init() {
    touchEventTrigger_ = gameObject().GetComponent<TouchEventTrigger>();
    if (!touchEventTrigger_) touchEventTrigger_ = &gameObject().AddComponent<TouchEventTrigger>();
    touchEventTrigger_->onPointerDown.Add(*this, [this] { StartRoutine(Tap()); });
    for (engine::GameObject* layout : {humanSkinLayout, ladleAssetLayout, coinsLayout})
        if (layout) layout->SetActive(true);
}

void GetRewardScreenController::Show(const Gift* gift) {
    // Mapped before anything is changed: a null gift or one of unknown kind throws here and leaves
    // the panel as it was.
    const GetRewardScreenUiState s = MapGetRewardScreenUiState(gift);
    gameObject().SetActive(true);
    // All three layouts are set on each call, so one left shown or leaving by an earlier gift goes
    // back to 0 when it does not match.
    humanSkinLayoutAnimator->SetInteger(StateId(), s.layoutType == LayoutType::HUMAN ? 1 : 0);
    coinsLayoutAnimator->SetInteger(StateId(), s.layoutType == LayoutType::COIN ? 1 : 0);
    ladleAssetLayoutAnimator->SetInteger(StateId(), s.layoutType == LayoutType::LADLE ? 1 : 0);
    if (s.humanSkinIcon) ShowIcon(humanSkinImage, *s.humanSkinIcon);
    if (s.ladleAssetIcon) ShowIcon(ladleAssetImage, *s.ladleAssetIcon);
    if (s.coinsAmount) coinsTitle->SetText(CoinsRewardText(*s.coinsAmount));
    if (s.ladleAssetTitle) ladleAssetTitle->SetText(*s.ladleAssetTitle);
    tapToContinueLabelAnimator->SetInteger(StateId(), 1);
    if (soundManager) soundManager->PlayOpenGetRewardScreen();
}

void GetRewardScreenController::ShowIcon(engine::gui::Image* image, const std::string& icon) {
    if (!iconLookup) return;
    if (engine::TexturePtr picture = iconLookup(icon)) image->texture = std::move(picture);
}

engine::Routine GetRewardScreenController::Tap() {
    // The ladle layout keeps its state: its item stays in view while the others leave.
    for (engine::Animator* a : {coinsLayoutAnimator, humanSkinLayoutAnimator, tapToContinueLabelAnimator})
        a->SetInteger(StateId(), 2);
    // Waiting on real time lets OnTouch arrive even while the game stands at time scale 0.
    co_await engine::WaitForSecondsRealtime{config->tapDebounce};
    OnTouch.Raise();
}

void GetRewardScreenController::Hide() {
    // Includes the ladle layout, which Tap leaves at 1. The integers are reset before the panel is
    // deactivated.
    for (engine::Animator* a : {coinsLayoutAnimator, humanSkinLayoutAnimator,
                                ladleAssetLayoutAnimator, tapToContinueLabelAnimator})
        a->SetInteger(StateId(), 0);
    gameObject().SetActive(false);
}

}  // namespace pellimo
