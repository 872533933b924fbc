// NullGameScreens: an IGameScreens that ignores every call, the base of the tests' recording
// fakes (each overrides what it records).
#pragma once

#include "game/IGameScreens.h"

namespace pellimo {

// Gives the screen calls empty bodies, so a test's fake overrides just those it wants to observe.
// Two things do answer: the delay before the game screen is a fixed 0.4, and the reward return
// screen is remembered, so code that sets it reads the same value back.
struct NullGameScreens : IGameScreens {
    using IGameScreens::SetState;
    // Without the using-declaration above, this override would hide the base's other SetState
    // overloads from callers holding a NullGameScreens.
    void SetState(const std::optional<UiState>&, std::optional<float>) override {}
    void SetPoints(int32_t, int32_t, Wave) override {}
    void SetCoins(int32_t, bool, std::optional<engine::Vector3>) override {}
    void SetCoinsWithAnimation(int32_t) override {}
    void ResetLevelCompleteBonusAmount() override {}
    void SetBonusLevelTimeLeft(float) override {}
    void SpawnHumansCounter(const engine::Vector3&) override {}
    void ShowLightningOnGameScreen() override {}
    void PlayBonusLevelStartBurst() override {}
    void OnShouldExclamateShopButton() override {}
    void OnDeactivateExclamateShopButton() override {}
    void Fade(bool) override {}
    void SetActive(bool) override {}
    float DelayBeforeGameScreenShow() const override { return 0.4f; }
    GetRewardReturnScreen GetRewardReturn() const override { return returnScreen; }
    void SetGetRewardReturn(GetRewardReturnScreen s) override { returnScreen = s; }
    void OnHourlyBonusReceived() override {}

    GetRewardReturnScreen returnScreen = GetRewardReturnScreen::LEVEL_COMPLETE;
};

}  // namespace pellimo
