// IGameScreens: what the game controller asks of the 2D interface. The UI controller (src/ui)
// implements it; tests use recording fakes. Calls come on the main thread.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "game/Gift.h"
#include "game/UiState.h"

namespace pellimo {

class IGameScreens {
  public:
    virtual ~IGameScreens() = default;

    // Applies `state` to every screen (none: nothing happens). `delay` [s, game time], when
    // given, delays only the game screen; everything else changes at once.
    virtual void SetState(const std::optional<UiState>& state, std::optional<float> delay) = 0;
    void SetState(const UiState& state) { SetState(std::optional<UiState>(state), std::nullopt); }

    // Caught humans of the current wave against the wave's `successCount`.
    virtual void SetPoints(int32_t points, int32_t successCount, Wave wave) = 0;
    // `flyFrom`: world point a coin flies from (none: no fly-in).
    virtual void SetCoins(int32_t coins, bool animate, std::optional<engine::Vector3> flyFrom) = 0;
    // Slides the coin counter to the new total.
    virtual void SetCoinsWithAnimation(int32_t coins) = 0;
    // Puts the level complete screen's bonus number back to the offered bonus.
    virtual void ResetLevelCompleteBonusAmount() = 0;
    // [s] the bonus level's countdown.
    virtual void SetBonusLevelTimeLeft(float timeLeft) = 0;
    // `viewportPoint`: x, y in 0..1 from the top-left of the screen; z ignored.
    virtual void SpawnHumansCounter(const engine::Vector3& viewportPoint) = 0;
    // The white crash flash over the game screen.
    virtual void ShowLightningOnGameScreen() = 0;
    virtual void PlayBonusLevelStartBurst() = 0;
    // The exclamation mark on the start screen's shop button.
    virtual void OnShouldExclamateShopButton() = 0;
    virtual void OnDeactivateExclamateShopButton() = 0;
    // true: the fade covers the screen; false: it uncovers it.
    virtual void Fade(bool isOut) = 0;
    // Draws (and takes the pointer on) the interface's canvas or not; screens keep running.
    virtual void SetActive(bool active) = 0;

    // [s, game time] after the first drag, before the game screen switches to the level.
    virtual float DelayBeforeGameScreenShow() const = 0;
    // Where the reward screen returns to; written and read only by the game controller.
    virtual GetRewardReturnScreen GetRewardReturn() const = 0;
    virtual void SetGetRewardReturn(GetRewardReturnScreen screen) = 0;
    // The hourly bonus was granted: the start screen's bonus button starts its cooldown.
    virtual void OnHourlyBonusReceived() = 0;
};

}  // namespace pellimo
