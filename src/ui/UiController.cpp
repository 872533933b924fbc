// The apply order of a look, the forwarding operations and the events' wiring.
#include "ui/UiController.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/RectTransform.h"
#include "game/IScreenController.h"
#include "shop/AdsButtonController.h"
#include "shop/GetRewardScreenController.h"
#include "shop/GiftPreviewScreenController.h"
#include "ui/BonusLevelEndScreenController.h"
#include "ui/BonusLevelStartScreenController.h"
#include "ui/DragToStartPanelController.h"
#include "ui/FadeInOutScreenController.h"
#include "ui/GameScreenController.h"
#include "ui/LevelCompleteScreenController.h"
#include "ui/LevelFailedScreenController.h"
#include "ui/StartGameScreenController.h"

namespace pellimo {

// The screen references must be set before this runs: Subscribe skips a null one, and a screen
// assigned afterwards has its events wired to nothing here.
void UiController::Start() {
    // 1. Every screen and widget below, inactive ones included, in hierarchy order, once each.
    for (IScreenController* screen : gameObject().GetComponentsInChildren<IScreenController>(true))
        screen->Init();
    // 2. The screens' events, republished.
    Subscribe();
    // 4. The interface lives as long as the game (3, the ads controller, is set by the assembly).
    engine::DontDestroyOnLoad(&gameObject());
    started_ = true;
}

void UiController::Subscribe() {
    // The inner lambda's [&to] binds to the member of `events` that was passed in, not to the
    // parameter, so it stays valid after forward returns and for as long as this controller
    // exists. It fits only events without arguments.
    auto forward = [this](engine::Event<>& from, engine::Event<>& to) {
        from.Add(*this, [&to] { to.Raise(); });
    };
    if (auto* s = dragToStartPanelController) {
        forward(s->OnDrag, events.OnDrag);
        forward(s->OnShow, events.OnDragToStartShow);
    }
    if (auto* s = levelCompleteScreenController) {
        forward(s->OnClaimBonusClick, events.OnCompleteScreenClaimBonusClick);
        forward(s->OnContinueButtonClick, events.OnCompleteScreenContinueButtonClick);
        // This event carries a number, so it needs its own handler that passes the value on;
        // forward would not accept it.
        s->OnGiftProgressAnimationEnd.Add(*this, [this](int32_t v) {
            events.OnCompleteScreenGiftProgressAnimationEnd.Raise(v);
        });
        forward(s->OnCoinsOnWinScreenCharged, events.OnCoinsOnWinScreenCharged);
    }
    if (auto* s = levelFailedScreenController) {
        forward(s->OnContinueButtonClick, events.OnLevelFailedScreenContinueButtonClick);
        forward(s->OnRestartButtonClick, events.OnLevelFailedScreenRestartButtonClick);
    }
    if (auto* s = bonusLevelEndScreenController) {
        forward(s->OnContinueButtonClick, events.OnBonusLevelEndScreenContinueButtonClick);
        forward(s->OnNextLevelButtonClick, events.OnBonusLevelEndScreenNextLevelButtonClick);
    }
    if (auto* s = gameScreenController) {
        forward(s->OnLevelSkipButtonClick, events.OnGameScreenSkipLevelButtonClick);
        forward(s->OnCoinsSlidingAnimationEnd, events.OnCoinsSlidingAnimationEnd);
    }
    if (auto* s = startGameScreenController) {
        forward(s->OnAdsButtonClick, events.OnAdsButtonClick);
        forward(s->OnSettingsButtonClick, events.OnSettingsButtonClick);
        forward(s->OnShopButtonClick, events.OnShopButtonClick);
        forward(s->OnShopOpenButtonClick, events.OnShopOpenButtonClick);
    }
    if (auto* s = giftPreviewScreenController) {
        forward(s->OnContinueButtonClick, events.OnGiftPreviewScreenContinueButtonClick);
        forward(s->OnOpenGiftButtonClick, events.OnGiftPreviewScreenOpenGiftButtonClick);
    }
    if (auto* s = getRewardScreenController) forward(s->OnTouch, events.OnGetRewardScreenTouch);
    if (auto* s = fadeInOutScreenController) {
        forward(s->OnFadeIn, events.OnFadeIn);
        forward(s->OnFadeOut, events.OnFadeOut);
    }
}

// An empty record means "leave everything as it is": no screen is touched, and LastState and
// LastLook keep their earlier values.
void UiController::SetState(const std::optional<UiState>& state, std::optional<float> delay) {
    if (!state) return;
    const PanelVisibilityState look = MapUiState(*state, *config);  // throws before any change
    // Both records are stored before the screens are touched, so code that a screen calls during
    // Apply already reads the new look from LastState and LastLook.
    lastState_ = state;
    lastLook_ = look;
    Apply(look, delay);
}

// Each part is set from the look alone, shown or hidden, with no comparison to the look before.
// Screens therefore get Show or Hide again on every SetState, also when nothing changed for them.
// An error thrown at one step leaves the steps before it applied and the later ones not reached.
void UiController::Apply(const PanelVisibilityState& look, std::optional<float> delay) {
    // 1. The game screen: the only part the delay holds back.
    if (gameScreenController) gameScreenController->Show(look.gameScreenState, delay);
    // 2. The start screen.
    if (startGameScreenController) {
        // No start panel in the look hides the screen at once. Gone also hides it, but says itself
        // whether the hide animation plays. Any other known variant goes to Show, which receives
        // the whole record.
        if (!look.startGamePanelState) {
            startGameScreenController->Hide(false);
        } else if (const auto* gone = std::get_if<StartGamePanelState::Gone>(&look.startGamePanelState->value)) {
            // get_if gives null for a variant that holds no value, so that case falls through to
            // the next test and has to be caught there, before Show would receive it.
            startGameScreenController->Hide(gone->withAnimation);
        } else if (look.startGamePanelState->value.valueless_by_exception()) {
            throw engine::ArgumentOutOfRangeError("state", "a StartGamePanelState of no known variant");
        } else {
            startGameScreenController->Show(*look.startGamePanelState);
        }
    }
    // 3. The bonus level's end.
    if (bonusLevelEndScreenController) {
        if (look.bonusLevelEndPanelState) {
            bonusLevelEndScreenController->Show(look.bonusLevelEndPanelState->shouldShowContinueButton,
                                                look.bonusLevelEndPanelState->coinsCollected);
        } else {
            bonusLevelEndScreenController->Hide();
        }
    }
    // 4. The bonus level's intro.
    if (bonusLevelStartScreenController) {
        // The wait before the intro comes from the configuration, not from the `delay` argument,
        // which belongs to the game screen.
        if (look.isBonusLevelStartPanelVisible) {
            bonusLevelStartScreenController->Show(config->delayBeforeBonusLevelScreenShow);
        } else {
            bonusLevelStartScreenController->SetElementsVisibility(false);
        }
    }
    // 5. The drag-to-start panel.
    if (dragToStartPanelController) {
        // Three cases: no state hides the panel, Visible shows it with no delay given, and
        // VisibleWithDelay passes the delay stored in the record. For example, a record holding
        // 0.5 calls Show(0.5) whatever the `delay` argument of this call was.
        if (!look.dragToStartPanelState) {
            dragToStartPanelController->Hide();
        } else if (std::holds_alternative<DragToStartPanelState::Visible>(look.dragToStartPanelState->value)) {
            dragToStartPanelController->Show(std::nullopt);
        } else if (const auto* later = std::get_if<DragToStartPanelState::VisibleWithDelay>(
                       &look.dragToStartPanelState->value)) {
            dragToStartPanelController->Show(later->delay);
        } else {
            throw engine::ArgumentOutOfRangeError("state", "a DragToStartPanelState of no known variant");
        }
    }
    // 6. The level complete screen.
    if (levelCompleteScreenController) {
        // The optional record decides the visibility and also carries the content, so it is
        // dereferenced only on the branch where it is present.
        if (look.levelCompleteState) {
            levelCompleteScreenController->Show(*look.levelCompleteState);
        } else {
            levelCompleteScreenController->Hide();
        }
    }
    // 7. The level failed screen.
    if (levelFailedScreenController) {
        if (look.isLevelFailedPanelVisible) {
            levelFailedScreenController->Show();
        } else {
            levelFailedScreenController->Hide();
        }
    }
    // 8. The gift preview.
    if (giftPreviewScreenController) {
        if (look.isGiftPreviewPanelVisible) {
            giftPreviewScreenController->Show();
        } else {
            giftPreviewScreenController->Hide();
        }
    }
    // 9. The reward screen.
    if (getRewardScreenController) {
        if (look.gift) {
            getRewardScreenController->Show(*look.gift);
        } else {
            getRewardScreenController->Hide();
        }
    }
    // 10. The banner.
    if (adsController) {
        // The request is repeated at every apply, so an IBannerAds implementation has to accept
        // ShowBannerAd while the banner is already up, and HideBannerAd while it is already gone.
        if (look.isBottomAdsVisible) {
            adsController->ShowBannerAd();
        } else {
            adsController->HideBannerAd();
        }
    }
}

// The counters bypass the look: they go straight to the game screen, are not kept here, and are
// dropped when that screen is null. SetState does not send them again.
void UiController::SetPoints(int32_t points, int32_t pointsMax, Wave wave) {
    if (gameScreenController) gameScreenController->SetPoints(points, pointsMax, wave);
}

void UiController::SetCoins(int32_t coins, bool shouldPlayCoinCollectAnimation,
                            std::optional<engine::Vector3> emissionPos) {
    if (gameScreenController) gameScreenController->SetCoins(coins, shouldPlayCoinCollectAnimation, emissionPos);
}

void UiController::SetCoinsWithAnimation(int32_t coin) {
    if (gameScreenController) gameScreenController->SetCoinsWithAnimation(coin);
}

void UiController::ResetLevelCompleteBonusAmount() {
    if (levelCompleteScreenController) levelCompleteScreenController->ResetLevelBonusAmount();
}

void UiController::SetBonusLevelTimeLeft(float timeLeft) {
    if (gameScreenController) gameScreenController->SetBonusLevelTimeLeft(timeLeft);
}

void UiController::ShowLightningOnGameScreen() {
    if (gameScreenController) gameScreenController->ShowCrashLightning();
}

void UiController::PlayBonusLevelStartBurst() {
    if (bonusLevelStartScreenController) bonusLevelStartScreenController->PlayBonusLevelStartBurst();
}

void UiController::OnShouldExclamateShopButton() {
    if (startGameScreenController) startGameScreenController->OnShouldExclamateShopButton();
}

void UiController::OnDeactivateExclamateShopButton() {
    if (startGameScreenController) startGameScreenController->OnDeactivateExclamateShopButton();
}

// True shows the fade screen and false hides it. The call only starts the change; its end is
// reported through events.OnFadeIn and events.OnFadeOut.
void UiController::Fade(bool isOut) {
    if (!fadeInOutScreenController) return;
    if (isOut) {
        fadeInOutScreenController->Show();
    } else {
        fadeInOutScreenController->Hide();
    }
}

engine::Vector2 UiController::ViewportToCanvas(const engine::Vector3& position) const {
    // The engine's viewport counts y down from the top of the screen; the canvas counts it up.
    const engine::Vector2 size = canvas ? canvas->Size() : engine::Vector2(1080.0f, 1920.0f);
    const float up = 1.0f - position.y;
    return {size.x * position.x - size.x * 0.5f, size.y * up - size.y * 0.5f};
}

void UiController::SpawnHumansCounter(const engine::Vector3& position) {
    // Counts requests, not spawned counters: the number rises even when no spawner is set.
    ++countersLaunched_;
    if (pellimoCounterSpawner) pellimoCounterSpawner->Spawn(ViewportToCanvas(position));
}

// Only the canvas is switched. The screens can still be driven while it is off, because SetState
// and the counter calls do not look at it.
void UiController::SetActive(bool active) {
    // The canvas carries its own scaler: switching it switches both.
    if (canvas) canvas->SetEnabled(active);
}

// Both the start screen and its bonus button may be null, and the button is reached only through
// the screen.
void UiController::OnHourlyBonusReceived() {
    if (startGameScreenController && startGameScreenController->hourlyBonusButton)
        startGameScreenController->hourlyBonusButton->OnHourlyBonusReceived();
}

}  // namespace pellimo
