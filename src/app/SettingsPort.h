// SettingsPort: the settings screen as the game controller sees it. It sits on the settings
// screen's object, kept across scene loads as the screen is, so each game scene finds it.
#pragma once

#include "engine/core/Component.h"
#include "game/GameServices.h"
#include "ui/SettingsController.h"

namespace pellimo::app {

class SettingsPort : public engine::Component, public IGameSettings {
  public:
    explicit SettingsPort(SettingsController& screen) : screen_(&screen) {}

    void Init() override { screen_->Init(); }
    void SetVisible(bool visible) override { screen_->SetVisible(visible); }
    engine::Event<>& OnFromSettingsToHomeButtonClicked() override {
        return screen_->OnFromSettingsToHomeButtonClicked;
    }
    engine::Event<bool>& OnChangeVibrationOnOff() override { return screen_->OnChangeVibrationOnOff; }

  private:
    SettingsController* screen_;
};

}  // namespace pellimo::app
