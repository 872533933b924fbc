// Reading the real screens the way a player looks at them.
#include "app/ScreenView.h"

#include <charconv>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Selectable.h"
#include "engine/gui/Text.h"
#include "engine/input/Screen.h"
#include "shop/AdsButtonController.h"
#include "ui/FadeInOutScreenController.h"
#include "ui/GameScreenController.h"
#include "ui/UiAnimatableElement.h"
#include "ui/UiController.h"

namespace pellimo::app {
namespace {

// The buttons the bot knows: the interface's element and the bot's name for the choice.
struct KnownButton {
    std::string_view element;
    const char* name;
};
constexpr KnownButton kButtons[] = {
    {"HourlyBonusButton", "HourlyBonus"}, {"ShopButton", "Shop"},
    {"SettingsButton", "Settings"},       {"LevelSkipButton", "SkipLevel"},
    {"ClaimBonusButton", "ClaimX3"},      {"ContinueButton", "Continue"},
    {"OpenGiftButton", "OpenGift"},       {"GiftContinueButton", "Continue"},
    {"GetRewardScreen", "Reward"},  // a touch anywhere on it takes the reward
    {"FailedContinueButton", "Continue"}, {"RestartButton", "Restart"},
    {"BonusContinueButton", "Continue"},  {"BonusNextLevelButton", "NextLevel"},
};

// The element reaches a finger: shown, interactable, and what a touch at its centre hits is it
// (or a part of it), not a panel or a fade over it.
bool Reachable(const engine::GameObject& object, const engine::gui::RectTransform& rect) {
    if (!object.ActiveInHierarchy()) return false;
    if (const auto* selectable = object.GetComponent<engine::gui::Selectable>())
        if (!selectable->IsInteractable()) return false;
    const engine::gui::RectTransform* hit = engine::gui::EventSystem::HitTest(rect.ScreenCenter());
    if (!hit) return false;
    return hit == &rect || hit->transform().IsChildOf(rect.transform());
}

int32_t Number(const engine::gui::Text* text) {
    if (!text) return 0;
    const std::string& s = text->GetText();
    const char* begin = s.data();
    while (begin != s.data() + s.size() && (*begin < '0' || *begin > '9')) ++begin;
    int32_t value = 0;
    std::from_chars(begin, s.data() + s.size(), value);
    return value;
}

}  // namespace

bool FadeCovers(const UiController& ui) {
    const FadeInOutScreenController* fade = ui.fadeInOutScreenController;
    const UiAnimatableElement* overlay = fade ? fade->fadeInOutElement : nullptr;
    return overlay && overlay->gameObject().ActiveInHierarchy() && IsShowing(overlay->State());
}

ScreenSnapshot LookAtTheScreens(const UiController& ui) {
    ScreenSnapshot snap;
    const std::optional<UiState>& current = ui.LastState();
    if (!current) return snap;
    snap.screen = VariantName(*current);
    if (const auto* lc = current->As<UiState::LevelComplete>()) snap.step = VariantName(lc->state);
    snap.fading = FadeCovers(ui);
    if (const GameScreenController* game = ui.gameScreenController) {
        snap.points = Number(game->collectedHumans);
        snap.pointsMax = Number(game->maxCollectedHumans);
    }
    if (const AdsButtonController* hourly = ui.adsButtonController) {
        snap.hourlyActive = hourly->IsActive() && hourly->gameObject().ActiveInHierarchy();
        if (!hourly->IsActive() && hourly->timerLabel)
            snap.hourlyLabel = hourly->timerLabel->GetText();
    }
    if (snap.fading) return snap;  // nothing is reachable under the fade
    engine::gui::EventSystem::LayoutAll();
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    if (w <= 0.0f || h <= 0.0f) return snap;
    if (!ui.canvas) return snap;
    // The elements the last layout reached are the ones shown, in draw order.
    for (const engine::gui::RectTransform* rect : ui.canvas->Elements()) {
        const std::string& element = rect->gameObject().Name();
        for (const KnownButton& known : kButtons) {
            if (known.element != element) continue;
            if (!Reachable(rect->gameObject(), *rect)) break;
            const auto& r = rect->ScreenRect();
            snap.buttons.push_back({known.name, (r.x + r.width * 0.5f) / w,
                                    (r.y + r.height * 0.5f) / h, r.width / w, r.height / h});
            break;
        }
    }
    return snap;
}

}  // namespace pellimo::app
