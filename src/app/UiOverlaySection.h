// The developer overlay's "Interface" section: shows the UI state the interface last applied and
// sets any UiState from a form of its variant and fields. The form's record is a plain function,
// so it is tested without ImGui.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "game/UiState.h"

namespace engine {
class OverlayPanel;
}

namespace pellimo::app {

// The fields of every variant, as the form holds them (ints for enumerations).
struct UiStateForm {
    int variant = 0;  // the UiState alternatives in declared order, GameStart 0 .. GetReward 9
    bool isSimple = false;
    int currentLevel = 1;
    bool shouldShowTutorialHand = false;
    int waveLabelState = 1;  // NONE 0, FIRST 1, SECOND 2
    int timeLeftInSeconds = 30;
    bool shouldShowContinueButton = true;
    int coinsCollected = 50;
    int levelCompleteStep = 0;  // Initial 0, ProgressAnimationEnd 1, GiftClaim 2, LevelBonusClaim 3, NoButtons 4
    int giftProgress = 1;
    bool giftProgressAnimated = true;
    int bonus = 100;
    int wave = 0;       // FIRST 0, SECOND 1
    int giftKind = 0;   // Coins 0, HumanSkin 1, LadleSkin 2, LadleShape 3
    int giftValue = 50;  // coins, or the item's enumeration value
};

// The record the form describes; out-of-range choices are clamped to the nearest variant or member.
UiState UiStateFromForm(const UiStateForm& form);

class UiOverlaySection {
  public:
    UiOverlaySection();
    ~UiOverlaySection();
    UiOverlaySection(const UiOverlaySection&) = delete;
    UiOverlaySection& operator=(const UiOverlaySection&) = delete;

  private:
    void Draw(engine::OverlayPanel& panel);
    int id_ = 0;
    UiStateForm form_;
};

}  // namespace pellimo::app
