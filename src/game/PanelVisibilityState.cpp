// The one table from the situation to the look of every screen.
#include "game/PanelVisibilityState.h"

#include "engine/core/Errors.h"

namespace pellimo {
namespace {

// Turns one UiState into a complete description of what the screens show. MapUiState starts from a
// PanelVisibilityState with everything hidden or absent, and std::visit picks the Mapper overload
// for the variant held, which fills only the fields that variant needs. Whatever an overload
// leaves alone stays off, so nothing carries over from an earlier state.
struct Mapper {
    const UiConfig& config;
    PanelVisibilityState out;

    void operator()(const UiState::GameStart& s) {
        out.dragToStartPanelState = DragToStartPanelState{DragToStartPanelState::Visible{}};
        if (s.isSimple) {
            out.gameScreenState = GameScreenState{GameScreenState::StartGameSimple{}};
            out.startGamePanelState =
                StartGamePanelState{StartGamePanelState::Simple{s.shouldShowTutorialHand}};
        } else {
            // The standard start is always animated and never shows the tutorial hand.
            out.gameScreenState =
                GameScreenState{GameScreenState::StartGameStandard{s.currentLevel}};
            out.startGamePanelState = StartGamePanelState{StartGamePanelState::Standard{true}};
            out.isBottomAdsVisible = true;
        }
    }
    // The empty body is the whole mapping: the untouched defaults already mean that every screen
    // is off.
    void operator()(const UiState::HideGameUI&) {}
    void operator()(const UiState::CommonLevel& s) {
        out.gameScreenState =
            GameScreenState{GameScreenState::CommonLevel{s.waveLabelState, s.currentLevel}};
        out.isBottomAdsVisible = true;
    }
    void operator()(const UiState::BonusLevel& s) {
        out.gameScreenState = GameScreenState{GameScreenState::BonusLevel{s.timeLeftInSeconds}};
        out.isBottomAdsVisible = true;
    }
    // The game screen state stays empty, so its elements are off during the intro. The panel's
    // delay comes from the config, 0.7 s by default.
    void operator()(const UiState::BonusLevelStart&) {
        out.dragToStartPanelState = DragToStartPanelState{
            DragToStartPanelState::VisibleWithDelay{config.delayBeforeBonusLevelScreenShow}};
        out.isBonusLevelStartPanelVisible = true;
    }
    // Shares the game screen look of LevelComplete; only the panel on top differs.
    void operator()(const UiState::BonusLevelEnd& s) {
        out.gameScreenState = GameScreenState{GameScreenState::LevelComplete{}};
        out.bonusLevelEndPanelState =
            BonusLevelEndPanelState{s.shouldShowContinueButton, s.coinsCollected};
    }
    void operator()(const UiState::LevelComplete& s) {
        out.gameScreenState = GameScreenState{GameScreenState::LevelComplete{}};
        out.levelCompleteState = s.state;
    }
    void operator()(const UiState::LevelFailed& s) {
        out.gameScreenState = GameScreenState{GameScreenState::LevelFailed{s.wave}};
        out.isLevelFailedPanelVisible = true;
    }
    void operator()(const UiState::GiftPreview&) { out.isGiftPreviewPanelVisible = true; }
    void operator()(const UiState::GetReward& s) {
        // Only a coin gift keeps the coin counter in view.
        if (s.gift.Is<Gift::Coins>())
            out.gameScreenState = GameScreenState{GameScreenState::LevelComplete{}};
        out.gift = s.gift;
    }
};

}  // namespace

PanelVisibilityState MapUiState(const UiState& state, const UiConfig& config) {
    // std::visit would throw std::bad_variant_access for a valueless variant, so this check must
    // come first to give the error that names the argument.
    if (state.value.valueless_by_exception())
        throw engine::ArgumentOutOfRangeError("state", "a UiState of no known variant");
    Mapper m{config, {}};
    std::visit(m, state.value);
    return m.out;
}

}  // namespace pellimo
