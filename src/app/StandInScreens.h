// StandInScreens: the interface of a run until the UI controller is in the scene. It draws
// nothing, but it keeps what the screens would show (the UiState applied last, coins, points,
// the bonus timer, the hourly bonus button), offers the buttons each screen has at fixed places
// on the portrait screen, hears the finger like the real screens do (a press and release on a
// button clicks it; a drag begun elsewhere on the start panel is the drag to start), and raises
// the animation ends the flows wait for (gift bar, coin slide, fade) after their durations in
// real time, which runs while the game is paused.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/GiftConfig.h"
#include "game/IGameScreens.h"
#include "game/UiEvents.h"
#include "storage/IPlayerProgressRepository.h"

namespace pellimo::app {

// A button on the screen: its name and rectangle as fractions of the screen, from the top-left.
struct StandInButton {
    std::string name;
    float x = 0, y = 0, w = 0, h = 0;  // centre and size
    bool Contains(const engine::Vector2& p) const {
        return p.x >= x - w * 0.5f && p.x <= x + w * 0.5f && p.y >= y - h * 0.5f &&
               p.y <= y + h * 0.5f;
    }
};

// What the screens show now, as a player sees it.
struct ScreenSnapshot {
    std::string screen;                  // the UiState's kind ("GameStart", "LevelComplete", ...)
    std::string step;                    // the level complete step, or empty
    std::vector<StandInButton> buttons;  // visible and taking the finger
    bool dragToStart = false;            // the drag-to-start panel takes a drag
    bool fading = false;                 // the fade covers (part of) the screen
    int32_t coins = 0, points = 0, pointsMax = 0;
    float bonusTimeLeft = 0.0f;
    bool hourlyActive = false;  // the start screen's hourly bonus button
    std::string hourlyLabel;    // its countdown "mm:ss" while inactive
    std::optional<Gift> gift;   // on the reward screen
};

// Whole seconds as the hourly button's "mm:ss" (minutes without hours: 3599 -> "59:59").
std::string HourlyLabel(int wholeSeconds);

class StandInScreens : public engine::Component, public IGameScreens {
  public:
    StandInScreens(IPlayerProgressRepository* storage, std::shared_ptr<const GiftConfig> gifts)
        : storage_(storage), gifts_(std::move(gifts)) {}

    UiEvents& Events() { return events_; }
    ScreenSnapshot Snapshot() const;
    const std::optional<UiState>& Current() const { return current_; }
    // The fade covers (part of) the screen.
    bool Fading() const { return covered_ || fadeLeft_ >= 0.0f; }
    // The drag-to-start panel takes a drag now.
    bool DragToStart() const;

    // IGameScreens
    using IGameScreens::SetState;
    void SetState(const std::optional<UiState>& state, std::optional<float> delay) override;
    void SetPoints(int32_t points, int32_t successCount, Wave wave) override;
    void SetCoins(int32_t coins, bool animate, std::optional<engine::Vector3> flyFrom) override;
    void SetCoinsWithAnimation(int32_t coins) override;
    void ResetLevelCompleteBonusAmount() override {}
    void SetBonusLevelTimeLeft(float timeLeft) override { bonusTimeLeft_ = timeLeft; }
    void SpawnHumansCounter(const engine::Vector3&) override {}
    void ShowLightningOnGameScreen() override {}
    void PlayBonusLevelStartBurst() override {}
    void OnShouldExclamateShopButton() override {}
    void OnDeactivateExclamateShopButton() override {}
    void Fade(bool isOut) override;
    void SetActive(bool active) override { active_ = active; }
    float DelayBeforeGameScreenShow() const override { return 0.4f; }
    GetRewardReturnScreen GetRewardReturn() const override { return returnScreen_; }
    void SetGetRewardReturn(GetRewardReturnScreen screen) override { returnScreen_ = screen; }
    void OnHourlyBonusReceived() override;

    void Update() override;

    // [s] of real time each animation the flows wait for takes.
    static constexpr float kGiftBarSeconds = 1.0f;
    static constexpr float kCoinSlideSeconds = 1.0f;
    static constexpr float kFadeSeconds = 0.4f;

  private:
    std::vector<StandInButton> Buttons() const;
    void Click(const std::string& name);
    void HearFinger();
    int HourlySecondsLeft() const;

    IPlayerProgressRepository* storage_;
    std::shared_ptr<const GiftConfig> gifts_;
    UiEvents events_;
    std::optional<UiState> current_;
    GetRewardReturnScreen returnScreen_ = GetRewardReturnScreen::LEVEL_COMPLETE;
    bool active_ = true;
    int32_t coins_ = 0, points_ = 0, pointsMax_ = 0;
    float bonusTimeLeft_ = 0.0f;
    // Running animations: [s] of real time left (negative: none).
    float giftBarLeft_ = -1.0f;
    int32_t giftBarTarget_ = 0;
    float coinSlideLeft_ = -1.0f;
    float fadeLeft_ = -1.0f;
    bool fadeIsOut_ = false;
    bool covered_ = false;
    // The finger: the button it pressed on, and whether it is dragging on the start panel.
    std::optional<std::string> pressedButton_;
    bool dragStarted_ = false;
    engine::Vector2 pressedAt_{0.0f};
};

}  // namespace pellimo::app
