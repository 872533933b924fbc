// Readable forms of the UI state and level state records, for logs, reports and test messages.
#include <sstream>

#include "game/LevelState.h"
#include "game/UiState.h"

namespace pellimo {
namespace {

// Builds one-line texts for gifts, UI states and level states. Each variant record is visited with
// a branch chosen by type at compile time, and the texts nest: a LevelState embeds its UiState,
// which embeds the level complete state, wave or gift it carries. In each visit the last
// alternative has no test of its own, so a newly added one would land in that final else until it
// gets a branch.
const char* Name(WaveLabelState s) {
    switch (s) {
        case WaveLabelState::NONE:
            return "NONE";
        case WaveLabelState::FIRST:
            return "FIRST";
        case WaveLabelState::SECOND:
            return "SECOND";
    }
    // Reached only by a value outside the enumerators, which a cast can produce.
    return "?";
}

// Any value other than FIRST reads as SECOND.
const char* Name(Wave w) {
    return w == Wave::FIRST ? "FIRST" : "SECOND";
}

std::string ToString(const LevelCompleteState& s) {
    std::ostringstream out;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, LevelCompleteState::Initial>) {
                // The tilde marks an animated gift bar: progress 3 with animation, bonus 50 and
                // level 4 give "Initial(3~, bonus 50, level 4)".
                out << "Initial(" << v.currentGiftProgress.value
                    << (v.currentGiftProgress.withAnimation ? "~" : "") << ", bonus " << v.bonus
                    << ", level " << v.level << ")";
            } else if constexpr (std::is_same_v<T, LevelCompleteState::ProgressAnimationEnd>) {
                out << "ProgressAnimationEnd";
            } else if constexpr (std::is_same_v<T, LevelCompleteState::GiftClaim>) {
                out << "GiftClaim";
            } else if constexpr (std::is_same_v<T, LevelCompleteState::LevelBonusClaim>) {
                out << "LevelBonusClaim(" << v.amount << ")";
            } else {
                out << "NoButtons";
            }
        },
        s.value);
    return out.str();
}

// The name table is indexed only after IsMember accepts the value; anything else is printed as its
// number, so an unknown skin or shape can still be logged without reading past the table.
template <class E>
std::string MemberText(E value) {
    return IsMember(value) ? std::string(EnumNames<E>::names[static_cast<size_t>(value)])
                           : std::to_string(static_cast<int64_t>(value));
}

}  // namespace

std::string ToString(const Gift& gift) {
    std::ostringstream out;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Gift::Coins>) {
                out << "Coins(" << v.amount << ")";
            } else if constexpr (std::is_same_v<T, Gift::HumanSkin>) {
                out << "HumanSkin(" << MemberText(v.humanSkin) << ")";
            } else if constexpr (std::is_same_v<T, Gift::LadleSkin>) {
                out << "LadleSkin(" << MemberText(v.ladleSkin) << ")";
            } else {
                out << "LadleShape(" << MemberText(v.ladleShape) << ")";
            }
        },
        gift.value);
    return out.str();
}

std::string ToString(const UiState& state) {
    std::ostringstream out;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, UiState::GameStart>) {
                // A simple start at level 1 with the tutorial hand gives "GameStart(simple, 1,
                // hand)"; without the hand the last part is left out.
                out << "GameStart(" << (v.isSimple ? "simple" : "standard") << ", "
                    << v.currentLevel << (v.shouldShowTutorialHand ? ", hand" : "") << ")";
            } else if constexpr (std::is_same_v<T, UiState::HideGameUI>) {
                out << "HideGameUI";
            } else if constexpr (std::is_same_v<T, UiState::CommonLevel>) {
                out << "CommonLevel(" << Name(v.waveLabelState) << ", " << v.currentLevel << ")";
            } else if constexpr (std::is_same_v<T, UiState::BonusLevel>) {
                out << "BonusLevel(" << v.timeLeftInSeconds << ")";
            } else if constexpr (std::is_same_v<T, UiState::BonusLevelStart>) {
                out << "BonusLevelStart";
            } else if constexpr (std::is_same_v<T, UiState::BonusLevelEnd>) {
                // With 12 coins this gives "BonusLevelEnd(continue, 12)" when the button is
                // offered and "BonusLevelEnd(12)" when it is not.
                out << "BonusLevelEnd(" << (v.shouldShowContinueButton ? "continue, " : "")
                    << v.coinsCollected << ")";
            } else if constexpr (std::is_same_v<T, UiState::LevelComplete>) {
                out << "LevelComplete(" << ToString(v.state) << ")";
            } else if constexpr (std::is_same_v<T, UiState::LevelFailed>) {
                out << "LevelFailed(" << Name(v.wave) << ")";
            } else if constexpr (std::is_same_v<T, UiState::GiftPreview>) {
                out << "GiftPreview";
            } else {
                out << "GetReward(" << ToString(v.gift) << ")";
            }
        },
        state.value);
    return out.str();
}

std::string ToString(const LevelState& s) {
    std::ostringstream out;
    // The UI part is always written, as "none" when absent, while the other fields appear only
    // when set. Wave 1 with a ladle reset and nothing else gives "{ui none, wave 1, reset ladle}".
    out << "{ui " << (s.uiState ? ToString(*s.uiState) : "none");
    if (s.waveId) out << ", wave " << *s.waveId;
    if (s.levelId) out << ", level " << *s.levelId;
    if (s.giftProgress) out << ", gift " << *s.giftProgress;
    if (s.shouldResetLadleTransform) out << ", reset ladle";
    out << "}";
    return out.str();
}

}  // namespace pellimo
