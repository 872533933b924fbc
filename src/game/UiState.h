// The UI state records the level flow hands to the screens: UiState (what the interface is to
// show), LevelCompleteState (one step of the level complete screen) and their small enumerations.
// Records are values, compared field by field; a LevelState carries one as its screen change.
// Below UiState come the per-screen records the UI controller derives from it (GameScreenState,
// StartGamePanelState, DragToStartPanelState, BonusLevelEndPanelState) and the four values of an
// animated element's "State" parameter (BaseUiElementState).
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "game/Gift.h"

namespace pellimo {

enum class WaveLabelState : int32_t { NONE = 0, FIRST = 1, SECOND = 2 };
enum class Wave : int32_t { FIRST = 0, SECOND = 1 };
// The integer "State" parameter of an animated panel's or element's animator.
enum class BaseUiElementState : int32_t {
    DISAPPEAR_WITHOUT_ANIMATION = 0,
    SHOW = 1,
    HIDE = 2,
    APPEAR_WITHOUT_ANIMATION = 3,
};

// Levels counted towards the next gift, as the gift bar shows it.
struct GiftProgressState {
    int32_t value = 0;
    bool withAnimation = false;
    bool operator==(const GiftProgressState&) const = default;
};

struct LevelCompleteState {
    struct Initial {
        GiftProgressState currentGiftProgress;
        int32_t bonus = 0;  // coins offered as the level bonus
        int32_t level = 0;  // level number as shown (index + 1)
        bool operator==(const Initial&) const = default;
    };
    struct ProgressAnimationEnd {
        bool operator==(const ProgressAnimationEnd&) const = default;
    };
    struct GiftClaim {
        bool operator==(const GiftClaim&) const = default;
    };
    struct LevelBonusClaim {
        int32_t amount = 0;
        bool operator==(const LevelBonusClaim&) const = default;
    };
    struct NoButtons {
        bool operator==(const NoButtons&) const = default;
    };
    using Variant =
        std::variant<Initial, ProgressAnimationEnd, GiftClaim, LevelBonusClaim, NoButtons>;

    Variant value;
    bool operator==(const LevelCompleteState&) const = default;
};

struct UiState {
    struct GameStart {
        bool isSimple = false;
        int32_t currentLevel = 0;  // level number as shown (index + 1)
        bool shouldShowTutorialHand = false;
        bool operator==(const GameStart&) const = default;
    };
    struct HideGameUI {
        bool operator==(const HideGameUI&) const = default;
    };
    struct CommonLevel {
        WaveLabelState waveLabelState = WaveLabelState::NONE;
        int32_t currentLevel = 0;
        bool operator==(const CommonLevel&) const = default;
    };
    struct BonusLevel {
        float timeLeftInSeconds = 0.0f;
        bool operator==(const BonusLevel&) const = default;
    };
    struct BonusLevelStart {
        bool operator==(const BonusLevelStart&) const = default;
    };
    struct BonusLevelEnd {
        bool shouldShowContinueButton = false;
        int32_t coinsCollected = 0;
        bool operator==(const BonusLevelEnd&) const = default;
    };
    struct LevelComplete {
        LevelCompleteState state;
        bool operator==(const LevelComplete&) const = default;
    };
    struct LevelFailed {
        pellimo::Wave wave = pellimo::Wave::FIRST;
        bool operator==(const LevelFailed&) const = default;
    };
    struct GiftPreview {
        bool operator==(const GiftPreview&) const = default;
    };
    struct GetReward {
        pellimo::Gift gift;
        bool operator==(const GetReward&) const = default;
    };
    using Variant = std::variant<GameStart, HideGameUI, CommonLevel, BonusLevel, BonusLevelStart,
                                 BonusLevelEnd, LevelComplete, LevelFailed, GiftPreview, GetReward>;

    Variant value;

    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(value);
    }
    template <class T>
    const T* As() const {
        return std::get_if<T>(&value);
    }
    bool operator==(const UiState&) const = default;
};

// What the game screen shows (its counters, banners and buttons).
struct GameScreenState {
    struct BonusLevel {
        float timeLeftInSeconds = 0.0f;
        bool operator==(const BonusLevel&) const = default;
    };
    struct CommonLevel {
        WaveLabelState waveLabelState = WaveLabelState::NONE;
        int32_t currentLevel = 0;
        bool operator==(const CommonLevel&) const = default;
    };
    struct StartGameStandard {
        int32_t currentLevel = 0;
        bool operator==(const StartGameStandard&) const = default;
    };
    struct StartGameSimple {
        bool operator==(const StartGameSimple&) const = default;
    };
    struct LevelComplete {
        bool operator==(const LevelComplete&) const = default;
    };
    struct LevelFailed {
        pellimo::Wave wave = pellimo::Wave::FIRST;
        bool operator==(const LevelFailed&) const = default;
    };
    using Variant = std::variant<BonusLevel, CommonLevel, StartGameStandard, StartGameSimple,
                                 LevelComplete, LevelFailed>;

    Variant value;
    bool operator==(const GameScreenState&) const = default;
};

// How the start screen comes or goes.
struct StartGamePanelState {
    struct Standard {
        bool withAnimation = false;
        bool operator==(const Standard&) const = default;
    };
    struct Simple {
        bool shouldShowTutorialHand = false;
        bool operator==(const Simple&) const = default;
    };
    struct Gone {
        bool withAnimation = false;
        bool operator==(const Gone&) const = default;
    };
    using Variant = std::variant<Standard, Simple, Gone>;

    Variant value;
    bool operator==(const StartGamePanelState&) const = default;
};

// How the drag-to-start panel appears.
struct DragToStartPanelState {
    struct Visible {
        bool operator==(const Visible&) const = default;
    };
    struct VisibleWithDelay {
        float delay = 0.0f;  // seconds of game time
        bool operator==(const VisibleWithDelay&) const = default;
    };
    using Variant = std::variant<Visible, VisibleWithDelay>;

    Variant value;
    bool operator==(const DragToStartPanelState&) const = default;
};

struct BonusLevelEndPanelState {
    bool shouldShowContinueButton = false;
    int32_t coinsCollected = 0;
    bool operator==(const BonusLevelEndPanelState&) const = default;
};

// Short readable form for logs and reports, e.g. "CommonLevel(SECOND, 3)".
std::string ToString(const UiState& state);
// The variant's name as its JSON form gives it ("GameStart", "ProgressAnimationEnd", ...).
const char* VariantName(const UiState& state);
const char* VariantName(const LevelCompleteState& state);
// e.g. "Coins(50)", "LadleSkin(COW)".
std::string ToString(const Gift& gift);

}  // namespace pellimo
