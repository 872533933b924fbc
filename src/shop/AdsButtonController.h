// AdsButtonController: the hourly bonus button on the start screen. After a bonus it rests for
// GiftConfig::hourlyGiftTimeout seconds, showing a countdown (on real time: it runs while the game
// is paused); the stored time of the last bonus carries the rest across restarts.
//
// The device clock may have run ahead when a bonus was taken and been set right since: the stored
// stamp then lies in the future. The button still rests one timeout at most: from such a stamp it
// counts one timeout, a countdown already running is never lengthened by a later UpdateTime, and
// once a stamp's countdown has run out in this session the stamp no longer locks. The stamp
// itself is kept as it was stored.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/platform/CountdownClock.h"
#include "engine/render/Texture.h"
#include "game/GiftConfig.h"
#include "game/IScreenController.h"

namespace engine::gui {
class Button;
class Image;
class Text;
}  // namespace engine::gui

namespace pellimo {

class IPlayerProgressRepository;

// The button's two pictures (AdsButtonControllerConfig's, loaded).
struct AdsButtonPictures {
    engine::TexturePtr activeBonusButton;
    engine::TexturePtr inactiveBonusButton;
};

class AdsButtonController : public engine::Component, public IScreenController {
  public:
    AdsButtonPictures config;
    IPlayerProgressRepository* storage = nullptr;  // LastHourlyBonusClickTime
    const GiftConfig* giftConfig = nullptr;        // hourlyGiftTimeout
    engine::gui::Text* timerLabel = nullptr;       // its object shows only during the cooldown
    engine::Event<> OnButtonClick;
    // Unix seconds of the device clock; tests set their own.
    std::function<int64_t()> unixNow;

    // Wires the clock and finds the button and image on its own object.
    void Init() override;
    // Recomputes the state from the stored time (the start screen calls it each time it shows).
    void UpdateTime();
    // A bonus was granted now: stores the time and starts the cooldown.
    void OnHourlyBonusReceived();

    bool IsActive() const { return active_; }
    const engine::CountdownClock& Clock() const { return clock_; }
    engine::gui::Button* Button() const { return button_; }

    void Update() override;

  private:
    void OnAdsButtonClick() { OnButtonClick.Raise(); }
    void SetAdsButtonUiState(bool isActive);
    void UpdateAdsButtonTimerLabel(int wholeSeconds);
    void OnAdsButtonTimerEnd();
    void StartCooldown(float seconds, int64_t stamp);
    int64_t Now() const;

    engine::gui::Button* button_ = nullptr;
    engine::gui::Image* buttonImage_ = nullptr;
    engine::CountdownClock clock_;
    bool active_ = true;
    int64_t countingStamp_ = 0;  // the stored time the running countdown belongs to
    int64_t servedStamp_ = 0;    // a stored time whose countdown ran out in this session
};

}  // namespace pellimo
