// The UI state records the level flow hands to the screens: UiState (what the interface is to
// show), LevelCompleteState (one step of the level complete screen) and their small enumerations.
// Records are values, compared field by field; a LevelState carries one as its screen change.
// The reward screen's variant (it carries a Gift) joins when the shop's gifts exist.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace pellimo {

enum class WaveLabelState : int32_t { NONE = 0, FIRST = 1, SECOND = 2 };
enum class Wave : int32_t { FIRST = 0, SECOND = 1 };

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
    using Variant = std::variant<GameStart, HideGameUI, CommonLevel, BonusLevel, BonusLevelStart,
                                 BonusLevelEnd, LevelComplete, LevelFailed, GiftPreview>;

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

// Short readable form for logs and reports, e.g. "CommonLevel(SECOND, 3)".
std::string ToString(const UiState& state);

}  // namespace pellimo
