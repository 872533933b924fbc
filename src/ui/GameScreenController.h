// GameScreenController: the overlay over the field: the level strip (level numbers and the two
// wave bars), the wave banner, the caught-humans counter, the coin counter with its fly-in, the
// bonus countdown with its hurry-up, the skip-level button and the white crash flash. It renders a
// GameScreenState through GameScreenUiState and takes the running counters from the UI
// controller.
//
// The size pulse of the caught count is its own routine: SetPoints cancels only that one (a
// pending delayed Show and a running flash go on).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/IScreenController.h"
#include "game/UiState.h"
#include "ui/ScreenConfigs.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
namespace engine::gui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine::gui

namespace pellimo {

class CoinCollectAnimationController;
class IUiSound;
class SlidingNumber;

enum class ResetWaveState : int32_t { ALL = 0, FIRST = 1, SECOND = 2 };

struct GameScreenUiState {
    bool isLevelProgressVisible = false;
    bool isCoinsElementVisible = false;
    bool isLevelSkipButtonVisible = false;
    bool isHumanCounterVisible = false;
    std::optional<float> bonusLevelTimeLeftInSeconds;
    WaveLabelState waveLabelState = WaveLabelState::NONE;
    std::optional<ResetWaveState> resetWaveState;
    std::optional<int32_t> currentLevel;
    bool operator==(const GameScreenUiState&) const = default;
};

// What the game screen shows for `state` (none: nothing). A LevelFailed of no known wave is an
// argument-out-of-range error naming "state".
GameScreenUiState GetGameScreenUiState(const std::optional<GameScreenState>& state);

class GameScreenController : public engine::Component, public IScreenController {
  public:
    // The caught count's font size at rest and at its pulse's peak, in the label's own units (the
    // layout scales the label up to read at phone size).
    static constexpr float kCounterFontSize = 15.0f;
    static constexpr float kCounterPulseSize = 25.0f;
    static constexpr float kPulseTime = 0.1f;  // [s] hold, then grow, per half of the pulse

    std::shared_ptr<const GameScreenControllerConfig> config =
        std::make_shared<GameScreenControllerConfig>();
    engine::GameObject* bonusLevelTimer = nullptr;
    engine::gui::Text* bonusLevelTimeLeftLabel = nullptr;
    engine::gui::Button* levelSkipButton = nullptr;
    engine::GameObject* coinsView = nullptr;
    SlidingNumber* coinsLabel = nullptr;
    engine::gui::Text* collectedHumans = nullptr;
    engine::gui::Text* maxCollectedHumans = nullptr;
    engine::gui::Image* waveLabel = nullptr;
    engine::gui::Slider* firstWaveProgress = nullptr;
    engine::gui::Slider* secondWaveProgress = nullptr;
    engine::gui::Text* currentLevelLabel = nullptr;
    engine::gui::Text* nextLevelLabel = nullptr;
    engine::Animator* nextLevelLabelAnimator = nullptr;
    engine::Animator* bonusLevelTimerAnimator = nullptr;
    CoinCollectAnimationController* targetCoinCollectAnimationController = nullptr;
    engine::Animator* skipLevelButtonAnimator = nullptr;
    engine::GameObject* levelProgressView = nullptr;
    engine::gui::Image* CrashLightning = nullptr;
    IUiSound* soundManager = nullptr;  // null: silent

    engine::Event<> OnLevelSkipButtonClick;
    engine::Event<> OnCoinsSlidingAnimationEnd;

    bool isCollectedHumansTextSizeChanging = false;

    void Init() override;
    // `delay` [s, game time]: renders when it has passed (the state given now, even if another
    // Show came in between).
    void Show(const std::optional<GameScreenState>& state, std::optional<float> delay);
    void SetBonusLevelTimeLeft(float timeLeft);
    void SetCoins(int32_t coins, bool shouldPlayCoinCollectAnimation,
                  std::optional<engine::Vector3> emissionPos);
    void SetCoinsWithAnimation(int32_t coin);
    void SetPoints(int32_t points, int32_t pointsMax, Wave wave);
    void ShowCrashLightning();

    // The last state rendered (for reports): none before any.
    const std::optional<GameScreenUiState>& Shown() const { return shown_; }

  private:
    void ShowInternal(const std::optional<GameScreenState>& state);
    void ShowWaveLabel(const std::string& picture);
    void SwitchTimeOutAnimationIfNeed(bool isEnabled);
    engine::Routine DelayedShow(std::optional<GameScreenState> state, float delay);
    engine::Routine ChangeTextSize(float time, float startSize, float finishSize, bool changeBack);
    engine::Routine ShowingCrashLightning();

    engine::RoutineHandle pulse_;
    std::optional<GameScreenUiState> shown_;
};

}  // namespace pellimo
